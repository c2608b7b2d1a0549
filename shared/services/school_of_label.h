#pragma once
// A building's row label of the staff matrices (the day journal, the menus) names its school
// and building: the building's note is the label's first ten characters; the school's schema
// is "school_" + the first three characters, "chgard_" + characters 2 to 4 for a label
// beginning with the Cyrillic "С" (a kindergarten), "school_ch_" + characters 2 to 4 for the
// Latin "S".

#include <QString>

#include "api_export.h"

namespace api {

struct SchoolBuilding {
    QString schema;
    QString note;
};

API_EXPORT SchoolBuilding schoolOfLabel(const QString& label);

}  // namespace api
