// The staff's day journal ("Журнал ведомостей ОУ" of the workstation) and the pay-list view:
//  - the month matrix of 150 schools of two buildings (made by schools_make.sql in the bench
//    cluster, dropped by schools_drop.sql at the end): "Обновить" clicked until the matrix
//    is filled and painted, next to the matrix statement alone (dorv.get_statistic_matrix,
//    every cell read with a bare libpq call);
//  - the menu matrix of the page "Меню" over the same schools and their menus of the month:
//    "Обновить" clicked until the matrix is filled and painted, next to the menu cells'
//    statement alone (dorv.get_statistic_matrix_menu);
//  - the demo school's latest posted pay list of its school building (about 1,500 pupils)
//    opened read-only by the staff (a double click on its day in the matrix until the page
//    "Ведомость ОУ" shows it), next to the school's own opening of the same day in its meal
//    accounting window (the date chosen until the list shows). Each opening follows one of
//    the day before, so each run reads the list again.
// scripts/bench passes the cluster folder in DORV_BENCH_CLUSTER.
// Usage: bench_day_journal "<conninfo of school_001>" "<conninfo of dorv>"

#include <libpq-fe.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "bench_connection.h"
#include "bench_support.h"
#include "bench_window.h"
#include "today.h"
#include "widgets/db_lookup_combo.h"

