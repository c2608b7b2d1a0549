#pragma once
// The school and building a row label of the day journal names (api::schoolOfLabel), checked
// against the schools before it reaches a statement.

#include <QString>

#include "school_of_label.h"

namespace staffdesk {

using SchoolBuilding = api::SchoolBuilding;
using api::schoolOfLabel;

// The school of the label when its schema is one of the schools' (public.ref_edu_org);
// otherwise the message "Образовательное учреждение ... не найдено" is raised and nothing
// of the label reaches a statement.
SchoolBuilding existingSchoolOfLabel(const QString& label);

}  // namespace staffdesk
