/*
 * Lists the reports of the report group in a read-only grid and runs the current one. The button
 * and a double click on the grid both go through btn_run_reportClick. That handler takes the
 * report id and template from the current row and asks for the parameters in a dialog. The list is
 * read again at each activation.
 */
#include "reports_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "extraedu_db.h"
#include "lookups/dm_api_lookups.h"
#include "report_settings.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"

namespace extraedu {

ReportsPage::ReportsPage(QWidget* parent) : AePage(parent) {
    setObjectName(QStringLiteral("tab_reports"));
    z_ae_report = new db::Query(QStringLiteral("z_ae_report"), this);
    grid_ae_report = new api::DbGrid(QStringLiteral("grid_ae_report"), z_ae_report, this);
    grid_ae_report->setReadOnly(true);
    btn_run_report = api::named<QPushButton>(QStringLiteral("btn_run_report"), QStringLiteral("Построить отчет"), this);
    api::connectAction(btn_run_report, &QPushButton::clicked, this, &ReportsPage::btn_run_reportClick);
    api::connectAction(grid_ae_report, &QAbstractItemView::doubleClicked, this, [this] { btn_run_reportClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btn_run_report, 0, Qt::AlignLeft);
    layout->addWidget(grid_ae_report, 1);
}

void ReportsPage::activate() {
    // The group comes from reportSettings, the same group that runAccountDetail searches.
    database.run([&] { api::Tapi_dm_lookups::get_report_group(reportSettings().reportGroup, *z_ae_report); });
    grid_ae_report->setColumnTitle(QStringLiteral("report_id"), QStringLiteral("ID"));
    grid_ae_report->setColumnTitle(QStringLiteral("name"), QStringLiteral("Назначение отчета"));
    grid_ae_report->setColumnWidthByName(QStringLiteral("name"), 500);
    // Every column from index 2 onward is hidden, so only the first two columns show.
    for (int column = 2; column < z_ae_report->fieldCount(); ++column) grid_ae_report->setColumnHidden(column, true);
}

void ReportsPage::btn_run_reportClick() {
    // Before the first activation, or when the group is empty, there is no current row, and
    // nothing runs.
    if (!z_ae_report->isOpen() || z_ae_report->recordCount() == 0) return;
    api::TemplateReportRequest request;
    request.reportId = int(z_ae_report->field(QStringLiteral("report_id")).asInteger());
    request.templateName = z_ae_report->field(QStringLiteral("template")).asString();
    request.presets = api::workingMonthPresets();
    // Unlike runAccountDetail, the parameter dialog is shown, and the presets hold only the
    // working-month values.
    request.showDialog = true;
    // The wait cursor stays until the function returns or throws, when wait goes out of scope.
    const api::WaitCursor wait;
    api::TemplateReport::run(reportSettings(), request);
}

}  // namespace extraedu
