/*
 * Lists every account of the workstation, read in the background and filtered by block state.
 * Reading has two steps: a stamp query returns the account count and a fingerprint, and the rows
 * are read only when that stamp differs from stamp_, which is set only after the rows arrive.
 * get_all_accounts clears stamp_ to force a reread, and the refresh first rebuilds the list on the
 * server, then calls it. The radio buttons and each finished read reapply the filter through
 * refilter, and the menu items act on the current row's account.
 */
#include "all_accounts_page.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>

#include "account_actions.h"
#include "db/background_read.h"
#include "db/query.h"
#include "frm_analyst.h"
#include "list_controls.h"
#include "personal_card.h"
#include "staffdesk_db.h"
#include "transfer_page.h"
#include "user_action.h"
#include "widgets/check_mark_delegate.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"

namespace staffdesk {

AllAccountsPage::AllAccountsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_all_accounts"));
    list_ = new ListControls(QStringLiteral("all_accounts"), QStringLiteral("full_name"),
                             QStringLiteral("dorvpupillist_short.xlt"), this);
    // The list controls' reload runs the full server rebuild, not just a reread.
    list_->reload = [this] { btn_all_accounts_refreshClick(); };
    read_all_accounts = new db::BackgroundRead(QStringLiteral("read_all_accounts"), this);
    z_all_accounts_stamp = new db::Query(QStringLiteral("z_all_accounts_stamp"), this);
    z_calc_all_accounts = new db::Query(QStringLiteral("z_calc_all_accounts"), this);

    radio_open_accounts = api::named<QRadioButton>(QStringLiteral("radio_open_accounts"), QStringLiteral("Открытые счета"), this);
    radio_blocked_accounts =
        api::named<QRadioButton>(QStringLiteral("radio_blocked_accounts"), QStringLiteral("Заблокированные счета"), this);
    radio_all_accounts = api::named<QRadioButton>(QStringLiteral("radio_all_accounts"), QStringLiteral("Все счета"), this);
    // "Все счета" starts checked, so the filter lets every row through until the user picks
    // another.
    radio_all_accounts->setChecked(true);
    // "is_blocked = 0", "is_blocked = 1", or no filter
    list_->filterToo = [this](const db::Query& q) {
        if (radio_all_accounts->isChecked()) return true;
        // With "Заблокированные счета" checked, a row whose is_blocked is 1 passes and 0 is
        // hidden; with "Открытые счета" only 0 passes.
        return q.field(QStringLiteral("is_blocked")).asInteger() == (radio_blocked_accounts->isChecked() ? 1 : 0);
    };
    for (QRadioButton* radio : {radio_open_accounts, radio_blocked_accounts, radio_all_accounts})
        api::connectAction(radio, &QRadioButton::toggled, this, [this](bool on) { if (on) list_->refilter(); });

    // running while the list is read or recalculated
    progress_all_accounts = api::named<QProgressBar>(QStringLiteral("progress_all_accounts"), this);
    // A 0..0 range makes the bar an indeterminate busy indicator, since the read reports no
    // progress.
    progress_all_accounts->setRange(0, 0);
    progress_all_accounts->setMaximumWidth(120);
    progress_all_accounts->setToolTip(QStringLiteral("Список счетов читается"));
    progress_all_accounts->setVisible(false);
    connect(read_all_accounts, &db::BackgroundRead::busyChanged, progress_all_accounts, &QWidget::setVisible);

    QMenu* popup = list_->popup();
    // Evaluated at click time, so each item takes the row current then; an empty list stops the
    // item in currentAccountOf.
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
    list_->layOut({radio_open_accounts, radio_blocked_accounts, radio_all_accounts, progress_all_accounts});
}

void AllAccountsPage::activate() {
    list_->resetSearch();
    radio_all_accounts->setChecked(true);
    if (!read_all_accounts->busy()) readIfChanged();  // a read under way fills the list anyway
}

void AllAccountsPage::get_all_accounts() {
    // The new stamp always contains ':', so it never equals the cleared stamp_ and the rows are
    // always read.
    stamp_.clear();
    readIfChanged();
}

void AllAccountsPage::readIfChanged() {
    const auto stamp = database.statement(QStringLiteral("all_accounts_stamp"));
    // The row read is chained from the stamp read's completion on the same reader.
    read_all_accounts->start(*stamp, *z_all_accounts_stamp, database.whenRead([this] {
        // Example: 1500 accounts give a stamp of the form "1500:<fingerprint>"; if both parts are
        // unchanged, the grid already holds the current list and no rows are read.
        const QString now = z_all_accounts_stamp->field(QStringLiteral("accounts")).asString() + u':' +
                            z_all_accounts_stamp->field(QStringLiteral("fingerprint")).asString();
        if (now != stamp_) readRows(now);
    }));
}

void AllAccountsPage::readRows(const QString& stamp) {
    const auto rows = database.statement(QStringLiteral("get_all_accounts"));
    read_all_accounts->start(*rows, *list_->query(), database.whenRead([this, stamp] {
        // Set only once the rows are read, so a read that never completes leaves stamp_ as it was
        // and a later call tries again.
        stamp_ = stamp;
        layoutGrid();
    }));
}

void AllAccountsPage::layoutGrid() {
    api::DbGrid* grid = list_->grid();
    const char* titles[][2] = {{"account_id", "№ счета"},
                               {"full_name", "Ф.И.О"},
                               {"birth_day", "Дата рождения"},
                               {"schema_name", "Код ОУ"},
                               {"is_blocked", "Счет открыт"}};
    for (const auto& t : titles) grid->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    grid->setColumnWidthByName(QStringLiteral("full_name"), 300);
    // Runs after every read, so the guards install the delegate only once and skip it when the
    // column is absent.
    const int blocked = grid->columnOf(QStringLiteral("is_blocked"));
    if (blocked >= 0 && !grid->itemDelegateForColumn(blocked))
        grid->setItemDelegateForColumn(
            blocked, new api::CheckMarkDelegate([](const QVariant& value) { return value.toInt() == 0; }, grid));
    // New rows come in unfiltered, so the radio filter is applied again after each read.
    list_->refilter();
}

// "Обновить список": the list rebuilt on the server (the schools of the card files), then read
// again; a second click starts it over.
void AllAccountsPage::btn_all_accounts_refreshClick() {
    const auto rebuild = database.statement(QStringLiteral("do_calc_all_accounts"));
    // The rebuild's completion calls get_all_accounts, which clears the stamp so the rebuilt rows
    // are read even when the count and fingerprint match.
    read_all_accounts->start(*rebuild, *z_calc_all_accounts, database.whenRead([this] { get_all_accounts(); }));
}

void AllAccountsPage::N_transferClick() {
    // The account check comes first, so an empty list is refused before full_name is read.
    const int account = currentAccountOf(*list_->query());
    Tfrm_analyst::of(this)->transfers()->createFromAccount(account,
                                                           list_->query()->field(QStringLiteral("full_name")).asString());
}

}  // namespace staffdesk
