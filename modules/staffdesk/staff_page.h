#pragma once
// A page of the staff workstation (a top page or a sheet of the lower tab row of "Список
// ОУ"). The workstation prepares every page once when it opens and activates a page each
// time it becomes the current one.

#include <QWidget>

namespace staffdesk {

class StaffPage : public QWidget {
public:
    using QWidget::QWidget;

    // Once, when the workstation opens (period pickers, choice lists).
    virtual void prepare() {}
    // Each time the page becomes the current one: reads its list again.
    virtual void activate() {}
};

}  // namespace staffdesk
