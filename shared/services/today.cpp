#include "today.h"

#include "db/query.h"
#include "session.h"

namespace api {

namespace {
QDate g_pinned;
}

QDate today() {
    if (g_pinned.isValid()) return g_pinned;
    db::Query q(&connection());
    q.addSql(QStringLiteral("select current_date as curr_date"));
    q.open();
    return q.field(QStringLiteral("curr_date")).asDate();
}

void setToday(const QDate& day) { g_pinned = day; }

}  // namespace api
