#pragma once
// The template report protocol: one stored report (a row of sys_report: its statement, the
// parameter lines "name=caption", the column lines "field=caption" and the template) turned
// into a workbook the user gets in the spreadsheet application.
//
//   api::TemplateReportRequest request;
//   request.reportId = 10;
//   request.presets = {{"year_id", "2024"}, {"month_id", "3"}, {"corpus_id", "1"}, {"invalid", "3"}};
//   request.cells = {{"Organization_name", buildingName}};
//   api::TemplateReport::run(mealbook::reportSettings(), request);
//
// A run: the definition read; the parameter
// dialog TParamEditForm filled from the parameter lines (a line gets its preset when the
// statement's parameter in that position has a preset), shown when the request asks for it
// and the statement has parameters (the run stops silently unless it is confirmed); the
// account check; the statement run with every parameter as text; then
//   templated:  the template opened; "Name_org" (the organisation's name, for every login) and "CURRENT_DATE"
//               written, each ignoring a missing cell; every parameter's value written into
//               the cell of its name (a missing cell fails the run); every ref_property row
//               into the cell of its name (missing ones ignored); the extra cells (missing ones
//               ignored; with cellsTogether the first failure skips the rest); the rows as one
//               block at "DataBeg" (A1 of "Data" without it), one column per column line;
//   no template: a new workbook with a header row of the column captions, text format on
//               string, date and date-time columns, the rows below it, fitted column widths;
// and the workbook saved into doc/ and handed to the spreadsheet application (without one
// the user is told where it was saved: api::showProducedFile). Any failure is written to the
// message log with the module's tag and raised again as AppError (logged()); nothing is left
// in doc/ then.

#include <QString>
#include <functional>
#include <optional>

#include "api_export.h"
#include "dm_api_reports.h"
#include "module_db.h"

namespace db { class Query; }

namespace api {

// What differs between the modules that run stored reports: each module gives its own.
// The statements come from the module's catalogue area, so the rows read follow the login
// there (an administrator's variant may read dorv.sys_report):
//   report_row                  (p_query_id)  the sys_report row of a report number
//   report_properties                         the ref_property rows written into named cells
//   report_account_check        (x_account_id) with checkAccount
//   report_of_pupils_pay_list   (corpus_id)   the building's pay-list report
//   report_of_staff_pay_list    (corpus_id)   the building's staff pay-list report
// Failures are logged with the module's tag.
struct API_EXPORT TemplateReportSettings {
    const ModuleDb* database = nullptr;
    int reportGroup = 1;             // the group the module's reports page lists (get_report_group)
    bool checkAccount = false;       // an ACCOUNT_ID parameter must name an existing account
    QString schema;                  // a school's schema for statements that splice one (staff
                                     // workstation on a chosen school); empty: the login's own
    QString propertiesStatement = QStringLiteral("report_properties");  // the ref_property rows
    bool propertiesOfSchema = true;  // the properties statement splices `schema` too; false: it
                                     // reads the login's own (a chosen school's pay-list prints)
};

struct API_EXPORT TemplateReportRequest {
    enum class Source {
        ReportId,       // the sys_report row of reportId
        PupilsPayList,  // the row named by the building's pay_list_report_id
        StaffPayList,   // the row named by the building's staff_report_id
    };
    Source source = Source::ReportId;
    int reportId = 0;
    // The catalogue entry that reads the sys_report row of reportId when it names the report
    // itself (no parameter); empty: report_row with p_query_id.
    QString rowStatement;
    int corpusId = 0;                       // the building of the pay-list prints
    std::optional<QString> templateName;    // the reports page's row; else the definition's
    NamedValues presets;                    // parameter name -> preset value (names ignore case)
    NamedValues cells;                      // extra cells of "Parametrs"
    bool showDialog = false;                // the reports pages show the parameter dialog
    bool cellsTogether = false;             // the first extra cell that fails skips the rest
    // Extra cells known only once the parameters are final (written after `cells`).
    std::function<NamedValues(const NamedValues& parameters)> cellsFromParameters;
    // No rows is not a report: the run stops with "По указанным параметрам нет данных для
    // отчета" (a warning, nothing saved).
    bool refuseEmpty = false;
    // "Отладка": a failure is neither written to the message log nor wrapped; it reaches
    // the caller as it was raised.
    bool unlogged = false;
    // The template once the parameters are final, where it depends on them (a kindergarten's
    // building has its own); an empty answer keeps templateName.
    std::function<QString(const NamedValues& parameters)> templateFromParameters;
};

// The presets a report's dialog opens on: year_id and month_id of the working day ("2024",
// "03"); a caller appends its own.
API_EXPORT NamedValues workingMonthPresets();

class API_EXPORT TemplateReport {
public:
    TemplateReport() = delete;

    // Runs the report; returns the saved workbook. Throws Abort after a refusal or a
    // cancelled dialog (the message was shown), AppError on failure (logged).
    static QString run(const TemplateReportSettings& settings, const TemplateReportRequest& request);

    // The same definition, parameter dialog and read-only run of the statement, the rows
    // handed to `use` in place of a workbook (a plain-text export). The same refusals and
    // failure handling as run().
    static void withRows(const TemplateReportSettings& settings, const TemplateReportRequest& request,
                         const std::function<void(db::Query& rows)>& use);
};

}  // namespace api
