#pragma once
// The page "Все счета": every personal account with its school and whether it is open, the
// radio filter by lock, the recalculation of the list, its export, and from the current row
// a transfer, the personal card, a new account, the movement history and the account detail.

#include "staff_page.h"

class QRadioButton;

namespace staffdesk {

class ListControls;

class AllAccountsPage : public StaffPage {
public:
    explicit AllAccountsPage(QWidget* parent = nullptr);

    void activate() override;

private:
    void get_all_accounts();
    void btn_all_accounts_refreshClick();
    void N_transferClick();

    QRadioButton* radio_open_accounts = nullptr;
    QRadioButton* radio_blocked_accounts = nullptr;
    QRadioButton* radio_all_accounts = nullptr;
    ListControls* list_ = nullptr;  // z_all_accounts, grid_all_accounts, popup_all_accounts
};

}  // namespace staffdesk
