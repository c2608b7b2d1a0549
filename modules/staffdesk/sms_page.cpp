/*
 * Lists the SMS log for a period and one message type, with a filter by phone number and a report
 * for the period. prepare sets the default period. activate and the search button call loadLog,
 * which reopens the type list, settles the chosen type, reads the log and lays out the grid. The
 * search column is held on x_phone: each load, each clear and each other choice sets it back. The
 * report button runs stored report kSmsReport for the pickers' days.
 */
#include "sms_page.h"

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dates.h"
#include "db/query.h"
#include "dm_api.h"
#include "reports/template_report.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/search_column.h"

namespace staffdesk {

namespace {

const QString kTelephoneSign = QStringLiteral("\u260E");
const QString kPhone = QStringLiteral("x_phone");
constexpr int kSmsReport = 1337;

}  // namespace

SmsPage::SmsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_sms"));
    lbl_symbol = api::named<QLabel>(QStringLiteral("lbl_symbol"), this);
    // the telephone sign: "(" of the Wingdings font, which our desktops do not have, is the
    // Unicode telephone here
    QFont symbol = lbl_symbol->font();
    // The sign is drawn at 16 points. activate and the search button set its text.
    symbol.setPointSize(16);
    lbl_symbol->setFont(symbol);
    sms_beg_date = api::datePicker(QStringLiteral("sms_beg_date"), this);
    sms_end_date = api::datePicker(QStringLiteral("sms_end_date"), this);
    z_sms_types = new db::Query(QStringLiteral("z_sms_types"), this);
    db_sms_type = api::named<api::DbLookupCombo>(QStringLiteral("db_sms_type"), this);
    db_sms_type->setQuery(z_sms_types, QStringLiteral("x_id"), QStringLiteral("x_name"));
    btn_sms_search = api::named<QPushButton>(QStringLiteral("btn_sms_search"), QStringLiteral("Поиск"), this);
    lbl_search_sms = api::named<QLabel>(QStringLiteral("lbl_search_sms"), QStringLiteral("Телефон"), this);
    ed_search_sms = api::named<QLineEdit>(QStringLiteral("ed_search_sms"), this);
    ed_search_sms->setPlaceholderText(QStringLiteral("Поиск по номеру телефона"));
    ed_search_sms->setToolTip(QStringLiteral("Поиск по номеру телефона"));
    btn_sms_filter_set = api::named<QPushButton>(QStringLiteral("btn_sms_filter_set"), QStringLiteral("Установить"), this);
    btn_sms_filter_clear = api::named<QPushButton>(QStringLiteral("btn_sms_filter_clear"), QStringLiteral("Снять"), this);
    btn_sms_report =
        api::named<QPushButton>(QStringLiteral("btn_sms_report"), QStringLiteral("Отчет по SMS за период"), this);
    z_sms = new db::Query(QStringLiteral("z_sms"), this);
    grid_sms = new api::DbGrid(QStringLiteral("grid_sms"), z_sms, this);
    // The log is view-only: the grid is read-only and has no edit triggers.
    grid_sms->setReadOnly(true);
    grid_sms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The search column ties the grid, its label and the box together, and filters z_sms by the
    // box's text.
    search_ = new api::SearchColumn(grid_sms, lbl_search_sms, ed_search_sms);
    search_->installAsFilter(z_sms);

    api::connectAction(btn_sms_search, &QPushButton::clicked, this, &SmsPage::btn_sms_searchClick);
    api::connectAction(btn_sms_report, &QPushButton::clicked, this, &SmsPage::btn_sms_reportClick);
    api::connectAction(btn_sms_filter_set, &QPushButton::clicked, this, [this] { api::SearchColumn::refilter(z_sms); });
    api::connectAction(btn_sms_filter_clear, &QPushButton::clicked, this, [this] {
        // The box is emptied before the refilter, so all rows come back. Then the first row is
        // made current and the phone column is chosen again.
        ed_search_sms->clear();
        search_->clearTitles();
        api::SearchColumn::refilter(z_sms);
        z_sms->first();
        search_->setField(kPhone);
    });
    // the search column is always the phone number
    connect(search_, &api::SearchColumn::chosen, this, [this](const QString& field) {
        if (field != kPhone) search_->setField(kPhone);
    });

    auto* top = new QHBoxLayout;
    top->addWidget(lbl_symbol);
    top->addWidget(new QLabel(QStringLiteral("С"), this));
    top->addWidget(sms_beg_date);
    top->addWidget(new QLabel(QStringLiteral("по"), this));
    top->addWidget(sms_end_date);
    top->addWidget(db_sms_type);
    top->addWidget(btn_sms_search);
    top->addSpacing(12);
    top->addWidget(lbl_search_sms);
    top->addWidget(ed_search_sms);
    top->addWidget(btn_sms_filter_set);
    top->addWidget(btn_sms_filter_clear);
    top->addStretch(1);
    top->addWidget(btn_sms_report);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_sms, 1);
}

