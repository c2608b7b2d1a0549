#pragma once
// A date field acts once its user has chosen a date, not on every key: typing is over when
// Enter is pressed or the field is left, a calendar choice when the calendar closes. The
// action then runs only when the date differs from the one the field held when the user
// began (a date typed digit by digit passes through dates nobody meant; a calendar closed
// with Escape, or a date typed back as it was, changes nothing). A date the window sets
// itself never runs it.
//
//   api::onDateChosen(entry_date, this, [this] { readGroups(); });

#include <functional>

#include "api_export.h"

class QDateEdit;
class QObject;

namespace api {

// The action runs guarded (an error goes to the application's handler) as long as the
// context lives.
API_EXPORT void onDateChosen(QDateEdit* field, QObject* context, std::function<void()> action);

}  // namespace api
