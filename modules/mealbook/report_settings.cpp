/*
 * Builds the module's report settings once, on the first call, and looks up a building's name
 * through the module's database by its corpus number.
 */
#include "report_settings.h"

#include "db/query.h"
#include "mealbook_db.h"

namespace mealbook {

const api::TemplateReportSettings& reportSettings() {
    static const api::TemplateReportSettings settings = [] {
        api::TemplateReportSettings s;
        s.database = &database;
        s.reportGroup = 1;
        s.checkAccount = true;
        return s;
    }();
    return settings;
}

QString buildingName(int corpus) {
    return database.scalar(QStringLiteral("build_month_report.organization_name"), QStringLiteral("aval_corpus"), corpus).toString();
}

}  // namespace mealbook