void SmsPage::prepare() {
    // By default the period runs from 30 days ago to today.
    sms_beg_date->setDate(api::Tapi_dm::get_current_date_minus_30_days());
    sms_end_date->setDate(api::Tapi_dm::get_curr_date());
}

void SmsPage::activate() {
    lbl_symbol->setText(kTelephoneSign);
    // A null type makes loadLog choose the first type.
    loadLog({});
}

void SmsPage::btn_sms_searchClick() {
    const QDate oldest = api::Tapi_dm::get_min_sms_date();
    // A begin day earlier than the oldest message is moved up to it. An invalid oldest date leaves
    // the begin day unchanged.
    if (oldest.isValid() && sms_beg_date->date() < oldest) sms_beg_date->setDate(oldest);
    lbl_symbol->setText(kTelephoneSign);
    // the purpose the user chose stays chosen
    loadLog(db_sms_type->keyValue());
}

// The report's parameters are the pickers' days as date text; its dialog is not shown. A
// period without messages is refused like the other stored reports.
void SmsPage::btn_sms_reportClick() {
    api::TemplateReportSettings settings;
    // This report is read from storedReports, not from the sheet's database.
    settings.database = &storedReports;
    api::TemplateReportRequest request;
    request.reportId = kSmsReport;
    request.rowStatement = QStringLiteral("sms_report");
    request.presets = {{QStringLiteral("beg_date"), api::toShortDate(sms_beg_date->date())},
                       {QStringLiteral("end_date"), api::toShortDate(sms_end_date->date())}};
    request.refuseEmpty = true;
    api::TemplateReport::run(settings, request);
}

void SmsPage::loadLog(const QVariant& chosenType) {
    // The type list is reopened on every load, so types added on the server appear.
    database.open(*z_sms_types, QStringLiteral("sms_types"));
    z_sms_types->first();
    // The first type's id is used, or 0 when the list is empty.
    const int first = z_sms_types->recordCount() > 0 ? int(z_sms_types->field(QStringLiteral("x_id")).asInteger()) : 0;
    db_sms_type->setKeyValue(chosenType.isNull() ? QVariant(first) : chosenType);
    // If the key is still null after it was set, the first type is set again.
    if (db_sms_type->keyValue().isNull()) db_sms_type->setKeyValue(first);
    const int type = db_sms_type->keyValue().toInt();
    database.prepare(*z_sms, QStringLiteral("sms_log"));
    // whole days: from the start of the first to the end of the last
    z_sms->param(QStringLiteral("p_date_beg")).setDateTime(QDateTime(sms_beg_date->date(), QTime(0, 0)));
    z_sms->param(QStringLiteral("p_date_end")).setDateTime(QDateTime(sms_end_date->date(), QTime(23, 59, 59)));
    // Both type parameters are nulled, then one is set. Type 0 gives type_all 0 and type_id null.
    // Any other type, e.g. 5, gives type_id 5 and type_all null.
    z_sms->param(QStringLiteral("type_id")).setNull();
    z_sms->param(QStringLiteral("type_all")).setNull();
    if (type == 0)
        z_sms->param(QStringLiteral("type_all")).setInteger(0);
    else
        z_sms->param(QStringLiteral("type_id")).setInteger(type);
    database.open(*z_sms);
    // Titles and widths are applied after each open. x_id and both type columns are hidden.
    grid_sms->setColumnHiddenByName(QStringLiteral("x_id"), true);
    grid_sms->setColumnTitle(QStringLiteral("x_entry_date"), QStringLiteral("Дата"));
    grid_sms->setColumnWidthByName(QStringLiteral("x_entry_date"), 150);
    grid_sms->setColumnTitle(QStringLiteral("x_message"), QStringLiteral("Текст сообщения"));
    grid_sms->setColumnWidthByName(QStringLiteral("x_message"), 120);
    grid_sms->setColumnTitle(kPhone, QStringLiteral("Телефон"));
    grid_sms->setColumnWidthByName(kPhone, 120);
    grid_sms->setColumnHiddenByName(QStringLiteral("x_sms_type"), true);
    grid_sms->setColumnHiddenByName(QStringLiteral("x_sms_type_id"), true);
    // After every load the search column is set back to the phone number.
    search_->setField(kPhone);
}

}  // namespace staffdesk
