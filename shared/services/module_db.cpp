#include "module_db.h"

#include "db/query.h"
#include "session.h"
#include "statement.h"

namespace api {

std::unique_ptr<db::Query> ModuleDb::statement(const QStringList& lines) const {
    auto query = std::make_unique<db::Query>(&connection());
    for (const QString& line : lines) query->addSql(line);
    return query;
}

void ModuleDb::bind(db::Query& query) const { query.setConnection(&connection()); }

void ModuleDb::prepare(db::Query& query, const QStringList& lines) const { api::prepare(query, lines); }

void ModuleDb::open(db::Query& query) const {
    run([&] { query.open(); });
}

void ModuleDb::exec(db::Query& query) const {
    run([&] { query.exec(); });
}

}  // namespace api
