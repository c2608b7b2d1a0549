#pragma once
// How the meal accounting runs stored reports: its reports page lists group 1, an account
// number given as a parameter must exist, its statements and log tag are the module's.

#include "reports/template_report.h"

namespace mealbook {

const api::TemplateReportSettings& reportSettings();

// The building's name as the reports print it.
QString buildingName(int corpus);

}  // namespace mealbook
