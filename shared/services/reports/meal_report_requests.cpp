/*
 * Builds the TemplateReportRequest for a building's month, quarantine and pay-list reports.
 * Numbers become decimal text presets, matched to the statement's parameters by name, and the
 * building's name goes into the title cells.
 */
#include "reports/meal_report_requests.h"

namespace api {

TemplateReportRequest monthReportRequest(const MonthReportChoice& choice, const QString& buildingName, bool kindergarten) {
    TemplateReportRequest request;
    request.reportId = choice.reportId;
    // For corpus 3, month 10, year 2026 and invalid 3, the presets are year_id "2026", month_id
    // "10", corpus_id "3" and invalid "3".
    request.presets = {{QStringLiteral("year_id"), QString::number(choice.year)},
                       {QStringLiteral("month_id"), QString::number(choice.month)},
                       {QStringLiteral("corpus_id"), QString::number(choice.corpus)},
                       {QStringLiteral("invalid"), QString::number(choice.invalid)}};
    request.cells = {{QStringLiteral("Organization_name"), buildingName}};
    // Leaving templateName unset lets the template from the report's own definition be used.
    if (kindergarten) request.templateName = kKindergartenMonthTemplate;
    return request;
}

TemplateReportRequest quarantineReportRequest(int reportId, int corpus, const QDate& monthOf, const QString& buildingName) {
    TemplateReportRequest request;
    request.reportId = reportId;
    request.presets = {{QStringLiteral("year_id"), QString::number(monthOf.year())},
                       {QStringLiteral("month_id"), QString::number(monthOf.month())},
                       {QStringLiteral("corpus_id"), QString::number(corpus)}};
    request.cells = {{QStringLiteral("Organization_name"), buildingName}};
    return request;
}

TemplateReportRequest payListPrintRequest(bool staff, int corpus, int documentNumber, const QString& buildingName,
                                          const QString& dateText) {
    TemplateReportRequest request;
    request.source = staff ? TemplateReportRequest::Source::StaffPayList : TemplateReportRequest::Source::PupilsPayList;
    // The building goes to corpusId rather than the presets because the pay-list definition is
    // itself looked up by corpus_id. The document number is both the doc_no parameter and the
    // DOC_NO cell.
    request.corpusId = corpus;
    request.presets = {{QStringLiteral("doc_no"), QString::number(documentNumber)}};
    request.cells = {{QStringLiteral("CORPUS_NAME"), buildingName},
                     {QStringLiteral("ON_DATE"), dateText},
                     {QStringLiteral("DOC_NO"), QString::number(documentNumber)}};
    return request;
}

}  // namespace api
