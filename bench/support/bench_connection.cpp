/*
 * Turns the libpq connection strings the benchmark programs get into bare libpq connections or
 * data-layer profiles, and runs the small statements they time or check. The argument checks come
 * before connecting: connectStaffOrExit first requires both strings, then connects with the
 * second, the staff's. A failure prints the usage or the server's message and exits, with status 2
 * for missing arguments and 1 for a refused connection or statement, so the connecting helpers
 * return only open connections.
 */
#include "bench_connection.h"

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"

namespace bench {

// Every keyword libpq knows is visited, whether set or not. An unset one is stored as "" (port as
// 0), and keywords outside the ten listed are dropped. A string libpq cannot parse gives a null
// option list, so the profile comes back untouched.
db::ConnectionProfile profileFromConninfo(const char* conninfo) {
    db::ConnectionProfile p;
    PQconninfoOption* options = PQconninfoParse(conninfo, nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        const QString v = QString::fromUtf8(o->val ? o->val : "");
        const QByteArray k(o->keyword);
        if (k == "host") p.host = v;
        else if (k == "port") p.port = v.toInt();
        else if (k == "dbname") p.database = v;
        else if (k == "user") p.user = v;
        else if (k == "password") p.password = v;
        else if (k == "sslmode") p.sslmode = v;
        else if (k == "sslcert") p.sslcert = v;
        else if (k == "sslkey") p.sslkey = v;
        else if (k == "sslrootcert") p.sslrootcert = v;
        else if (k == "channel_binding") p.channelBinding = v;
    }
    PQconninfoFree(options);
    return p;
}

// The string is argv[1]. With argc below 2, the default prints "usage: <program> <conninfo>" and
// the program exits with 2.
PGconn* connectOrExit(int argc, char** argv, const char* usage) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
        std::exit(2);
    }
    return connectOrExit(argv[1]);
}

PGconn* connectOrExit(const char* conninfo) {
    PGconn* conn = PQconnectdb(conninfo);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(conn));
        std::exit(1);
    }
    // Results are read as UTF-8 by the callers, so the client encoding is set whatever the string
    // or the server's default says.
    PQsetClientEncoding(conn, "UTF8");
    return conn;
}

void requireSchoolAndStaff(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <conninfo of school_001> <conninfo of dorv>\n", argv[0]);
        std::exit(2);
    }
}

PGconn* connectStaffOrExit(int argc, char** argv) {
    requireSchoolAndStaff(argc, argv);
    return connectOrExit(argv[2]);
}

// Counts bytes, not rows: each cell adds its length plus one when its first byte is not zero. A
// NULL or empty cell adds 0 and "abc" adds 4. A failed statement has no rows, so it returns 0
// without a message.
long long readEveryCell(PGconn* conn, const char* sql) {
    PGresult* r = PQexec(conn, sql);
    long long bytes = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int c = 0; c < cols; ++c) bytes += PQgetlength(r, i, c) + (PQgetvalue(r, i, c)[0] != 0);
    PQclear(r);
    return bytes;
}

// Parameters are sent as text and the server infers their types. A command, a statement with no
// rows, or a NULL first value all give "", since libpq reads NULL as an empty string.
std::string firstValue(PGconn* conn, const std::string& sql, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const auto& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", sql.c_str(), PQerrorMessage(conn));
        std::exit(1);
    }
    std::string v = (status == PGRES_TUPLES_OK && PQntuples(r)) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// No status check: a refused statement gives an empty vector.
std::vector<std::string> firstColumn(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    std::vector<std::string> values;
    for (int i = 0; i < PQntuples(r); ++i) values.emplace_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return values;
}

// count(*) always yields one row, so std::stod gets a number; a refused check exits inside
// firstValue.
void reportBooksProblems(PGconn* conn, const std::string& prefix) {
    report(prefix + "_books_problems", std::stod(firstValue(conn, "select count(*) from admin.check_books()")),
           "rows (expected 0)");
}

}  // namespace bench
