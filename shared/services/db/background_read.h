#pragma once
// A query read without waiting for it: its statement (text and bound parameters, as open()
// sends them) goes to the server on the query's own connection and the window keeps
// answering while the server works and the rows travel; once they have all come the query
// is opened on them and `done` runs. One reader reads one request at a time: a new request
// cancels the one under way (the server is told to stop and nothing of it is shown).
//
// The connection stays the program's one session (same login, same rights, same
// transaction): any other statement sent on it meanwhile waits until the read is through
// (db::Connection::handle), and its rows are handed over from the event loop afterwards.
//
//   reader = new db::BackgroundRead(QStringLiteral("read_people"), this);
//   auto statement = database.statement(QStringLiteral("people"));   // bound as for open()
//   reader->start(*statement, *list, [this](std::exception_ptr failure) { ... });
//
// The statement must be one command. Under statement rollback (a session in one transaction,
// tests) it runs inside a savepoint of its own, as Query::open does.

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

#include "api_export.h"
#include "db/connection.h"

class QSocketNotifier;
class QTimer;

namespace db {

class Query;

class API_EXPORT BackgroundRead : public QObject, private Connection::Pending {
    Q_OBJECT
public:
    // Runs with the query opened (no failure) or closed (the failure: a DbError).
    using Done = std::function<void(std::exception_ptr failure)>;

    BackgroundRead(const QString& objectName, QObject* parent);
    ~BackgroundRead() override;

    // Sends the statement of `statement` (its text and bound parameters, taken now) on its
    // connection; `into` keeps what it shows until the rows have come, then takes the text,
    // the parameters and the rows. A request under way is cancelled first. Throws DbError
    // when the statement cannot be sent (no connection).
    void start(Query& statement, Query& into, Done done);
    // The request under way dropped: the server told to stop, its rows never shown, `done`
    // not run.
    void cancel();
    // A request sent or its rows waiting to be handed over.
    bool busy() const { return busy_; }

signals:
    void busyChanged(bool busy);

private:
    struct Request;
    void finish() override;
    void abandon() override;
    void readAvailable();
    // The result has come (the connection is idle again): the savepoint settled, the handing
    // over queued or done now.
    void complete(bool handOverNow);
    void handOver(std::shared_ptr<Request> request);  // by value: it resets waiting_
    void dropNotifier();
    void setBusy(bool on);

    std::shared_ptr<Request> request_;  // the request sent, until its result has come
    std::shared_ptr<Request> waiting_;  // its result waiting in the event queue
    QSocketNotifier* notifier_ = nullptr;
    QTimer* look_;  // looks for what the TLS layer may hold without the socket showing it
    bool busy_ = false;
};

}  // namespace db
