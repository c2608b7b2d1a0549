// 1,000 transfers between pupils' accounts posted one after another by the staff, each as
// the workstation posts a new document: the document written, then one transaction of the
// status check, undo, update and send. The time per posted transfer, next to its
// reference measured in the same run: a payment registered by the staff (one function, one
// ledger entry), which also funds the source accounts; then the reconciliation check,
// which must find nothing.
//   bench_transfers <school conninfo> <staff conninfo>

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_connection.h"
#include "bench_support.h"

namespace {

constexpr int kTransfers = 1000;
constexpr int kSources = 100;

std::vector<std::string> pupils(PGconn* conn, int count) {
    // the pupils of the demo school, those with the most money first (meals of the history
    // may have taken some into debt)
    return bench::firstColumn(conn, "select a.account_id from school_001.human_available a "
                                    "left join public.calc_current_debt c on c.account_id = a.account_id where a.attr = 0 "
                                    "order by coalesce(c.debt, 0) desc, a.account_id limit " + std::to_string(count));
}

}  // namespace

int main(int argc, char** argv) {
    PGconn* staff = bench::connectStaffOrExit(argc, argv);
    const std::vector<std::string> ids = pupils(staff, kSources * 2);
    if (int(ids.size()) < kSources * 2) {
        std::fprintf(stderr, "not enough pupils with a balance\n");
        return 1;
    }
    const std::string stamp = bench::firstValue(staff, "select to_char(clock_timestamp(), 'YYYYMMDDHH24MISSUS')");

    // the reference: payments registered one after another (they fund the sources)
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTransfers; ++i)
        bench::firstValue(staff, "select dorv.doc_reg_payment_new(current_date::timestamp, 1, $1::integer, $2, '100')",
            {ids[i % kSources], "BENCH-TR-" + stamp + "-" + std::to_string(i)});
    const double payment = bench::secondsSince(t0) * 1000 / kTransfers;

    // the transfers: written, then posted as one user action
    double writing = 0, posting = 0;
    for (int i = 0; i < kTransfers; ++i) {
        const std::string from = ids[i % kSources], to = ids[kSources + i % kSources];
        t0 = std::chrono::steady_clock::now();
        const std::string doc = bench::firstValue(
            staff, "select dorv.doc_insert_account_transfer(current_date::timestamp, $1::integer, $2::integer, 'Бенчмарк', 1, "
            "'', '', null, '', '50.00', '')", {from, to});
        writing += bench::secondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        bench::firstValue(staff, "begin");
        bench::firstValue(staff, "select dorv.doc_lock_status(62, $1::integer, 0)", {doc});
        bench::firstValue(staff, "select dorv.doc_undo_account_transfer($1::integer)", {doc});
        bench::firstValue(staff,
            "select dorv.doc_update_account_transfer(current_date::timestamp, $1::integer, $2::integer, $3::integer, "
            "'Бенчмарк', 1, '', '', null, '', '50.00', '')", {doc, from, to});
        bench::firstValue(staff, "select dorv.doc_send_account_transfer($1::integer)", {doc});
        bench::firstValue(staff, "commit");
        posting += bench::secondsSince(t0);
    }
    const double perPosting = posting * 1000 / kTransfers;
    bench::report("transfer_write", writing * 1000 / kTransfers, "ms/document");
    bench::report("transfer_post", perPosting, "ms/document");
    bench::report("transfer_reference_payment", payment, "ms/payment");
    std::printf("transfer_post_ratio_vs_payment: %.3f x (reference 5: five statements in one transaction against one)\n",
                perPosting / payment);
    bench::reportBooksProblems(staff, "transfer");
    PQfinish(staff);
    return 0;
}
