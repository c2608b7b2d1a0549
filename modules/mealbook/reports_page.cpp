// The reports tab: the stored reports of the module's group, run with a dialog of their
// parameters.

#include "reports_page.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "dates.h"
#include "documents_page.h"
#include "lookups/dm_api_lookups.h"
#include "mealbook_db.h"
#include "reports/meal_report_requests.h"
#include "db/query.h"
#include "report_settings.h"
#include "reports/meal_report_requests.h"
#include "widgets/db_grid.h"
#include "user_action.h"
#include "widgets/named.h"

namespace mealbook {

using ReportRequest = api::TemplateReportRequest;

// The constructor only builds widgets and connections; the report list stays unread until
// run_report_of_list is called. A double click on a row, the button and the context menu's one
// action all lead to btn_run_reportClick, which runs the row under the cursor.
ReportsPage::ReportsPage(DocumentsPage& documents, QWidget* parent) : QWidget(parent), documents_(documents) {
    setObjectName(QStringLiteral("page_reports"));
    z_template_report = new db::Query(QStringLiteral("z_template_report"), this);
    grid_template_report = new api::DbGrid(QStringLiteral("grid_template_report"), z_template_report, this);
    grid_template_report->setReadOnly(true);
    grid_template_report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    api::connectAction(grid_template_report, &QAbstractItemView::doubleClicked, this, [this] { btn_run_reportClick(); });
    btn_run_report = api::named<QPushButton>(QStringLiteral("btn_run_report"), QStringLiteral("Построить отчет"), this);
    api::connectAction(btn_run_report, &QPushButton::clicked, this, &ReportsPage::btn_run_reportClick);
    popup_template_report = api::named<QMenu>(QStringLiteral("popup_template_report"), this);
    N69 = popup_template_report->addAction(QStringLiteral("Отладка отчета"));
    N69->setObjectName(QStringLiteral("N69"));
    api::connectAction(N69, &QAction::triggered, this, &ReportsPage::N69Click);
    // The custom context-menu signal gives a position in the viewport, so it is mapped to global
    // coordinates before the menu pops up.
    grid_template_report->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_template_report, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_template_report->popup(grid_template_report->viewport()->mapToGlobal(pos));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(btn_run_report, 0, Qt::AlignLeft);
    layout->addWidget(grid_template_report, 1);
}

void ReportsPage::run_report_of_list() {
    // Report group 1 fills the query through the lookups call inside database.run; the column
    // setup after it addresses the report_id, name, template and is_csv columns by name.
    database.run([&] { api::Tapi_dm_lookups::get_report_group(1, *z_template_report); });
    grid_template_report->setColumnTitle(QStringLiteral("report_id"), QStringLiteral("ID"));
    grid_template_report->setColumnTitle(QStringLiteral("name"), QStringLiteral("Назначение отчета"));
    grid_template_report->setColumnWidthByName(QStringLiteral("name"), 500);
    grid_template_report->setColumnHiddenByName(QStringLiteral("template"), true);
    grid_template_report->setColumnHiddenByName(QStringLiteral("is_csv"), true);
}

void ReportsPage::btn_run_reportClick() {
    // Nothing runs when the list was never read or is empty, so the field reads below always have
    // a current row.
    if (!z_template_report->isOpen() || z_template_report->recordCount() == 0) return;
    const int corpus = documents_.currentCorpus();
    ReportRequest request;
    request.reportId = int(z_template_report->field(QStringLiteral("report_id")).asInteger());
    request.templateName = z_template_report->field(QStringLiteral("template")).asString();
    // The presets are the working month's values, then the documents tab's building as corpus_id,
    // then a fixed invalid value, in that order.
    request.presets = api::workingMonthPresets();
    request.presets.append({QStringLiteral("corpus_id"), QString::number(corpus)});
    request.presets.append({QStringLiteral("invalid"), QStringLiteral("3")});
    request.showDialog = true;
    request.cellsTogether = true;
    // The building the report runs for is the one its parameters name, not the documents
    // tab's, so the header names the building whose data is printed.
    const auto chosenCorpus = [corpus](const api::NamedValues& parameters) {
        // The first corpus_id parameter, compared without case, whose value is a positive integer
        // wins; corpus_id "0" or text that is not a number falls back to the documents tab's
        // building.
        for (const auto& [parameter, value] : parameters)
            if (parameter.compare(QLatin1String("corpus_id"), Qt::CaseInsensitive) == 0 && value.toInt() > 0)
                return value.toInt();
        return corpus;
    };
    request.cellsFromParameters = [this, chosenCorpus](const api::NamedValues& parameters) {
        const int building = chosenCorpus(parameters);
        const QString name = buildingName(building);
        QString docNo;
        for (const auto& [parameter, value] : parameters)
            if (parameter.compare(QLatin1String("doc_no"), Qt::CaseInsensitive) == 0) docNo = value;
        // The date is looked up only when a doc_no parameter was given, by that number in the
        // chosen building; without doc_no an invalid QDate is formatted.
        const QDate onDate = docNo.isEmpty() ? QDate() : documents_.get_pay_list_date_per_number(building, docNo.toInt());
        return api::NamedValues{{QStringLiteral("Organization_name"), name},
                                {QStringLiteral("CORPUS_NAME"), name},
                                {QStringLiteral("ON_DATE"), api::toShortDate(onDate)}};
    };
    // Only the monthly pay template gets a replacement: for a building that is_child_yard reports,
    // the kindergarten template is returned, for others an empty QString.
    if (request.templateName == QLatin1String("payreport_month.xlt"))
        request.templateFromParameters = [this, chosenCorpus](const api::NamedValues& parameters) {
            return documents_.is_child_yard(chosenCorpus(parameters)) ? api::kKindergartenMonthTemplate : QString();
        };
    api::TemplateReport::run(reportSettings(), request);
}

// The context menu's action runs the same report as the button.
void ReportsPage::N69Click() { btn_run_reportClick(); }

}  // namespace mealbook
