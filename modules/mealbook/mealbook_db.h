#pragma once
// The meal accounting module's database: its statements on the main connection, a failure
// logged with the module's tag "mealbook" and raised again with the same text.

#include "module_db.h"

namespace mealbook {

extern const api::ModuleDb database;

}  // namespace mealbook
