#pragma once
// The database as the account and refund dialogs see it: their statements
// (account_dialogs.sql, compiled into api) on the program's connection; a failure is written
// to the message log under the tag of the data module they belong to, "dm_api".

#include "module_db.h"

namespace api::accounts {

inline const ModuleDb database{QStringLiteral("account_dialogs"), QStringLiteral("dm_api")};

}  // namespace api::accounts
