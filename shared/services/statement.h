#pragma once
// Statements on the program's one connection.

#include <QStringList>

#include "api_export.h"

namespace db { class Query; }

namespace api {

// Binds the query to the main connection and gives it the statement's lines, one per piece
// as the statement is written (what it held before is closed and dropped).
API_EXPORT void prepare(db::Query& query, const QStringList& lines);

}  // namespace api
