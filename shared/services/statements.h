#pragma once
// The program's statement catalogue: every ":/statements/<area>.sql" compiled into the
// program, api and the plug-ins (CMake: dorv_add_statements). An area is read the first
// time one of its statements is asked for.

#include <QString>

#include "api_export.h"
#include "db/statement_catalogue.h"

namespace api {

// The entry of that name in the area, for the signed-in login's kind where the routine has
// one variant per login. Throws DbError when the area or the statement does not exist.
API_EXPORT db::CatalogueEntry statementEntry(const QString& area, const QString& name);

}  // namespace api
