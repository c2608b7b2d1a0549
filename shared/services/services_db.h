#pragma once
// The shared routines' statements (services.sql) on the program's one connection. The
// routines that log a failure do it with the tag "dm_api" (servicesDb); the others let the
// database error through as it is (servicesDbUnlogged).

#include "db/query.h"
#include "module_db.h"

namespace api {

inline const ModuleDb servicesDb{QStringLiteral("services"), QStringLiteral("dm_api")};
inline const ModuleDb servicesDbUnlogged{QStringLiteral("services"), QStringLiteral("dm_api"),
                                         ModuleDb::Policy::Unlogged};

}  // namespace api
