#pragma once
// The database as a module sees it: statements on the program's one connection, run under
// the module's log policy. A logged module writes a failure to the message log with its tag
// and raises it again as a plain error with the same text (api::logged); an unlogged one
// lets the database error through as it is.
//
//   const api::ModuleDb db{QStringLiteral("mealbook")};
//   auto q = db.statement({QStringLiteral("select ... where corpus = :corpus_id")});
//   q->param(QStringLiteral("corpus_id")).setInteger(corpus);
//   db.open(*q);

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "api_export.h"
#include "logged_action.h"

namespace db { class Query; }

namespace api {

class API_EXPORT ModuleDb {
public:
    enum class Policy { Logged, Unlogged };
    explicit ModuleDb(QString logTag, Policy policy = Policy::Logged)
        : logTag_(std::move(logTag)), policy_(policy) {}

    const QString& logTag() const { return logTag_; }

    // A new statement on the main connection, one line per piece as it is written.
    std::unique_ptr<db::Query> statement(const QStringList& lines) const;
    // Binds a window's own query (its statement set where it is built) to the main connection.
    void bind(db::Query& query) const;
    // Binds a window's own query to the main connection with the statement's lines.
    void prepare(db::Query& query, const QStringList& lines) const;
    void open(db::Query& query) const;
    void exec(db::Query& query) const;

    // Runs any database work of the module under its policy.
    template <class F>
    decltype(auto) run(F&& work) const {
        if (policy_ == Policy::Logged) return logged(logTag_, std::forward<F>(work));
        return std::forward<F>(work)();
    }

private:
    QString logTag_;
    Policy policy_;
};

}  // namespace api
