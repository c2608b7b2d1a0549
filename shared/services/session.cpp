/*
 * Keeps the process-wide session state: the current connection, the program folder and the window
 * title. Each is a plain global that its setter writes and its getters read.
 */
#include "session.h"

#include <QCoreApplication>

#include "db/connection.h"
#include "db/db_error.h"

namespace api {

namespace {
// Not owned here: setConnection only stores the pointer, and nullptr means there is no connection.
db::Connection* g_connection = nullptr;
QString g_programDir;
QString g_title = QStringLiteral("АРМ \"Тавлина\"");
}  // namespace

db::Connection& connection() {
    // Callers that need a database get a DbError instead of a null dereference; connectionOrNull
    // serves the callers that can go without one.
    if (!g_connection)
        throw db::DbError(QStringLiteral("Нет соединения с базой данных"), QStringLiteral("08003"));
    return *g_connection;
}

db::Connection* connectionOrNull() { return g_connection; }
void setConnection(db::Connection* connection) { g_connection = connection; }

QString userName() { return g_connection ? g_connection->user() : QString(); }

bool isServiceAccount(const QString& user) {
    // Exact, case-sensitive comparison against three fixed login names.
    return user == QLatin1String("dorv") || user == QLatin1String("dorv_technolog") ||
           user == QLatin1String("admin");
}

QString programDir() {
    if (!g_programDir.isEmpty()) return g_programDir;
    // An explicit setProgramDir wins. Without a QCoreApplication instance the current directory
    // "." is returned.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(".");
}

void setProgramDir(const QString& dir) { g_programDir = dir; }

QString applicationTitle() { return g_title; }
void setApplicationTitle(const QString& title) { g_title = title; }

QString programVersion() { return QStringLiteral(DORV_PROGRAM_VERSION); }

}  // namespace api
