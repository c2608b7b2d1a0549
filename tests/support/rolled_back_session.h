#pragma once
// A test's sign-in: a connection as a login registered as the main connection, everything
// it sends inside one transaction that is rolled back at the end (a refused statement undoes
// only itself), and scripted messages.

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "db/connection.h"
#include "registry.h"
#include "scripted_messages.h"

namespace testsupport {

class RolledBackSession {
public:
    RolledBackSession();
    ~RolledBackSession();

    // What the session's work becomes: rolled back at the end (the default), or committed
    // statement by statement as in the program, for tests that must read the outcome from
    // other logins (the books, the ledger) and clean up after themselves.
    enum class Work { RolledBack, Committed };
    void signIn(const QString& login, Work work = Work::RolledBack);
    db::Connection& connection() { return *connection_; }
    // Ends the session now, its work rolled back (unless committed): a fixture that cleans up
    // rows it committed itself must not wait on the locks the session's work still holds.
    void endSession();

    // The first column of a statement's rows, as text.
    QStringList column(const QString& sql);
    QString scalar(const QString& sql) { return column(sql).value(0); }

    std::shared_ptr<api::ScriptedMessages> messages = std::make_shared<api::ScriptedMessages>();

private:
    std::shared_ptr<api::MessageService> previous_;
    std::unique_ptr<db::Connection> connection_;
    bool rolledBack_ = true;
};

// A dialog created by its registered class name; throws when the class is not registered.
template <class T>
std::unique_ptr<T> createRegistered(const QString& className) {
    auto* widget = qobject_cast<T*>(api::createByClassName(className));
    if (!widget) throw std::runtime_error(className.toStdString() + " is not registered");
    return std::unique_ptr<T>(widget);
}

}  // namespace testsupport
