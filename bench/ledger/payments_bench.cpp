// Payments for different pupils registered by the staff through dorv.doc_reg_payment_new,
// each its own transaction, from one session and from four at once: the throughput of
// each and their ratio (ledger writes for different accounts must not wait for each
// other), then the reconciliation check, which must find nothing.
//   bench_payments <school conninfo> <staff conninfo>

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_connection.h"
#include "bench_support.h"

namespace {

constexpr int kPayments = 1600;

std::vector<std::string> pupils(PGconn* conn, int count) {
    return bench::firstColumn(conn, "select account_id from public.calc_current_debt where edu_org = 'school_001' "
                                    "order by account_id limit " + std::to_string(count));
}

// Registers the payments of ids[from, to) one transaction each; false on the first failure.
bool registerPayments(const char* conninfo, const std::vector<std::string>& ids, size_t from, size_t to,
                      const std::string& run) {
    PGconn* conn = bench::connectOrExit(conninfo);
    bool ok = true;
    for (size_t i = from; i < to && ok; ++i) {
        const std::string transaction = "BENCH-" + run + "-" + std::to_string(i);
        const char* values[] = {"today", "1", ids[i].c_str(), transaction.c_str(), "10,50"};
        PGresult* r = PQexecParams(conn,
                                   "select dorv.doc_reg_payment_new($1::date, $2::integer, $3::integer, $4, $5)",
                                   5, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "payment %s: %s", ids[i].c_str(), PQerrorMessage(conn));
            ok = false;
        }
        PQclear(r);
    }
    PQfinish(conn);
    return ok;
}

double paymentsPerSecond(const char* conninfo, const std::vector<std::string>& ids, int sessions,
                         const std::string& run) {
    std::atomic<bool> ok{true};
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int s = 0; s < sessions; ++s) {
        const size_t from = ids.size() * s / sessions, to = ids.size() * (s + 1) / sessions;
        threads.emplace_back([&, from, to] {
            if (!registerPayments(conninfo, ids, from, to, run)) ok = false;
        });
    }
    for (auto& t : threads) t.join();
    const double seconds = bench::secondsSince(t0);
    if (!ok) std::exit(1);
    return ids.size() / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    PGconn* staff = bench::connectStaffOrExit(argc, argv);
    const std::vector<std::string> ids = pupils(staff, kPayments);
    const std::string stamp = bench::firstValue(staff, "select to_char(clock_timestamp(), 'YYYYMMDDHH24MISSUS')");
    paymentsPerSecond(argv[2], std::vector<std::string>(ids.begin(), ids.begin() + 100), 1, stamp + "-warm");
    const double one = paymentsPerSecond(argv[2], ids, 1, stamp + "-1");
    const double four = paymentsPerSecond(argv[2], ids, 4, stamp + "-4");
    bench::report("payments_1_session", one, "payments/s");
    bench::report("payments_4_sessions", four, "payments/s");
    std::printf("payments_ratio_4_sessions_vs_1: %.3f x (reference 1.5, two cores)\n", four / one);
    bench::reportBooksProblems(staff, "payments");
    PQfinish(staff);
    return 0;
}
