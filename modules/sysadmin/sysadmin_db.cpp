/*
 * Holds the sysadmin module's two statement sources: database for reading and switches for the
 * feature-switch changes. openOrWarn() turns an opening failure into a warning and a false result.
 * columnTexts() collects one column's texts. schemaList() combines the two, so a failed reading is
 * told apart from an empty list.
 */
#include "sysadmin_db.h"

#include <exception>

#include "db/query.h"
#include "messages.h"

namespace sysadmin {

const api::ModuleDb database{QStringLiteral("sysadmin"), QStringLiteral("admin_panel"), api::ModuleDb::Policy::Unlogged};
const api::ModuleDb switches{QStringLiteral("sysadmin"), QStringLiteral("dm_api")};

bool openOrWarn(db::Query& query) {
    try {
        database.open(query);
        return true;
    } catch (const std::exception& e) {
        api::warning(QStringLiteral("Не удалось прочитать текст sql запроса ") + query.sql() + QStringLiteral(" ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
}

QStringList columnTexts(const db::Query& query, const QString& field) {
    QStringList texts;
    const int column = query.fieldIndex(field);
    // A result without that field gives an empty list, not a failure.
    if (column < 0) return texts;
    for (int row = 0; row < query.recordCount(); ++row) {
        if (query.isNullAt(row, column)) continue;
        const QString text = query.valueAt(row, column).toString();
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

std::optional<QStringList> schemaList() {
    auto query = database.statement(QStringLiteral("get_schema_list"));
    // nullopt rather than an empty list, so callers can keep what they had when the reading
    // failed.
    if (!openOrWarn(*query)) return std::nullopt;
    return columnTexts(*query, QStringLiteral("x_schema"));
}

}  // namespace sysadmin
