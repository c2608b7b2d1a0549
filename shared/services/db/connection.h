#pragma once
// The one database connection of a process (libpq). Every statement commits by itself.

#include <QString>
#include <memory>

#include "api_export.h"

struct pg_conn;
typedef struct pg_conn PGconn;

namespace db {

struct ConnectionProfile {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString sslmode = QStringLiteral("verify-full");
    QString channelBinding = QStringLiteral("require");  // the password exchange bound to the TLS channel
    QString sslcert;      // client certificate file
    QString sslkey;       // its private key
    QString sslrootcert;  // CA to check the server against
    int connectTimeoutSeconds = 10;
};

class API_EXPORT Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection (closing an open one first). Throws DbError when refused.
    void open(const ConnectionProfile& profile);
    void close();
    bool isOpen() const;

    // The user name the server knows the session by.
    QString user() const;
    QString database() const;
    QString host() const;
    const ConnectionProfile& profile() const { return profile_; }

    // Runs a statement without parameters (session set-up, tests). Throws DbError.
    void execute(const QString& sql);

    // The libpq connection, idle: a statement sent without waiting (db::BackgroundRead) is
    // finished first, so whatever is sent next never meets one still under way.
    PGconn* handle() const;

    // A statement sent without waiting for its result. The connection holds at most one;
    // handle() and execute() call finish() (wait for the result, hand it over later), close()
    // calls abandon() (the connection goes away: touch it no more).
    class Pending {
    public:
        virtual void finish() = 0;
        virtual void abandon() = 0;
    protected:
        ~Pending() = default;
    };
    // Registers the statement under way (nullptr once it is through); a second one is refused.
    void setPending(Pending* work);
    Pending* pending() const { return pending_; }

    // Inside a transaction the session opened itself, a failed statement of a Query undoes
    // only itself (a savepoint around each one, as psql's ON_ERROR_ROLLBACK), so the
    // transaction goes on. For sessions run inside one transaction that is rolled back at
    // the end (tests); off by default.
    void setStatementRollback(bool on) { statementRollback_ = on; }
    bool statementRollback() const { return statementRollback_; }

    // Throws a DbError built from the connection's last error (connection-level failure).
    [[noreturn]] void throwConnectionError(const QString& context = {}) const;

private:
    PGconn* conn_ = nullptr;
    ConnectionProfile profile_;
    bool statementRollback_ = false;
    mutable Pending* pending_ = nullptr;
    void finishPending() const;
};

}  // namespace db
