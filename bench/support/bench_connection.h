#pragma once
// Connections of the benchmark programs: scripts/bench passes libpq connection strings
// (TLS, the login's certificate): the school's first, the staff's (dorv) second.

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "db/connection.h"

namespace bench {

// The data layer's profile for the same connection string.
db::ConnectionProfile profileFromConninfo(const char* conninfo);

// A bare libpq connection in UTF-8; prints the usage or the error and exits when it fails.
PGconn* connectOrExit(int argc, char** argv, const char* usage = "<conninfo>");
PGconn* connectOrExit(const char* conninfo);

// The check of the programs given the school's connection string first and the staff's
// second: prints the usage and exits when they are not both given.
void requireSchoolAndStaff(int argc, char** argv);
// After that check, a bare connection as the staff.
PGconn* connectStaffOrExit(int argc, char** argv);

// The reference of the list benchmarks: a statement run with a bare libpq call and every cell
// of its result read; the bytes read.
long long readEveryCell(PGconn* conn, const char* sql);

// The first value of a statement's first row ("" without rows), its parameters as text;
// prints the statement and the error and exits when the server refuses it.
std::string firstValue(PGconn* conn, const std::string& sql, const std::vector<std::string>& params = {});
// The first column of every row of a statement.
std::vector<std::string> firstColumn(PGconn* conn, const std::string& sql);
// The "<prefix>_books_problems" line: the rows of the reconciliation check, which must be none.
void reportBooksProblems(PGconn* conn, const std::string& prefix);

}  // namespace bench
