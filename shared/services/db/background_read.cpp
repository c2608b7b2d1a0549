#include "db/background_read.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <poll.h>
#include <utility>
#include <vector>

#include "db/db_error.h"
#include "db/named_sql.h"
#include "db/query.h"

namespace db {

namespace {

const char* const kSavepoint = "savepoint dorv_background";
const char* const kRelease = "release savepoint dorv_background";
const char* const kUndo = "rollback to savepoint dorv_background; release savepoint dorv_background";

bool failed(PGresult* r) {
    const auto status = PQresultStatus(r);
    return status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
}

void runQuietly(PGconn* conn, const char* sql) { PQclear(PQexec(conn, sql)); }

constexpr qint64 kSliceMs = 20;
// The notifier wakes the reader when the socket has data; the TLS layer may hold data already
// taken from the socket, so the reader also looks on its own this often.
constexpr int kLookMs = 50;

bool readable(int socket) {
    pollfd watched{socket, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0;
}

}  // namespace

struct BackgroundRead::Request {
    QPointer<Query> query;       // the query the rows go to
    QString sql;                 // the statement sent, with its parameters
    std::vector<Param> params;
    Connection* connection = nullptr;
    PGconn* conn = nullptr;
    Done done;
    bool savepoint = false;
    PGresult* result = nullptr;  // the statement's result (an error one wins)
    QString lostConnection;      // the client library's message when the connection failed

    ~Request() {
        if (result) PQclear(result);
    }
    void take(PGresult* r) {
        if (!result || failed(r)) std::swap(result, r);
        if (r) PQclear(r);
    }
    // Everything the server still sends for the statement, read (blocking).
    void drain() {
        while (PGresult* r = PQgetResult(conn)) take(r);
    }
    // The session as before the statement: its savepoint released, or rolled back to when the
    // statement failed (the transaction goes on as after a refused Query::open).
    void settleSavepoint() {
        if (!savepoint) return;
        runQuietly(conn, PQtransactionStatus(conn) == PQTRANS_INERROR ? kUndo : kRelease);
        savepoint = false;
    }
};

BackgroundRead::BackgroundRead(const QString& objectName, QObject* parent) : QObject(parent), look_(new QTimer(this)) {
    setObjectName(objectName);
    look_->setInterval(kLookMs);
    connect(look_, &QTimer::timeout, this, &BackgroundRead::readAvailable);
}

BackgroundRead::~BackgroundRead() { cancel(); }

void BackgroundRead::start(Query& statement, Query& into, Done done) {
    cancel();
    Connection* connection = statement.connection();
    if (!connection) throw DbError(QStringLiteral("Нет соединения с базой данных"), QStringLiteral("08003"));
    if (!connection->isOpen()) connection->throwConnectionError();
    PGconn* conn = connection->handle();  // another reader's statement finished first

    auto request = std::make_shared<Request>();
    request->query = &into;
    request->sql = statement.sql();
    for (const QString& name : statement.paramNames()) request->params.push_back(statement.param(name));
    request->connection = connection;
    request->conn = conn;
    request->done = std::move(done);

    const NamedSql parsed = parseNamedSql(request->sql);
    const int n = int(parsed.names.size());
    std::vector<unsigned> types(n);
    std::vector<QByteArray> texts(n);
    std::vector<const char*> values(n);
    for (int i = 0; i < n; ++i) {
        const Param& p = statement.param(parsed.names[i]);
        types[i] = p.oid();
        texts[i] = p.text();
        values[i] = p.isNull() ? nullptr : texts[i].constData();
    }
    request->savepoint = connection->statementRollback() && PQtransactionStatus(conn) == PQTRANS_INTRANS;
    if (request->savepoint) connection->execute(QString::fromLatin1(kSavepoint));
    if (!PQsendQueryParams(conn, parsed.text.constData(), n, types.data(), values.data(), nullptr, nullptr, 0)) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        request->drain();
        request->settleSavepoint();
        throw DbError(message, PQstatus(conn) == CONNECTION_OK ? QString() : QStringLiteral("08006"));
    }
    connection->setPending(this);
    request_ = std::move(request);
    notifier_ = new QSocketNotifier(PQsocket(conn), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &BackgroundRead::readAvailable);
    look_->start();
    setBusy(true);
}

// What has come is read, and what keeps coming for a slice of time, so that a long result
// does not travel one buffer per turn of the event loop; then the window has its turn.
void BackgroundRead::readAvailable() {
    if (!request_) return;
    PGconn* conn = request_->conn;
    QElapsedTimer slice;
    slice.start();
    do {
        if (!PQconsumeInput(conn)) {
            request_->lostConnection = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            complete(true);
            return;
        }
        while (!PQisBusy(conn)) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                complete(true);
                return;
            }
            request_->take(r);
        }
    } while (slice.elapsed() < kSliceMs && readable(PQsocket(conn)));
}

// Another statement needs the connection: the rest of the result is read now (the window
// waits for it), and handed over once the event loop runs again.
void BackgroundRead::finish() {
    if (!request_) return;
    request_->drain();
    complete(false);
}

void BackgroundRead::complete(bool handOverNow) {
    dropNotifier();
    if (request_->connection->pending() == this) request_->connection->setPending(nullptr);
    if (PQstatus(request_->conn) == CONNECTION_OK) request_->settleSavepoint();
    waiting_ = std::exchange(request_, nullptr);
    if (handOverNow) {
        handOver(waiting_);
        return;
    }
    QMetaObject::invokeMethod(this, [this, request = waiting_] { handOver(request); }, Qt::QueuedConnection);
}

void BackgroundRead::handOver(std::shared_ptr<Request> request) {
    if (waiting_ != request) return;  // cancelled or replaced meanwhile
    waiting_.reset();
    std::exception_ptr failure;
    if (request->query) {
        try {
            PGresult* r = std::exchange(request->result, nullptr);
            if (!r) {
                request->query->close();
                throw DbError(request->lostConnection.isEmpty() ? QStringLiteral("Нет соединения с базой данных")
                                                                : request->lostConnection,
                              QStringLiteral("08006"));
            }
            Query& into = *request->query;
            if (!into.connection()) into.setConnection(request->connection);
            if (into.sql() != request->sql) into.setSql(request->sql);
            for (const Param& p : request->params) into.param(p.name()) = p;
            into.openWith(r);
        } catch (...) {
            failure = std::current_exception();
        }
        if (request->done) request->done(failure);
    }
    if (!request_ && !waiting_) setBusy(false);  // unless `done` sent the next request
}

void BackgroundRead::cancel() {
    if (request_) {
        const std::shared_ptr<Request> request = std::exchange(request_, nullptr);
        dropNotifier();
        if (request->connection->pending() == this) request->connection->setPending(nullptr);
        if (PGcancel* cancel = PQgetCancel(request->conn)) {
            char message[256];
            PQcancel(cancel, message, int(sizeof message));
            PQfreeCancel(cancel);
        }
        request->drain();
        if (PQstatus(request->conn) == CONNECTION_OK) request->settleSavepoint();
    }
    waiting_.reset();
    setBusy(false);
}

// The connection closes: its statement is gone with it.
void BackgroundRead::abandon() {
    dropNotifier();
    request_.reset();
    if (!waiting_) setBusy(false);
}

// Deleted later: this may run inside the notifier's own signal.
void BackgroundRead::dropNotifier() {
    look_->stop();
    if (QSocketNotifier* notifier = std::exchange(notifier_, nullptr)) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
}

void BackgroundRead::setBusy(bool on) {
    if (busy_ == on) return;
    busy_ = on;
    emit busyChanged(on);
}

}  // namespace db