namespace {

constexpr int kRuns = 9;
const QDate kMonth(2030, 3, 1);  // the month of the generated schools' pay lists

// Runs a file of this folder in the cluster owner's session.
void ownerSql(const char* file) {
    const QByteArray cluster = qgetenv("DORV_BENCH_CLUSTER");
    if (cluster.isEmpty()) {
        std::fprintf(stderr, "DORV_BENCH_CLUSTER is not set (run through scripts/bench)\n");
        std::exit(1);
    }
    QProcess sql;
    sql.setStandardInputFile(QStringLiteral(DORV_BENCH_DIR "/") + QString::fromLatin1(file));
    sql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sql.start(QStringLiteral(DORV_SOURCE_DIR "/scripts/pgcluster"), {QStringLiteral("sql"), QString::fromLocal8Bit(cluster)});
    if (!sql.waitForFinished(600000) || sql.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", file);
        std::exit(1);
    }
}

template <class T>
T* find(QWidget* window, const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (!widget) {
        std::fprintf(stderr, "no %s in the window\n", name);
        std::exit(1);
    }
    return widget;
}

void doubleClick(QAbstractItemView* view, const QModelIndex& cell) {
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

int rowOf(QTableWidget* matrix, const QString& label) {
    for (int r = 1; r < matrix->rowCount(); ++r)
        if (matrix->item(r, 0) && matrix->item(r, 0)->text() == label) return r;
    std::fprintf(stderr, "no row %s in the matrix\n", qPrintable(label));
    std::exit(1);
}

void showMonth(QWidget* window, const QDate& month) {
    find<api::DbLookupCombo>(window, "db_months")->setKeyValue(month.month());
    find<QLineEdit>(window, "ed_year")->setText(QString::number(month.year()));
    QTest::mouseClick(find<QPushButton>(window, "btn_refresh_matrix"), Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = bench::windowApplication(argc, argv);
    ownerSql("schools_make.sql");
    PGconn* raw = bench::connectOrExit(argv[2]);

    // ---------------------------------------------------------------- the month matrix
    {
        const auto staff = bench::signIn(argv[2]);
        QWidget* window = bench::openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        auto* matrix = find<QTableWidget>(window, "string_schools");
        const std::string statement =
            "select * from dorv.get_statistic_matrix(" + std::to_string(kMonth.month()) + "," + std::to_string(kMonth.year()) + ")";
        showMonth(window, kMonth);  // warms the caches
        bench::readEveryCell(raw, statement.c_str());
        const double alone = bench::medianMs(kRuns, [&] { bench::readEveryCell(raw, statement.c_str()); });
        const double reload = bench::medianMs(kRuns, [&] {
            showMonth(window, kMonth);
            matrix->viewport()->repaint();
        });
        bench::report("day_journal_buildings", matrix->rowCount() - 1, "rows");
        bench::report("day_journal_statement", alone, "ms");
        bench::report("day_journal_refresh_to_filled_matrix", reload, "ms");
        std::printf("day_journal_refresh_ratio_vs_statement: %.3f x (target 1.5)\n", reload / alone);
        std::fflush(stdout);

        auto* pages = find<QTabWidget>(window, "page_analyst");
        pages->setCurrentWidget(find<QWidget>(window, "tab_menu"));
        auto* menus = find<QTableWidget>(window, "string_schools_menu");
        const auto showMenus = [&] {
            find<api::DbLookupCombo>(window, "db_menu_months")->setKeyValue(kMonth.month());
            find<QLineEdit>(window, "ed_menu_year")->setText(QString::number(kMonth.year()));
            QTest::mouseClick(find<QPushButton>(window, "btn_refresh_menu"), Qt::LeftButton);
            menus->viewport()->repaint();
        };
        const std::string menuStatement =
            "select * from dorv.get_statistic_matrix_menu(" + std::to_string(kMonth.month()) + ",'" + std::to_string(kMonth.year()) + "')";
        showMenus();  // warms the caches
        bench::readEveryCell(raw, menuStatement.c_str());
        const double menuAlone = bench::medianMs(kRuns, [&] { bench::readEveryCell(raw, menuStatement.c_str()); });
        const double menuReload = bench::medianMs(kRuns, showMenus);
        bench::report("menu_matrix_buildings", menus->rowCount() - 1, "rows");
        bench::report("menu_matrix_statement", menuAlone, "ms");
        bench::report("menu_matrix_refresh_to_filled_matrix", menuReload, "ms");
        std::printf("menu_matrix_refresh_ratio_vs_statement: %.3f x\n", menuReload / menuAlone);
        std::fflush(stdout);
        delete window;
    }
    ownerSql("schools_drop.sql");

    // ---------------------------------------------------------------- another school's pay list
    // the latest posted day with a posted day before it in the same month
    const std::string pair = bench::firstValue(raw,
        "select to_char(d, 'YYYY-MM-DD') || ' ' || to_char(prev, 'YYYY-MM-DD') from "
        "(select p.entry_date as d, lag(p.entry_date) over (order by p.entry_date) as prev "
        " from school_001.pay_list p where p.corpus = 1 and p.status = 4) x "
        "where date_trunc('month', d) = date_trunc('month', prev) order by d desc limit 1");
    if (pair.empty()) {
        std::fprintf(stderr, "no posted pay lists of building 1: load the demo history (pgcluster --demo)\n");
        return 1;
    }
    const std::vector<std::string> days = {pair.substr(0, 10), pair.substr(11, 10)};
    const QDate day = QDate::fromString(QString::fromStdString(days[0]), Qt::ISODate);
    const QDate before = QDate::fromString(QString::fromStdString(days[1]), Qt::ISODate);
    bench::report("pay_list_lines", std::stod(bench::firstValue(raw,
        "select count(*) from school_001.pay_list_sp s join school_001.pay_list p using (doc_no) "
        "where p.corpus = 1 and p.entry_date = '" + days[0] + "'")), "lines");
    api::setToday(day);

    double staffView = 0;
    {
        const auto staff = bench::signIn(argv[2]);
        QWidget* window = bench::openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        auto* pages = find<QTabWidget>(window, "page_analyst");
        auto* matrix = find<QTableWidget>(window, "string_schools");
        auto* grid = find<QAbstractItemView>(window, "Grid_analyst_p_list");
        const auto open = [&](const QDate& d) {
            pages->setCurrentIndex(0);
            doubleClick(matrix, matrix->model()->index(rowOf(matrix, QStringLiteral("001-1")), d.day()));
            grid->viewport()->repaint();
        };
        showMonth(window, before);
        open(day);  // warms the caches
        staffView = bench::medianMs(kRuns, [&] { open(before); }, [&] { open(day); });
        if (!bench::messages().shown().isEmpty())
            std::fprintf(stderr, "the workstation said: %s\n", qPrintable(bench::messages().lastText()));
        delete window;
    }
    double schoolOpening = 0;
    {
        const auto school = bench::signIn(argv[1]);
        QWidget* window = bench::openWindow(QStringLiteral("mealbook"), QStringLiteral("tfrm_mealbook"));
        auto* calendar = find<QDateEdit>(window, "food_calendar");
        auto* grid = find<QAbstractItemView>(window, "grid_pay_list");
        const auto open = [&](const QDate& d) {
            calendar->setDate(d);
            QTest::keyClick(calendar, Qt::Key_Return);
            grid->viewport()->repaint();
        };
        open(day);  // warms the caches
        schoolOpening = bench::medianMs(kRuns, [&] { open(before); }, [&] { open(day); });
        delete window;
    }
    bench::report("pay_list_view_staff_read_only", staffView, "ms");
    bench::report("pay_list_school_own_opening", schoolOpening, "ms");
    std::printf("pay_list_view_staff_ratio_vs_school_opening: %.3f x\n", staffView / schoolOpening);
    PQfinish(raw);
    return 0;
}
