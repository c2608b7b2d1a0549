#pragma once
// The pupil movement module's database: its statements on the main connection, a failure
// logged with the module's tag "move_people" and raised again with the same text; and how
// it runs stored reports (group 2, no account check, its own report statements).

#include "module_db.h"
#include "reports/template_report.h"

namespace pupilflow {

extern const api::ModuleDb database;

const api::TemplateReportSettings& reportSettings();

}  // namespace pupilflow
