/*
 * Resolves each statement by area and name from the catalogue, specialises its text for the
 * schema, and binds it to the session connection. statement and prepare never run anything. open,
 * exec and scalar go through run, so the module's policy applies to them. whenRead turns the end
 * of a background read into a handler that applies the same policy.
 */
#include "module_db.h"

#include "db/query.h"
#include "session.h"
#include "statements.h"
#include "user_action.h"

namespace api {

std::unique_ptr<db::Query> ModuleDb::statement(const QString& name, const QString& schema) const {
    auto query = std::make_unique<db::Query>(&connection());
    query->setSql(statementEntry(area_, name).textFor(schema));
    return query;
}

void ModuleDb::prepare(db::Query& query, const QString& name, const QString& schema) const {
    // The text is resolved before the query is touched. The query is then closed before its text
    // changes, so the old result set is dropped first.
    const QString text = statementEntry(area_, name).textFor(schema);
    query.setConnection(&connection());
    query.close();
    query.setSql(text);
}

void ModuleDb::bind(db::Query& query) const { query.setConnection(&connection()); }

void ModuleDb::open(db::Query& query) const {
    run([&] { query.open(); });
}

void ModuleDb::open(db::Query& query, const QString& name, const QString& schema) const {
    prepare(query, name, schema);
    open(query);
}

void ModuleDb::exec(db::Query& query) const {
    run([&] { query.exec(); });
}

std::function<void(std::exception_ptr)> ModuleDb::whenRead(std::function<void()> rows) const {
    // The handler captures `this`, so this ModuleDb must outlive the returned function.
    return [this, rows = std::move(rows)](std::exception_ptr failure) {
        runGuarded([&] {
            // The stored failure is rethrown inside run, so it passes through the module's policy
            // before runGuarded deals with it. Because the rethrow leaves the lambda, `rows` runs
            // only when there was no failure.
            run([&] {
                if (failure) std::rethrow_exception(failure);
            });
            if (rows) rows();
        });
    };
}

QVariant ModuleDb::scalar(db::Query& query) const {
    open(query);
    // A query with no rows or no columns gives a null QVariant rather than an error.
    if (query.recordCount() == 0 || query.fieldCount() == 0) return {};
    query.first();
    return query.field(0).value();
}

QVariant ModuleDb::scalar(const QString& name, const QString& param, qint64 value) const {
    // The query belongs to the unique_ptr and is freed when the function returns.
    const auto query = statement(name);
    query->param(param).setInteger(value);
    return scalar(*query);
}

}  // namespace api
