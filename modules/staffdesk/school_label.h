#pragma once
// A building's row label of the day journal names its school and building: the building's
// note is the label's first ten characters; the school's schema is "school_" + the first
// three characters, "chgard_" + characters 2 to 4 for a label beginning with the Cyrillic
// "С" (a kindergarten), "school_ch_" + characters 2 to 4 for the Latin "S".

#include <QString>

namespace staffdesk {

struct SchoolBuilding {
    QString schema;
    QString note;
};

SchoolBuilding schoolOfLabel(const QString& label);

// The school of the label when its schema is one of the schools' (public.ref_edu_org);
// otherwise the message "Образовательное учреждение ... не найдено" is raised and nothing
// of the label reaches a statement.
SchoolBuilding existingSchoolOfLabel(const QString& label);

}  // namespace staffdesk
