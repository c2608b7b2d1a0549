/*
 * Times the export of a live 65,500 × 10 query to xlsx through the report layer's
 * xlTransmitDataset, next to libxlsxwriter writing the same cells. runLiveExport sets up its own
 * offscreen QApplication, a temporary program folder holding the template, and a recording desktop
 * service. It then measures peak memory, times the query fetch, and alternates the two writers
 * over the one open query, keeping each writer's best time. Results are printed to stdout, ending
 * with their ratio.
 */
#include "live_export.h"

#include <libpq-fe.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_connection.h"
#include "bench_support.h"
#include "db/connection.h"
#include "desktop.h"
#include "recording_desktop.h"
#include "db/query.h"
#include "reports/dataset_block.h"
#include "reports/dm_api_reports.h"
#include "session.h"

namespace {

// Must match the generate_series bound in kStatement; the fetch is checked against it, with 10
// fields.
constexpr int kRows = 65500;

const char* kStatement =
    "select 'school_001'::text as edu_org, (g % 11) + 1 as paralel, ((g % 11) + 1) || 'А' as class,"
    " 100000000 + g as account_id, 'Фамилия' || g as last_name, 'Имя' || (g % 100) as first_name,"
    " case when g % 7 = 0 then null else 'Оплата питания' end as note,"
    " date '2024-01-01' + (g % 365) as last_date, timestamp '2024-01-01 08:00' + g * interval '1 minute' as paid_at,"
    " cast(g * 1.37 - 5000 as numeric(12,2)) as debt"
    " from generate_series(1, 65500) g order by g";

// The same cells, written by libxlsxwriter in constant-memory mode.
void exportWithLibxlsxwriter(const db::Query& query, const std::string& target) {
    // Zeroed first so that constant_memory is the only option set; in this mode libxlsxwriter
    // flushes row by row, and the loop below writes rows in ascending order to suit it.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(target.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Data");
    lxw_format* date = workbook_add_format(workbook);
    // Built-in format 14 is Excel's short date, so date serials show as dates.
    format_set_num_format_index(date, 14);
    // Kinds are worked out once per column, then reused for every cell of that column.
    const auto kinds = api::cellKinds(query);
    for (int r = 0; r < query.recordCount(); ++r)
        for (int c = 0; c < query.fieldCount(); ++c) {
            const ooxml::CellValue v = api::cellValue(query, r, c, kinds[size_t(c)]);
            // Data starts at zero-based row 6, leaving rows 0–5 empty; record 0 lands on row 6.
            const auto row = lxw_row_t(6 + r);
            const auto col = lxw_col_t(c);
            // A value of any other kind, such as a null, writes nothing and leaves the cell blank.
            if (const auto* s = std::get_if<std::string>(&v)) worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
            else if (const auto* d = std::get_if<double>(&v)) worksheet_write_number(sheet, row, col, *d, nullptr);
            else if (const auto* i = std::get_if<std::int64_t>(&v)) worksheet_write_number(sheet, row, col, double(*i), nullptr);
            else if (const auto* day = std::get_if<ooxml::Date>(&v))
                worksheet_write_number(sheet, row, col, ooxml::excelSerial(*day), date);
        }
    // Any error on close ends the whole run with exit code 1.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        std::fprintf(stderr, "libxlsxwriter failed\n");
        std::exit(1);
    }
}

}  // namespace

void runLiveExport(const char* conninfo) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_ooxml_export";
    char* argv[] = {name, nullptr};
    // argc and argv are locals that outlive app, since QApplication keeps references to them.
    QApplication app(argc, argv);
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("XLT"));
    QFile::copy(QStringLiteral(DORV_PROGRAM_DIR "/XLT/dorvpupildebt.xlsx"), program.path() + QStringLiteral("/XLT/dorvpupildebt.xlsx"));
    api::setProgramDir(program.path());
    auto desktop = std::make_shared<api::RecordingDesktop>();
    api::setDesktopService(desktop);
    const db::ConnectionProfile profile = bench::profileFromConninfo(conninfo);

    // Peak memory first, in a child with a connection of its own: open the query, export, save.
    const double peak = bench::peakMemoryMb([&] {
        db::Connection own;
        own.open(profile);
        api::setConnection(&own);
        db::Query q(&own);
        q.setSql(QString::fromUtf8(kStatement));
        q.open();
        api::Tapi_dm_reports::xlTransmitDataset(&q, QStringLiteral("dorvpupildebt.xlt"));
    });

    db::Connection connection;
    connection.open(profile);
    api::setConnection(&connection);
    db::Query query(&connection);
    query.setSql(QString::fromUtf8(kStatement));
    // Closing before each open makes all three runs fetch again; the first open happens here.
    const double fetch = bench::medianMs(3, [&] { query.close(); query.open(); });
    if (query.recordCount() != kRows || query.fieldCount() != 10) {
        std::fprintf(stderr, "live query gave %d x %d\n", query.recordCount(), query.fieldCount());
        std::exit(1);
    }
    // Overwritten on every round inside the temporary folder.
    const std::string theirs = (program.path() + QStringLiteral("/libxlsxwriter.xlsx")).toStdString();
    // Alternate the two writers over the same open query; keep each one's best time.
    double best = 1e300, theirBest = 1e300;
    for (int round = 0; round < 3; ++round) {
        best = std::min(best, bench::medianMs(1, [&] {
            const QString saved = api::Tapi_dm_reports::xlTransmitDataset(&query, QStringLiteral("dorvpupildebt.xlt"));
            // Removing the saved file keeps rounds from piling up output.
            QFile::remove(saved);
        }));
        theirBest = std::min(theirBest, bench::medianMs(1, [&] { exportWithLibxlsxwriter(query, theirs); }));
    }
    // Cleared while connection still exists, before it is destroyed at the end of the function.
    api::setConnection(nullptr);
    std::printf("xlsx_export_live_query_fetch_65500x10: %.0f ms\n", fetch);
    std::printf("xlsx_export_live_65500x10: %.0f ms\n", best);
    std::printf("xlsx_export_live_libxlsxwriter_65500x10: %.0f ms\n", theirBest);
    std::printf("xlsx_export_live_peak_memory: %.1f MB\n", peak);
    // Above 1 means the report layer is slower; for example, 1200 ms against 1000 ms prints 1.20.
    std::printf("xlsx_export_live_ratio_vs_libxlsxwriter: %.2f x (reference 1.2)\n", best / theirBest);
}
