/*
 * Defines the mealbook module's database object, which every page here queries.
 */
#include "mealbook_db.h"

namespace mealbook {

const api::ModuleDb database{QStringLiteral("mealbook"), QStringLiteral("mealbook")};

}  // namespace mealbook
