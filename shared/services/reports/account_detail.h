#pragma once
// The account detail of a personal account (stored report 11, "Детализация счета"), as every
// list that offers it runs it: the school year up to the working day, so that its opening
// balance is what the account carried into September.
//
//   api::TemplateReport::run(settings, api::accountDetailRequest(account));

#include "api_export.h"
#include "reports/template_report.h"

namespace api {

API_EXPORT TemplateReportRequest accountDetailRequest(qint64 account);

}  // namespace api
