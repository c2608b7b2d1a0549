#pragma once
// The extra-education module's database: its statements (extraedu.sql) on the main
// connection. The list reads and the teachers' changes go through `database` (a failure
// written to the message log with the module's tag "adv_services" and raised again with the
// same text); the other calls through `calls`, whose errors reach the program's handler as
// the server raised them.

#include "module_db.h"

namespace extraedu {

extern const api::ModuleDb database;
extern const api::ModuleDb calls;

}  // namespace extraedu
