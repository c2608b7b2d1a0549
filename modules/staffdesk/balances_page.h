#pragma once
// The page "Состояние счетов": the balances of every school's pupils, as every list of
// account states shows them (api::AccountStatesView), over the buildings of every school,
// with the count of the rows shown, the 65500-row export rule and the account detail.

#include "staff_page.h"

namespace api { class AccountStatesView; }

namespace staffdesk {

class BalancesPage : public StaffPage {
public:
    explicit BalancesPage(QWidget* parent = nullptr);

    void activate() override;

private:
    api::AccountStatesView* states_ = nullptr;
};

}  // namespace staffdesk
