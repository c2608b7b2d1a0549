/*
 * Builds the contracts page around an api::ContractList whose load callback is get_contracts, with
 * a school choice over z_contracts_corpus laid out beside the list. activate opens the school
 * query, sets the choice to kAllSchools, reloads and selects all contracts, and picking a school
 * reloads the list. The popup's account actions take their account from currentAccount, which
 * warns when the list has no current account.
 */
#include "contracts_page.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "abort.h"
#include "account_actions.h"
#include "accounts/contract_list.h"
#include "db/query.h"
#include "frm_analyst.h"
#include "messages.h"
#include "personal_card.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace staffdesk {

namespace {
// This is the key of the "Все" entry; comparing the chosen key against it decides whether a school
// is bound to the query.
const QString kAllSchools = QStringLiteral("0");
}

ContractsPage::ContractsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_contracts"));
    list_ = new api::ContractList(QStringLiteral("account_id"), this);
    // The list calls this on every reload, so each reload reads the school choice again.
    list_->load = [this](db::Query& list) { get_contracts(list); };

    lbl_contracts_corpus = api::named<QLabel>(QStringLiteral("lbl_contracts_corpus"), QStringLiteral("ОУ"), this);
    z_contracts_corpus = new db::Query(QStringLiteral("z_contracts_corpus"), this);
    db_contracts_corpus = api::named<api::DbLookupCombo>(QStringLiteral("db_contracts_corpus"), this);
    db_contracts_corpus->setQuery(z_contracts_corpus, QStringLiteral("org_id"), QStringLiteral("name"));
    db_contracts_corpus->setMinimumWidth(220);
    api::connectAction(db_contracts_corpus, &QComboBox::activated, this, &ContractsPage::db_contracts_corpusCloseUp);

    QMenu* popup = list_->popup();
    api::connectAction(menuItem(popup, "N_contract_detail", QStringLiteral("Детализация счета")), &QAction::triggered, this,
                       [this] { Tfrm_analyst::of(this)->showAccountDetail(currentAccount()); });
    api::connectAction(menuItem(popup, "N_contract_history", QStringLiteral("История движения")), &QAction::triggered, this,
                       [this] { showMovementHistory(this, currentAccount()); });
    api::connectAction(menuItem(popup, "N_contract_card", QStringLiteral("Личная карточка")), &QAction::triggered, this,
                       [this] { if (showPersonalCard(this, currentAccount())) list_->reload(); });
    popup->addSeparator();
    api::connectAction(menuItem(popup, "N_edit_contract", QStringLiteral("Редактировать договор")), &QAction::triggered,
                       this, [this] { list_->editContract(database, api::ContractList::EmptyDate::SendNull); });
    list_->layOut({lbl_contracts_corpus, db_contracts_corpus});
}

void ContractsPage::activate() {
    // The school query is opened before the key is set, so the combo has rows in which to find
    // kAllSchools.
    database.open(*z_contracts_corpus, QStringLiteral("contracts_school_choice"));
    db_contracts_corpus->setKeyValue(kAllSchools);
    list_->reload();
    list_->selectAllContracts();
}

void ContractsPage::db_contracts_corpusCloseUp() { list_->reload(); }

void ContractsPage::get_contracts(db::Query& list) {
    const QString school = db_contracts_corpus->keyValue().toString();
    database.prepare(list, QStringLiteral("get_contracts"));
    // "Все": every school (only the switch is bound, the school stays null)
    if (school.isEmpty() || school == kAllSchools) {
        list.param(QStringLiteral("par_corpus_all")).setInteger(0);
    } else {
        list.param(QStringLiteral("name_edu_org")).setText(school);
        list.param(QStringLiteral("par_corpus_all")).setInteger(1);
    }
    database.open(list);
}

int ContractsPage::currentAccount() const {
    const QString account = list_->currentAccount();
    if (account.isEmpty()) {
        api::warning(QStringLiteral("Список пуст. Попробуйте изменить критерии поиска и повторите попытку."));
        // abortSilently follows the warning for an empty list. Text that is not empty but is not a
        // number would give 0 through toInt.
        api::abortSilently();
    }
    return account.toInt();
}

}  // namespace staffdesk
