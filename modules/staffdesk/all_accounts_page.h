#pragma once
// The page "Все счета": every personal account, its personal card, lock and new accounts.

#include "staff_page.h"

namespace staffdesk {

class AllAccountsPage : public StaffPage {
public:
    explicit AllAccountsPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
