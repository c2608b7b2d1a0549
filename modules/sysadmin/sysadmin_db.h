#pragma once
// The administrator's workstation and the server: the statements of sysadmin.sql on the
// program's connection. Reading goes through `database` (a failure reaches the application's
// handler as the server said it, or the page shows it as a reading failure); the changes of
// the feature switches through `switches`, which writes a failure to the message log under
// "dm_api" and raises it again with the same text.

#include <QString>
#include <QStringList>
#include <optional>

#include "module_db.h"

namespace db { class Query; }

namespace sysadmin {

extern const api::ModuleDb database;
extern const api::ModuleDb switches;

// Opens a query; a failure is shown as "Не удалось прочитать текст sql запроса <text> <error>"
// and the work goes on without it (false).
bool openOrWarn(db::Query& query);

// The text of a column of every row, in order (nulls and empty texts left out).
QStringList columnTexts(const db::Query& query, const QString& field);

// The school schemas as the server lists them now; nothing when the reading failed (shown
// as a reading failure).
std::optional<QStringList> schemaList();

}  // namespace sysadmin
