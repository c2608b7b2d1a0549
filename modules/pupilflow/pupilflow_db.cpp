/*
 * Holds the module's database handle and the report settings built once from it, which the reports
 * page uses to list and run reports.
 */
#include "pupilflow_db.h"

namespace pupilflow {

const api::ModuleDb database{QStringLiteral("pupilflow"), QStringLiteral("move_people")};

const api::TemplateReportSettings& reportSettings() {
    static const api::TemplateReportSettings settings = [] {
        api::TemplateReportSettings s;
        s.database = &database;
        s.reportGroup = 2;
        s.checkAccount = false;
        return s;
    }();
    return settings;
}

}  // namespace pupilflow
