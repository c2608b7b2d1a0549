#pragma once
// The working day of the program. Every date the windows start from ("today's pay list", the
// current month of a report, the default period of a filter) is read here: by default the
// database server's date, so that all workstations agree whatever their own clocks say. Tests
// pin it to a day of their fixture, so that they pass on any day of the week.

#include <QDate>

#include "api_export.h"

namespace api {

API_EXPORT QDate today();
// Pins the working day; an invalid date returns to the server's date.
API_EXPORT void setToday(const QDate& day);

}  // namespace api
