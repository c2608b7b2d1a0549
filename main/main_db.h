#pragma once
// The main program's statements (main.sql) on the program's one connection. Its routines let
// a database error through as it is: the caller decides what the user sees (a failure the
// main window reports itself is logged with the tag "frm_main").

#include "db/query.h"
#include "module_db.h"

inline const api::ModuleDb mainDb{QStringLiteral("main"), QStringLiteral("frm_main"),
                                  api::ModuleDb::Policy::Unlogged};
