/*
 * Shows the stored reports of the module's report group in a read-only grid and runs the chosen
 * one. get_report_list fills z_group_people_report through the module database, then titles, sizes
 * and hides its columns. The button or a double-click calls btn_run_reportClick, which builds a
 * request from the current row's id and template and hands it to TemplateReport with the module's
 * settings.
 */
#include "reports_page.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "lookups/dm_api_lookups.h"
#include "pupilflow_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"

namespace pupilflow {

ReportsPage::ReportsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_reports"));
    z_group_people_report = new db::Query(this);
    z_group_people_report->setObjectName(QStringLiteral("z_group_people_report"));
    grid_template_people_report = new api::DbGrid(this);
    grid_template_people_report->setObjectName(QStringLiteral("grid_template_people_report"));
    grid_template_people_report->setQuery(z_group_people_report);
    grid_template_people_report->setReadOnly(true);
    // With no edit triggers a double-click never opens a cell editor, so it only reaches the run
    // handler below.
    grid_template_people_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btn_run_report = new QPushButton(QStringLiteral("Построить отчет"), this);
    btn_run_report->setObjectName(QStringLiteral("btn_run_report"));
    api::connectAction(btn_run_report, &QPushButton::clicked, this, &ReportsPage::btn_run_reportClick);
    // The lambda drops the index that doubleClicked passes; the report run is the grid's current
    // row, not necessarily the clicked cell.
    api::connectAction(grid_template_people_report, &QAbstractItemView::doubleClicked, this,
                       [this] { btn_run_reportClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btn_run_report, 0, Qt::AlignLeft);
    layout->addWidget(grid_template_people_report, 1);
}

void ReportsPage::get_report_list() {
    // Inside database.run, so a failed read is logged with the module's tag and raised again to
    // the caller.
    database.run([this] { api::Tapi_dm_lookups::get_report_group(reportSettings().reportGroup, *z_group_people_report); });
    grid_template_people_report->setColumnTitle(QStringLiteral("report_id"), QStringLiteral("ID"));
    grid_template_people_report->setColumnTitle(QStringLiteral("name"), QStringLiteral("Назначение отчета"));
    grid_template_people_report->setColumnWidthByName(QStringLiteral("name"), 500);
    // The template column stays in the query, hidden, because btn_run_reportClick reads it from
    // the current row.
    grid_template_people_report->setColumnHiddenByName(QStringLiteral("template"), true);
    grid_template_people_report->setColumnHiddenByName(QStringLiteral("is_csv"), true);
}

void ReportsPage::btn_run_reportClick() {
    // Before the list is read, or when the group has no reports, the click does nothing and shows
    // no message.
    if (!z_group_people_report->isOpen() || z_group_people_report->recordCount() == 0) return;
    api::TemplateReportRequest request;
    request.reportId = int(z_group_people_report->field(QStringLiteral("report_id")).asInteger());
    request.templateName = z_group_people_report->field(QStringLiteral("template")).asString();
    // The dialog opens preset to the working month's year and month.
    request.presets = api::workingMonthPresets();
    request.showDialog = true;
    api::TemplateReport::run(reportSettings(), request);
}

}  // namespace pupilflow
