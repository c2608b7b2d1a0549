#pragma once
// The sheet "Платежи": payments through terminals and agents, manual registration, import.

#include "staff_page.h"

namespace staffdesk {

class PaymentsPage : public StaffPage {
public:
    explicit PaymentsPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
