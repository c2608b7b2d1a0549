#pragma once
// The account-state tab of the meal accounting: the school's balances as every list of
// account states shows them (api::AccountStatesView), with the account detail of the chosen
// pupil.

#include "widgets/account_states_view.h"

namespace mealbook {

class AccountStatesPage : public api::AccountStatesView {
public:
    explicit AccountStatesPage(QWidget* parent = nullptr);
};

}  // namespace mealbook
