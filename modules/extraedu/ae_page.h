#pragma once
// A page of the extra-education window: prepared once when the window opens (dates, choice
// lists), its data read each time it becomes the current page.

#include <QWidget>

namespace extraedu {

class AePage : public QWidget {
public:
    using QWidget::QWidget;

    virtual void prepare() {}
    virtual void activate() {}
};

}  // namespace extraedu
