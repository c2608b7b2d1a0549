/*
 * Shows a read-only grid of ration names with the number of people eating each one. The caller
 * sets on_date, paralel_id, class_id and doc_no before showing. Each show prepares and opens
 * get_stat_report with those values, and then titles the result columns. Every way of closing goes
 * through done, which closes the query.
 */
#include "Unit_stat_report.h"

#include <QVBoxLayout>

#include "dates.h"
#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "widgets/db_grid.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_stat_report);

Tfrm_stat_report::Tfrm_stat_report(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_stat_report"));
    z_report = new db::Query(QStringLiteral("z_report"), this);
    stats_report_grid = new DbGrid(QStringLiteral("stats_report_grid"), z_report, this);
    stats_report_grid->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stats_report_grid);
    resize(400, 300);
}

// Column titles and widths are set by result column name after open, so they apply to the columns
// the report returns.
void Tfrm_stat_report::FormShow() {
    meals::database.run([this] {
        meals::database.prepare(*z_report, QStringLiteral("get_stat_report"));
        // on_date is passed as short date text, not as a date value.
        z_report->param(QStringLiteral("on_date")).setText(toShortDate(on_date));
        z_report->param(QStringLiteral("paralel_id")).setInteger(paralel_id);
        z_report->param(QStringLiteral("class_id")).setInteger(class_id);
        z_report->param(QStringLiteral("doc_no")).setInteger(doc_no);
        z_report->open();
        stats_report_grid->setColumnTitle(QStringLiteral("r_name"), QStringLiteral("Рацион"));
        stats_report_grid->setColumnWidthByName(QStringLiteral("r_name"), 250);
        stats_report_grid->setColumnTitle(QStringLiteral("r_count"), QStringLiteral("Число питающихся"));
        stats_report_grid->setColumnWidthByName(QStringLiteral("r_count"), 110);
    });
}

void Tfrm_stat_report::FormCloseQuery() { z_report->close(); }

void Tfrm_stat_report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Overriding done covers accept, reject and Escape alike, so the report query is closed whichever
// way the dialog ends.
void Tfrm_stat_report::done(int result) {
    FormCloseQuery();
    QDialog::done(result);
}

}  // namespace api
