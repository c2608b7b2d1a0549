/*
 * The module's two handles share statements and tag; calls adds the Unlogged policy.
 */
#include "extraedu_db.h"

namespace extraedu {

const api::ModuleDb database{QStringLiteral("extraedu"), QStringLiteral("adv_services")};
const api::ModuleDb calls{QStringLiteral("extraedu"), QStringLiteral("adv_services"), api::ModuleDb::Policy::Unlogged};

}  // namespace extraedu
