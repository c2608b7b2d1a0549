/*
 * Shows the sign-ins of one schema's users for a chosen month and year. The constructor builds the
 * schema field, the month and year choice, the refresh button and a read-only grid over
 * z_auth_log. prepare() must run first so that the schema field and the months hold values.
 * btn_refresh_authClick() then prepares get_auth_log with the schema, month and year, opens it and
 * sets the grid's columns.
 */
#include "sign_in_journal_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "sysadmin_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/grid_columns.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/month_year_choice.h"
#include "widgets/named.h"

SignInJournalPage::SignInJournalPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab_auth"));
    ed_log_schema = api::named<QComboBox>(QStringLiteral("ed_log_schema"), this);
    // The administrator may type a schema name that is not in the list; NoInsert keeps the typed
    // name out of the list, and the refresh reads it as currentText().
    ed_log_schema->setEditable(true);
    ed_log_schema->setInsertPolicy(QComboBox::NoInsert);
    ed_log_schema->setMaxVisibleItems(20);
    ed_log_schema->setMinimumWidth(160);
    period = new api::MonthYearChoice(this, QStringLiteral("db_months"), QStringLiteral("z_months"), QStringLiteral("ed_year"));
    btn_refresh_auth = api::named<QPushButton>(QStringLiteral("btn_refresh_auth"), QStringLiteral("Обновить"), this);
    api::connectAction(btn_refresh_auth, &QPushButton::clicked, this, &SignInJournalPage::btn_refresh_authClick);
    z_auth_log = new db::Query(QStringLiteral("z_auth_log"), this);
    grid_log = new api::DbGrid(QStringLiteral("grid_log"), z_auth_log, this);
    grid_log->setReadOnly(true);
    grid_log->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Схема:"), this));
    top->addWidget(ed_log_schema);
    top->addWidget(period->months);
    top->addWidget(period->yearField);
    top->addWidget(btn_refresh_auth);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_log, 1);
}

void SignInJournalPage::prepare(const QStringList& schemas) {
    ed_log_schema->clear();
    ed_log_schema->addItems(schemas);
    // value(0) gives an empty string for an empty list, so the field is left blank rather than
    // indexing past the end.
    ed_log_schema->setCurrentText(schemas.value(0));
    period->fill();
}

void SignInJournalPage::btn_refresh_authClick() {
    // The year is checked before the statement is prepared, so no query is opened with a year that
    // was refused.
    period->requireYear();
    sysadmin::database.prepare(*z_auth_log, QStringLiteral("get_auth_log"));
    // Trimmed, so spaces typed around the schema name are not sent to the server.
    z_auth_log->param(QStringLiteral("sch_name")).setText(ed_log_schema->currentText().trimmed());
    z_auth_log->param(QStringLiteral("m_id")).setInteger(period->month());
    z_auth_log->param(QStringLiteral("y_id")).setInteger(period->year());
    sysadmin::database.open(*z_auth_log);
    // The titles and widths are applied again after every opening, keyed by the names of the
    // result's fields.
    api::setColumns(*grid_log, {{"x_entry_date", "Дата", 110}, {"x_schema_name", "Пользователь", 85}, {"x_version", "Версия", 70},
        {"x_mac_addr", "MAC адрес", 200}});
}
