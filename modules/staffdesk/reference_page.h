#pragma once
// The sheet "Счет-справка": account references, a payment re-assigned to another account.

#include "staff_page.h"

namespace staffdesk {

class ReferencePage : public StaffPage {
public:
    explicit ReferencePage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
