#pragma once
// The requests of the meal reports of one school building, built alike by the school's meal
// accounting and by the staff workstation working on a school it chose, so that both get the
// same workbook: the month reports, the quarantine reports and the day's pay-list prints.
//
//   api::TemplateReport::run(settings, api::monthReportRequest({corpus, 3, 2026, 10, 3}, name, kindergarten));

#include <QDate>
#include <QString>

#include "api_export.h"
#include "reports/template_report.h"

namespace api {

// A kindergarten building's month reports use the kindergarten template (a "Группа" column
// and the head of the kindergarten's signature); a school building keeps the report's own.
inline const QString kKindergartenMonthTemplate = QStringLiteral("payreport_chgard.xlt");

// A building's pay lists are printed with report 8 in a school; any other report is a
// kindergarten's.
constexpr int kSchoolPayListReport = 8;

struct MonthReportChoice {
    int corpus = 0;
    int month = 0;
    int year = 0;
    int reportId = 0;
    int invalid = 3;  // 1 only pupils with a disability, 2 without them, 3 all
};

// A month report of the building, titled with the building's name.
API_EXPORT TemplateReportRequest monthReportRequest(const MonthReportChoice& choice, const QString& buildingName,
                                                    bool kindergarten);

// A quarantine report of the building over the month of the given day.
API_EXPORT TemplateReportRequest quarantineReportRequest(int reportId, int corpus, const QDate& monthOf,
                                                         const QString& buildingName);

// The pupils' or the staff's pay list of the building's document of a day: the document's
// number, the building as the user sees it and the day's date text in the title cells.
API_EXPORT TemplateReportRequest payListPrintRequest(bool staff, int corpus, int documentNumber,
                                                     const QString& buildingName, const QString& dateText);

}  // namespace api
