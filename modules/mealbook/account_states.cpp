// The account-state tab: the school's own balances (the statements take the login as the
// school) and the account detail of the meal accounting.

#include "account_states_page.h"
#include "mealbook_db.h"
#include "report_menus.h"

namespace mealbook {

namespace {

api::AccountStatesSettings settings() {
    api::AccountStatesSettings s;
    s.database = &database;
    s.buildingsStatement = QStringLiteral("corpus_debt_list");
    s.balancesStatement = QStringLiteral("get_debt_school");
    s.accountDetail = [](qint64 account) { build_account_detail(account); };
    return s;
}

}  // namespace

AccountStatesPage::AccountStatesPage(QWidget* parent) : api::AccountStatesView(settings(), parent) {
    setObjectName(QStringLiteral("page_account_states"));
}

}  // namespace mealbook
