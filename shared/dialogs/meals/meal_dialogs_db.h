#pragma once
// The database as the meal dialogs see it: their statements (meal_dialogs.sql, compiled into
// api) on the program's connection; a failure is written to the message log under the tag
// of the data module they belong to, "dm_api".

#include "module_db.h"

namespace api::meals {

inline const ModuleDb database{QStringLiteral("meal_dialogs"), QStringLiteral("dm_api")};

}  // namespace api::meals
