/*
 * Builds the balances page as one account-states view that fills the page without margins and is
 * set up with this page's database, statement names and display flags. Each activation refreshes
 * the view.
 */
#include "balances_page.h"

#include <QVBoxLayout>

#include "frm_analyst.h"
#include "staffdesk_db.h"
#include "widgets/account_states_view.h"

namespace staffdesk {

BalancesPage::BalancesPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_debt"));
    api::AccountStatesSettings settings;
    settings.database = &database;
    settings.buildingsStatement = QStringLiteral("debt_corpus_choice");
    settings.balancesStatement = QStringLiteral("get_debt_per_school");
    settings.limitRows = true;
    settings.countLabel = true;
    settings.refreshItem = true;
    // The view passes a 64-bit account, which is narrowed to int for the analyst form's account
    // detail.
    settings.accountDetail = [this](qint64 account) { Tfrm_analyst::of(this)->showAccountDetail(int(account)); };
    states_ = new api::AccountStatesView(settings, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(states_);
}

void BalancesPage::activate() { states_->refresh(); }

}  // namespace staffdesk
