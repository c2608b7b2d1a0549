/*
 * Shows the organisation's stored reports of group 1 and runs the one the grid's current row
 * points to. The constructor builds the grid, the "Построить отчет" button and a context menu with
 * "Отладка"; each activation loads the list again and sets its columns. runCurrent builds one
 * request and then takes one of three paths by the report id: the parents' fund file, the export
 * of a money-document sheet followed by reselecting the report's row, or the template report
 * protocol.
 */
#include "stored_reports_page.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app_error.h"
#include "cash_return_page.h"
#include "dates.h"
#include "db/query.h"
#include "produced_file.h"
#include "frm_analyst.h"
#include "lookups/dm_api_lookups.h"
#include "reference_page.h"
#include "refund_request_page.h"
#include "reports/template_report.h"
#include "session.h"
#include "staffdesk_db.h"
#include "today.h"
#include "transfer_page.h"
#include "user_action.h"
#include "windows1251.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"

namespace staffdesk {

namespace {

// Only together with is_csv = 1 does this id take the file path; without that flag it goes through
// the template report.
constexpr int kParentFund = 901;

// Every run here uses the stored-reports catalogue, report group 1, and an account check of the
// parameters.
api::TemplateReportSettings storedReportSettings() {
    api::TemplateReportSettings settings;
    settings.database = &storedReports;
    settings.reportGroup = 1;
    settings.checkAccount = true;
    return settings;
}

}  // namespace

StoredReportsPage::StoredReportsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_stat"));
    z_group_dorv_report = new db::Query(QStringLiteral("z_group_dorv_report"), this);
    grid_dorv_reports = new api::DbGrid(QStringLiteral("grid_dorv_reports"), z_group_dorv_report, this);
    grid_dorv_reports->setReadOnly(true);
    grid_dorv_reports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click runs the report exactly as the button does, without debug.
    api::connectAction(grid_dorv_reports, &QAbstractItemView::doubleClicked, this,
                       &StoredReportsPage::btn_run_dorv_reportClick);
    btn_run_dorv_report =
        api::named<QPushButton>(QStringLiteral("btn_run_dorv_report"), QStringLiteral("Построить отчет"), this);
    api::connectAction(btn_run_dorv_report, &QPushButton::clicked, this, &StoredReportsPage::btn_run_dorv_reportClick);
    popup_dorv_reports = api::named<QMenu>(QStringLiteral("popup_dorv_reports"), this);
    N_debug_report = popup_dorv_reports->addAction(QStringLiteral("Отладка"));
    N_debug_report->setObjectName(QStringLiteral("N_debug_report"));
    api::connectAction(N_debug_report, &QAction::triggered, this, &StoredReportsPage::N_debug_reportClick);
    grid_dorv_reports->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_dorv_reports, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The grid's local point is mapped through its viewport to a screen point for the popup.
        popup_dorv_reports->popup(grid_dorv_reports->viewport()->mapToGlobal(pos));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btn_run_dorv_report, 0, Qt::AlignLeft);
    layout->addWidget(grid_dorv_reports, 1);
}

void StoredReportsPage::activate() {
    database.run([&] { api::Tapi_dm_lookups::get_report_group(1, *z_group_dorv_report); });
    // The column titles, widths and hidden columns are set after each load, as the load provides
    // them anew.
    grid_dorv_reports->setColumnTitle(QStringLiteral("report_id"), QStringLiteral("ID"));
    grid_dorv_reports->setColumnTitle(QStringLiteral("name"), QStringLiteral("Назначение отчета"));
    grid_dorv_reports->setColumnWidthByName(QStringLiteral("name"), 560);
    grid_dorv_reports->setColumnHiddenByName(QStringLiteral("template"), true);
    grid_dorv_reports->setColumnHiddenByName(QStringLiteral("is_csv"), true);
}

QString StoredReportsPage::parentFundFileName(const QDate& day) {
    return QStringLiteral("report_parent_fund_") + api::toShortDate(day) + QStringLiteral(".txt");
}

void StoredReportsPage::btn_run_dorv_reportClick() { runCurrent(false); }

void StoredReportsPage::N_debug_reportClick() { runCurrent(true); }

void StoredReportsPage::runCurrent(bool debug) {
    // Before the first activation, or with an empty group, nothing runs and no message is shown.
    if (!z_group_dorv_report->isOpen() || z_group_dorv_report->recordCount() == 0) return;
    const int reportId = int(z_group_dorv_report->field(QStringLiteral("report_id")).asInteger());
    api::TemplateReportRequest request;
    request.reportId = reportId;
    request.unlogged = debug;
    request.refuseEmpty = true;
    Tfrm_analyst* analyst = Tfrm_analyst::of(this);
    // every parameter the workstation knows: the working month, the refund sheet's period and status
    request.presets = api::workingMonthPresets() + analyst->refundRequests()->reportPresets();
    request.showDialog = true;
    // Returns right after the export, so the template path below never runs for this report.
    if (reportId == kParentFund && z_group_dorv_report->field(QStringLiteral("is_csv")).asInteger() == 1)
        return exportParentFund(request);

    // Ids 1332, 1333 and 1334 pick the references, transfers or cash-return sheet; any other id
    // yields null and falls through.
    MoneyDocumentSheet* sheet = reportId == 1332 ? static_cast<MoneyDocumentSheet*>(analyst->references())
                                : reportId == 1333 ? static_cast<MoneyDocumentSheet*>(analyst->transfers())
                                : reportId == 1334 ? static_cast<MoneyDocumentSheet*>(analyst->cashReturns())
                                                   : nullptr;
    if (sheet) {
        sheet->exportList();
        // After the sheet's export the list's current row is moved back to this report's id.
        selectReport(reportId);
        return;
    }
    const db::Field templateName = z_group_dorv_report->field(QStringLiteral("template"));
    // A null template field becomes an empty name rather than the text of a null value.
    request.templateName = templateName.isNull() ? QString() : templateName.asString();
    api::TemplateReport::run(storedReportSettings(), request);
}

// One line per row: the school, one blank, the account, two blanks, the amount; the file of
// the day is written whole or not at all, then opened.
void StoredReportsPage::exportParentFund(api::TemplateReportRequest& request) {
    QByteArray text;
    // Each row becomes one Windows-1251 line with CRLF ending; the rows are appended in the order
    // the query returns them.
    api::TemplateReport::withRows(storedReportSettings(), request, [&](db::Query& rows) {
        for (rows.first(); !rows.eof(); rows.next())
            text += api::toWindows1251(rows.field(QStringLiteral("edu_org")).asString() + u' ' +
                                       rows.field(QStringLiteral("account_id")).asString() + QStringLiteral("  ") +
                                       rows.field(QStringLiteral("ammount")).asString() + QStringLiteral("\r\n"));
    });
    QDir program(api::programDir());
    // The doc folder under the program directory is created when missing.
    program.mkpath(QStringLiteral("doc"));
    // The name holds only the day, so a second export on the same day replaces the first file.
    const QString path = program.filePath(QStringLiteral("doc/") + parentFundFileName(api::today()));
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit; a failed open, a short write or a failed
    // commit raises AppError with the native path and leaves any earlier file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw api::AppError(QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(path)));
    api::showProducedFile(path);
}

void StoredReportsPage::selectReport(int reportId) {
    const int column = z_group_dorv_report->fieldIndex(QStringLiteral("report_id"));
    for (int row = 0; row < z_group_dorv_report->recordCount(); ++row)
        if (z_group_dorv_report->fieldAt(row, column).asInteger() == reportId) return z_group_dorv_report->moveTo(row);
}

}  // namespace staffdesk
