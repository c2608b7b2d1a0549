#include "report_settings.h"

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

}  // namespace mealbook
