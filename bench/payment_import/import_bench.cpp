// The import of a payment file of 10,000 rows as the staff workstation does it: the workbook
// read (active sheet, used range), its rows sent to the server's validation pass
// (dorv.check_payment_import) and import pass (dorv.doc_reg_payment) as the staff login, each
// run rolled back. Next to it the server's checks of the rows (the validation pass alone)
// against one bare set-based check of the same rows (their agents and accounts joined to the
// references), and the checks the old import made, two look-ups per row.
//   bench_payment_import CONNINFO_SCHOOL CONNINFO_DORV

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_connection.h"
#include "bench_support.h"
#include "ooxml/sheet_reader.h"
#include "ooxml/workbook.h"
#include "payment_file.h"

namespace {

constexpr int kRows = 10000;

PGresult* run(PGconn* conn, const char* sql, int n = 0, const char* const* values = nullptr) {
    PGresult* r = PQexecParams(conn, sql, n, nullptr, values, nullptr, nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(conn));
        std::exit(1);
    }
    return r;
}

void exec(PGconn* conn, const char* sql, int n = 0, const char* const* values = nullptr) { PQclear(run(conn, sql, n, values)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CONNINFO_SCHOOL CONNINFO_DORV\n", argv[0]);
        return 2;
    }
    PGconn* conn = bench::connectOrExit(argv[2]);

    // a file of 10,000 payments of the last two months through agents 1-3 to the demo school's pupils
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("payments.xlsx")).toStdString();
    {
        auto book = ooxml::Workbook::create("Лист1");
        const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        for (int r = 1; r <= kRows; ++r) {
            book.setCell({"Лист1", {r, 1}}, ooxml::Date{today - std::chrono::days{1 + r % 60}});
            book.setCell({"Лист1", {r, 2}}, double(1 + r % 3));
            book.setCell({"Лист1", {r, 3}}, double(100001001 + r % 1400));
            book.setCell({"Лист1", {r, 4}}, 100.0 + (r % 900) + 0.5);
        }
        book.save(path);
    }

    QString rows;
    const double total = bench::medianMs(3, [&] {
        exec(conn, "begin");
        rows = staffdesk::paymentRowsJson(ooxml::readSheet(path));
        const QByteArray json = rows.toUtf8();
        const char* check[] = {json.constData()};
        PGresult* r = run(conn, "select x_row, x_message from dorv.check_payment_import($1)", 1, check);
        if (PQntuples(r) != 0) {
            std::fprintf(stderr, "the file was refused: %s\n", PQgetvalue(r, 0, 1));
            std::exit(1);
        }
        PQclear(r);
        const char* import[] = {"payments.xlsx", json.constData()};
        exec(conn, "select * from dorv.doc_reg_payment($1, $2)", 2, import);
        exec(conn, "rollback");
    });
    bench::report("payment_import_10000_rows", total, "ms");

    const QByteArray json = rows.toUtf8();
    const char* values[] = {json.constData()};
    const double checks = bench::medianMs(5, [&] {
        exec(conn, "select x_row, x_message from dorv.check_payment_import($1)", 1, values);
    });
    const double bare = bench::medianMs(5, [&] {
        exec(conn,
             "select count(*) from json_to_recordset($1::json) r(n integer, d text, t text, a text, s text) "
             "left join dorv.ref_pay_terminal t on t.pay_terminal_id = r.t::integer "
             "left join public.human h on h.account_id = r.a::integer "
             "where t.pay_terminal_id is null or h.account_id is null or r.d::date > current_date or r.s::numeric <= 0",
             1, values);
    });
    bench::report("payment_import_checks_10000_rows", checks, "ms");
    bench::report("payment_import_bare_check_10000_rows", bare, "ms");

    // the old validation pass: an agent and an account look-up per row, 20,000 round trips
    const auto sheet = ooxml::readSheet(path);
    const double perRow = bench::medianMs(1, [&] {
        for (int r = 1; r <= sheet.rowCount; ++r) {
            const std::string agent = std::to_string(static_cast<long long>(sheet.at(r, 2).number));
            const std::string account = std::to_string(static_cast<long long>(sheet.at(r, 3).number));
            const char* a[] = {agent.c_str()};
            const char* b[] = {account.c_str()};
            exec(conn, "select pay_terminal_id from dorv.ref_pay_terminal where pay_terminal_id = $1::integer", 1, a);
            exec(conn, "select account_id from public.human where account_id = $1::integer", 1, b);
        }
    });
    bench::report("payment_import_row_by_row_lookups_10000_rows", perRow, "ms");
    bench::report("payment_import_checks_ratio_to_bare_check", checks / bare, "ratio");
    bench::report("payment_import_row_by_row_ratio_to_checks", perRow / checks, "ratio");
    PQfinish(conn);
    return 0;
}
