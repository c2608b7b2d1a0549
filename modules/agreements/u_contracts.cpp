/*
 * Lists contracts through api::ContractList, whose load hook opens "get_contracts" from the
 * agreements package. The list's popup gets add and edit actions, which pass this module's
 * database to the list. Loading is deferred to the first show and goes ahead only for the user
 * "dorv".
 */
#include "u_contracts.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "accounts/contract_list.h"
#include "db/query.h"
#include "messages.h"
#include "module_db.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"

DORV_REGISTER_CLASS(Tfrm_contracts);

namespace {
const api::ModuleDb database{QStringLiteral("agreements"), QStringLiteral("pkg_agreements")};
}

Tfrm_contracts::Tfrm_contracts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_contracts"));
    setWindowTitle(QStringLiteral("Договора"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    list_ = new api::ContractList(QStringLiteral("x_account_id"), this);
    list_->load = [](db::Query& list) { database.open(list, QStringLiteral("get_contracts")); };
    QMenu* popup = list_->popup();
    N_add_contract = popup->addAction(QStringLiteral("Добавить договор"));
    N_add_contract->setObjectName(QStringLiteral("N_add_contract"));
    N_edit_contract = popup->addAction(QStringLiteral("Редактировать договор"));
    N_edit_contract->setObjectName(QStringLiteral("N_edit_contract"));
    api::connectAction(N_add_contract, &QAction::triggered, this, &Tfrm_contracts::N_add_contractClick);
    api::connectAction(N_edit_contract, &QAction::triggered, this, &Tfrm_contracts::N_edit_contractClick);
    list_->layOut({});
}

void Tfrm_contracts::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent also fires when the window is shown again, for example after being minimised; only
    // the first show loads.
    if (opened_) return;
    opened_ = true;
    // through the event loop, so that a failure reaches the application's handler
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_contracts::FormShow() {
    // every account's contract is the organisation's: a school's login reads none of them
    if (api::userName() != QLatin1String("dorv")) {
        api::warning(QStringLiteral("Работа с договорами доступна только учетной записи комбината"));
        return;
    }
    list_->reload();
    list_->selectAllContracts();
}

// After an add, the selection and search are left as they are.
void Tfrm_contracts::N_add_contractClick() { list_->addContract(database); }

void Tfrm_contracts::N_edit_contractClick() {
    // Only a successful edit reselects all contracts and clears the search; on false the list
    // stays as it was.
    if (list_->editContract(database, api::ContractList::EmptyDate::Refuse)) {
        list_->selectAllContracts();
        list_->resetSearch();
    }
}
