#include "mealbook_db.h"

namespace mealbook {

const api::ModuleDb database{QStringLiteral("mealbook")};

}  // namespace mealbook
