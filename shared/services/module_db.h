#pragma once
// The database as a module sees it: the statements of its catalogue area fetched by name on
// the program's one connection, run under the module's log policy. A logged module writes a
// failure to the message log with its tag and raises it again as a plain error with the
// same text (api::logged); an unlogged one lets the database error through as it is.
//
//   const api::ModuleDb database{QStringLiteral("mealbook"), QStringLiteral("mealbook")};
//   auto q = database.statement("generate_submenu");   // modules/mealbook/mealbook.sql
//   q->param(QStringLiteral("corpus")).setInteger(corpus);
//   database.open(*q);

#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "api_export.h"
#include "logged_action.h"

namespace db { class Query; }

namespace api {

class API_EXPORT ModuleDb {
public:
    enum class Policy { Logged, Unlogged };
    ModuleDb(QString area, QString logTag, Policy policy = Policy::Logged)
        : area_(std::move(area)), logTag_(std::move(logTag)), policy_(policy) {}

    const QString& area() const { return area_; }
    const QString& logTag() const { return logTag_; }

    // A new query on the main connection holding the area's statement of that name; a
    // statement that splices a school's schema is given it (checked as an identifier first).
    std::unique_ptr<db::Query> statement(const QString& name, const QString& schema = {}) const;
    // Gives a window's own query (a grid's source) the area's statement of that name, bound
    // to the main connection; what it held before is closed and dropped.
    void prepare(db::Query& query, const QString& name, const QString& schema = {}) const;
    // Binds a window's own query to the main connection (its text is set elsewhere).
    void bind(db::Query& query) const;

    void open(db::Query& query) const;
    // prepare(query, name, schema), then open(query): a look-up list filled in one step.
    void open(db::Query& query, const QString& name, const QString& schema = {}) const;
    void exec(db::Query& query) const;
    // Opens the query and gives the first column of its first row; null without rows.
    QVariant scalar(db::Query& query) const;
    // The same for the area's statement of that name with one whole-number parameter.
    QVariant scalar(const QString& name, const QString& param, qint64 value) const;

    // The end of a read in the background (db::BackgroundRead::Done): a failure goes through
    // the module's policy to the application's handler (shown), otherwise `rows` runs; either
    // guarded as a user action, since it runs from the event loop.
    std::function<void(std::exception_ptr)> whenRead(std::function<void()> rows) const;

    // Runs any database work of the module under its policy.
    template <class F>
    decltype(auto) run(F&& work) const {
        if (policy_ == Policy::Logged) return logged(logTag_, std::forward<F>(work));
        return std::forward<F>(work)();
    }

private:
    QString area_;
    QString logTag_;
    Policy policy_;
};

}  // namespace api
