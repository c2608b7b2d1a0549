#pragma once
// How the extra-education window runs stored reports: group 3, its own statements and log
// tag; the account detail of a group member is report 32 of that group.

#include "reports/template_report.h"

namespace extraedu {

const api::TemplateReportSettings& reportSettings();

// Report 32 for the account, without the parameter dialog: the current year and month and
// the account; every other parameter empty.
void runAccountDetail(qint64 account);

}  // namespace extraedu
