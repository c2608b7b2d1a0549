/*
 * Returns the pinned day if one is set; otherwise it asks the server on each call.
 */
#include "today.h"

#include "services_db.h"

namespace api {

namespace {
QDate g_pinned;
}

QDate today() {
    if (g_pinned.isValid()) return g_pinned;
    // Unlogged: a database error reaches the caller as it was raised.
    auto q = servicesDbUnlogged.statement(QStringLiteral("get_curr_date"));
    return servicesDbUnlogged.scalar(*q).toDate();
}

void setToday(const QDate& day) { g_pinned = day; }

}  // namespace api
