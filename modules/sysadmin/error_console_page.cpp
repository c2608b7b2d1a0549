/*
 * Shows the message log of a chosen month and year in a read-only grid and marks messages read. A
 * refresh prepares get_err_log afresh with the month and year and reopens it. Marking runs the
 * mark_err statement for one row or for every row, keyed by that row's entry date and schema name,
 * and then refreshes, so the grid shows the list as read again.
 */
#include "error_console_page.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "sysadmin_db.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "widgets/grid_columns.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/month_year_choice.h"
#include "widgets/named.h"

ErrorConsolePage::ErrorConsolePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab_err_log"));
    period = new api::MonthYearChoice(this, QStringLiteral("db_months_err_log"), QStringLiteral("z_months_err_log"),
                                      QStringLiteral("ed_year_err_log"));
    btn_refresh_err = api::named<QPushButton>(QStringLiteral("btn_refresh_err"), QStringLiteral("Обновить"), this);
    btn_action_err = api::named<QPushButton>(QStringLiteral("btn_action_err"), QStringLiteral("Действие"), this);
    popup_err = api::named<QMenu>(QStringLiteral("popup_err"), this);
    N_mark_err = api::addMenuAction(popup_err, QStringLiteral("Отметить как прочитанное"), this, &ErrorConsolePage::N_mark_errClick);
    N_mark_err->setObjectName(QStringLiteral("N_mark_err"));
    N_mark_all_err =
        api::addMenuAction(popup_err, QStringLiteral("Отметить все как прочитанное"), this, &ErrorConsolePage::N_mark_all_errClick);
    N_mark_all_err->setObjectName(QStringLiteral("N_mark_all_err"));
    api::connectAction(btn_refresh_err, &QPushButton::clicked, this, &ErrorConsolePage::btn_refresh_errClick);
    api::connectAction(btn_action_err, &QPushButton::clicked, this, &ErrorConsolePage::btn_action_errClick);
    z_err_log = new db::Query(QStringLiteral("z_err_log"), this);
    grid_err_log = new api::DbGrid(QStringLiteral("grid_err_log"), z_err_log, this);
    grid_err_log->setReadOnly(true);
    grid_err_log->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* top = new QHBoxLayout;
    top->addWidget(period->months);
    top->addWidget(period->yearField);
    top->addWidget(btn_refresh_err);
    top->addWidget(btn_action_err);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_err_log, 1);
}

// Only the month choice is filled here; the log itself is read on the first "Обновить".
void ErrorConsolePage::prepare() { period->fill(); }

void ErrorConsolePage::btn_refresh_errClick() {
    // The year is checked before the query is prepared, so the query never runs with a missing
    // year.
    period->requireYear();
    sysadmin::database.prepare(*z_err_log, QStringLiteral("get_err_log"));
    z_err_log->param(QStringLiteral("m_id")).setInteger(period->month());
    z_err_log->param(QStringLiteral("y_id")).setInteger(period->year());
    sysadmin::database.open(*z_err_log);
    // The columns are named after the open, once the grid has the query's fields.
    api::setColumns(*grid_err_log, {{"x_entry_date", "Дата", 110}, {"x_schema_name", "Пользователь", 85}, {"x_module", "Модуль", 110},
        {"x_message", "Сообщение", 1150}});
}

void ErrorConsolePage::btn_action_errClick() { popup_err->popup(QCursor::pos()); }

// Takes a row index rather than the current record, so the loop that marks every row never has to
// move the cursor; a message is identified by its entry date together with its schema name.
void ErrorConsolePage::markRead(int row) {
    auto mark = sysadmin::database.statement(QStringLiteral("mark_err"));
    mark->param(QStringLiteral("x_msg_date"))
        .setDateTime(z_err_log->fieldAt(row, z_err_log->fieldIndex(QStringLiteral("x_entry_date"))).asDateTime());
    mark->param(QStringLiteral("x_schema"))
        .setText(z_err_log->valueAt(row, z_err_log->fieldIndex(QStringLiteral("x_schema_name"))).toString());
    sysadmin::database.exec(*mark);
}

void ErrorConsolePage::N_mark_errClick() {
    // With the log closed or no current record, nothing is marked, but the refresh still runs.
    if (z_err_log->isOpen() && z_err_log->recNo() >= 0) markRead(z_err_log->recNo());
    btn_refresh_errClick();
}

void ErrorConsolePage::N_mark_all_errClick() {
    if (z_err_log->isOpen()) {
        const api::WaitCursor wait;
        // One mark_err statement is run per row; the query is not reread inside the loop, so the
        // row count stays fixed until the refresh.
        for (int row = 0; row < z_err_log->recordCount(); ++row) markRead(row);
    }
    btn_refresh_errClick();
}
