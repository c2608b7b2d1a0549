#include "all_accounts_page.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

#include "account_actions.h"
#include "db/query.h"
#include "frm_analyst.h"
#include "list_controls.h"
#include "personal_card.h"
#include "staffdesk_db.h"
#include "transfer_page.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/check_mark_delegate.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"

namespace staffdesk {

AllAccountsPage::AllAccountsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_all_accounts"));
    list_ = new ListControls(QStringLiteral("all_accounts"), QStringLiteral("full_name"),
                             QStringLiteral("dorvpupillist_short.xlt"), this);
    list_->reload = [this] { btn_all_accounts_refreshClick(); };

    radio_open_accounts = api::named<QRadioButton>(QStringLiteral("radio_open_accounts"), QStringLiteral("Открытые счета"), this);
    radio_blocked_accounts =
        api::named<QRadioButton>(QStringLiteral("radio_blocked_accounts"), QStringLiteral("Заблокированные счета"), this);
    radio_all_accounts = api::named<QRadioButton>(QStringLiteral("radio_all_accounts"), QStringLiteral("Все счета"), this);
    radio_all_accounts->setChecked(true);
    // "is_blocked = 0", "is_blocked = 1", or no filter
    list_->filterToo = [this](const db::Query& q) {
        if (radio_all_accounts->isChecked()) return true;
        return q.field(QStringLiteral("is_blocked")).asInteger() == (radio_blocked_accounts->isChecked() ? 1 : 0);
    };
    for (QRadioButton* radio : {radio_open_accounts, radio_blocked_accounts, radio_all_accounts})
        api::connectAction(radio, &QRadioButton::toggled, this, [this](bool on) { if (on) list_->refilter(); });

    QMenu* popup = list_->popup();
    const auto account = [this] { return currentAccountOf(*list_->query()); };
    api::connectAction(menuItem(popup, "N_transfer", QStringLiteral("Счет-перевод")), &QAction::triggered, this,
                       &AllAccountsPage::N_transferClick);
    api::connectAction(menuItem(popup, "N_new_account", QStringLiteral("Новый лицевой счет")), &QAction::triggered, this,
                       [this] { if (createPersonalAccount(this)) get_all_accounts(); });
    api::connectAction(menuItem(popup, "N_card", QStringLiteral("Личная карточка")), &QAction::triggered, this,
                       [this, account] { if (showPersonalCard(this, account())) get_all_accounts(); });
    api::connectAction(menuItem(popup, "N_history", QStringLiteral("История движения")), &QAction::triggered, this,
                       [this, account] { showMovementHistory(this, account()); });
    api::connectAction(menuItem(popup, "N_detail", QStringLiteral("Детализация счета")), &QAction::triggered, this,
                       [this, account] { Tfrm_analyst::of(this)->showAccountDetail(account()); });
    list_->layOut({radio_open_accounts, radio_blocked_accounts, radio_all_accounts});
}

void AllAccountsPage::activate() {
    get_all_accounts();
    list_->resetSearch();
    radio_all_accounts->setChecked(true);
}

void AllAccountsPage::get_all_accounts() {
    database.open(*list_->query(), QStringLiteral("get_all_accounts"));
    api::DbGrid* grid = list_->grid();
    const char* titles[][2] = {{"account_id", "№ счета"},
                               {"full_name", "Ф.И.О"},
                               {"birth_day", "Дата рождения"},
                               {"schema_name", "Код ОУ"},
                               {"is_blocked", "Счет открыт"}};
    for (const auto& t : titles) grid->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    grid->setColumnWidthByName(QStringLiteral("full_name"), 300);
    const int blocked = grid->columnOf(QStringLiteral("is_blocked"));
    if (blocked >= 0 && !grid->itemDelegateForColumn(blocked))
        grid->setItemDelegateForColumn(
            blocked, new api::CheckMarkDelegate([](const QVariant& value) { return value.toInt() == 0; }, grid));
    list_->refilter();
}

// "Обновить список": the list rebuilt on the server (the schools of the card files), read again.
void AllAccountsPage::btn_all_accounts_refreshClick() {
    {
        api::WaitCursor wait;
        database.exec(*database.statement(QStringLiteral("do_calc_all_accounts")));
    }
    get_all_accounts();
}

void AllAccountsPage::N_transferClick() {
    const int account = currentAccountOf(*list_->query());
    Tfrm_analyst::of(this)->transfers()->createFromAccount(account,
                                                           list_->query()->field(QStringLiteral("full_name")).asString());
}

}  // namespace staffdesk
