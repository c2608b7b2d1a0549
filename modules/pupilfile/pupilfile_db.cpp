/*
 * Reads the plant's contact and its note from the first row of the statement contacts_buh, on
 * every call.
 */
#include "pupilfile_db.h"

#include "db/query.h"

namespace pupilfile {

ContactsBuh contacts_buh() {
    auto q = database.statement(QStringLiteral("contacts_buh"));
    database.open(*q);
    if (q->recordCount() == 0) return {};
    return {q->field(QStringLiteral("property_value")).asString(), q->field(QStringLiteral("note")).asString()};
}

}  // namespace pupilfile
