#pragma once
// The page "Доступные рационы": the rations available in a building of the chosen school.

#include "staff_page.h"

namespace staffdesk {

class RationsPage : public StaffPage {
public:
    explicit RationsPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
