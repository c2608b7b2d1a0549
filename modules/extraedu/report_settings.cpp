/*
 * Keeps one shared set of report settings for the extra-education window and runs the account
 * detail report (32) straight from its template. The report group is read first to find that
 * template.
 */
#include "report_settings.h"

#include <QDate>

#include "db/query.h"
#include "extraedu_db.h"
#include "lookups/dm_api_lookups.h"
#include "wait_cursor.h"

namespace extraedu {

namespace {
constexpr int kReportGroup = 3;
constexpr int kAccountDetailReport = 32;
}  // namespace

const api::TemplateReportSettings& reportSettings() {
    // Built once, on the first call; every later call returns the same object.
    static const api::TemplateReportSettings settings = [] {
        api::TemplateReportSettings s;
        s.database = &database;
        s.reportGroup = kReportGroup;
        return s;
    }();
    return settings;
}

void runAccountDetail(qint64 account) {
    db::Query reports;
    // The group is read only to find report 32's template. If report 32 is not in the group,
    // templateName stays empty and the report is still run.
    database.run([&] { api::Tapi_dm_lookups::get_report_group(kReportGroup, reports); });
    api::TemplateReportRequest request;
    request.reportId = kAccountDetailReport;
    for (reports.first(); !reports.eof(); reports.next())
        if (reports.field(QStringLiteral("report_id")).asInteger() == kAccountDetailReport) {
            request.templateName = reports.field(QStringLiteral("template")).asString();
            break;
        }
    request.presets = api::workingMonthPresets();
    // The working-month presets, plus account_id as decimal text.
    request.presets.append({QStringLiteral("account_id"), QString::number(account)});
    const api::WaitCursor wait;
    api::TemplateReport::run(reportSettings(), request);
}

}  // namespace extraedu
