/*
 * Opens, holds and closes one libpq connection and runs plain statements on it. handle and execute
 * first finish the one statement a reader may still have under way, and close makes that reader
 * abandon it, so libpq never gets a second command while one is pending. Failures become DbError
 * with a SQLSTATE: 08001 when connecting is refused, 08003 for no connection, the server's own
 * state otherwise.
 */
#include "db/connection.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <utility>
#include <vector>

#include "db/db_error.h"

namespace db {

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::open(const ConnectionProfile& profile) {
    // Closing first makes any pending reader abandon its statement before the old connection is
    // freed.
    close();
    profile_ = profile;
    // The byte arrays stay alive in kv while PQconnectdbParams runs, because keys and values point
    // into them.
    std::vector<std::pair<QByteArray, QByteArray>> kv = {
        {"host", profile.host.toUtf8()},
        {"port", QByteArray::number(profile.port)},
        {"dbname", profile.database.toUtf8()},
        {"user", profile.user.toUtf8()},
        {"password", profile.password.toUtf8()},
        {"client_encoding", "UTF8"},
        {"options", "-c datestyle=ISO,DMY"},
        {"application_name", "dorv_main"},
        {"connect_timeout", QByteArray::number(profile.connectTimeoutSeconds)},
        {"sslmode", profile.sslmode.toUtf8()},
        {"sslcert", profile.sslcert.toUtf8()},
        {"sslkey", profile.sslkey.toUtf8()},
        {"channel_binding", profile.channelBinding.toUtf8()},
    };
    // Added only when set, so otherwise libpq's own default root certificate location applies.
    if (!profile.sslrootcert.isEmpty()) kv.push_back({"sslrootcert", profile.sslrootcert.toUtf8()});
    std::vector<const char*> keys, values;
    for (auto& [k, v] : kv) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    // Both arrays end with null, as libpq requires. The last argument 0 keeps dbname from being
    // read as a connection string.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish, which frees it.
        const QString message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(message, QStringLiteral("08001"));
    }
}

void Connection::close() {
    // The pointer is cleared before abandon() runs, so the connection holds no pending work
    // afterwards.
    if (pending_) std::exchange(pending_, nullptr)->abandon();
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

bool Connection::isOpen() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

QString Connection::user() const { return conn_ ? QString::fromUtf8(PQuser(conn_)) : QString(); }
QString Connection::database() const { return conn_ ? QString::fromUtf8(PQdb(conn_)) : QString(); }
QString Connection::host() const { return conn_ ? QString::fromUtf8(PQhost(conn_)) : QString(); }

PGconn* Connection::handle() const {
    finishPending();
    return conn_;
}

void Connection::setPending(Pending* work) {
    // Re-registering the same work, or clearing with nullptr, is always allowed; only a different
    // second work is refused, with 55000.
    if (work && pending_ && pending_ != work)
        throw DbError(QStringLiteral("На соединении уже выполняется другой запрос"), QStringLiteral("55000"));
    pending_ = work;
}

void Connection::finishPending() const {
    // Cleared before finish() runs, so the connection is already free while the work drains its
    // result.
    if (pending_) std::exchange(pending_, nullptr)->finish();
}

void Connection::execute(const QString& sql) {
    if (!conn_) throwConnectionError();
    finishPending();
    // A null result, which PQexec gives when out of memory, has a fatal status and falls through
    // to the error path.
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        PQclear(r);
        return;
    }
    const QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
    const QString state = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    PQclear(r);
    throw DbError(message.trimmed(), state);
}

void Connection::throwConnectionError(const QString& context) const {
    QString message = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QString();
    if (message.isEmpty()) message = QStringLiteral("Нет соединения с базой данных");
    // A context is prepended on its own line above libpq's message.
    if (!context.isEmpty()) message = context + u'\n' + message;
    throw DbError(message, QStringLiteral("08003"));
}

}  // namespace db
