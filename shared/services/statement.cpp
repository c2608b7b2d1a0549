/*
 * Points a query at the main connection and replaces its text line by line.
 */
#include "statement.h"

#include "db/query.h"
#include "session.h"

namespace api {

void prepare(db::Query& query, const QStringList& lines) {
    // connection() throws before the query is touched when no connection is set.
    query.setConnection(&connection());
    query.close();
    query.clearSql();
    for (const QString& line : lines) query.addSql(line);
}

}  // namespace api
