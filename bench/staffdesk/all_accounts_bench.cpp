// The page "Все счета" of the staff workstation over every account of the demo (the city's
// 200,000 generated pupils and the schools'): the workstation loaded from its plug-in as the
// staff login, a click on the page's tab until the grid's first screen is painted, against a
// bare libpq loop reading every cell of the page's statement.
// Usage: bench_all_accounts "<conninfo of school_001>" "<conninfo of dorv>"

#include <libpq-fe.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "bench_connection.h"
#include "bench_support.h"
#include "bench_window.h"
#include "db/background_read.h"
#include "db/query.h"
#include "statements.h"

int main(int argc, char** argv) {
    const auto app = bench::windowApplication(argc, argv);
    PGconn* raw = bench::connectOrExit(argv[2]);
    const auto conn = bench::signIn(argv[2]);
    QWidget* window = bench::openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("page_analyst"));
    auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("grid_all_accounts"));
    auto* list = window->findChild<db::Query*>(QStringLiteral("z_all_accounts"));
    const QByteArray sql = api::statementEntry(QStringLiteral("staffdesk"), QStringLiteral("get_all_accounts")).text.toUtf8();
    const int allAccounts = 5;

    auto* reader = window->findChild<db::BackgroundRead*>(QStringLiteral("read_all_accounts"));

    bench::readEveryCell(raw, sql.constData());  // warm the server's caches
    const double bare = bench::medianMs(5, [&] { bench::readEveryCell(raw, sql.constData()); });
    // The list is read in the background: a visit ends when its rows are painted. The first
    // visit reads the rows; later ones only the accounts' stamp, nothing having changed.
    const auto visit = [&] {
        pages->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(allAccounts).center());
        QTest::qWaitFor([&] { return !reader->busy(); }, 60000);
        grid->viewport()->repaint();  // the first screen of rows painted
    };
    const double page = bench::medianMs(1, visit);
    const double again = bench::medianMs(5, visit);
    bench::report("all_accounts_rows", list->recordCount(), "rows");
    bench::report("all_accounts_libpq", bare, "ms");
    bench::report("all_accounts_click_to_first_screen", page, "ms");
    bench::report("all_accounts_unchanged_visit", again, "ms");
    bench::report("all_accounts_ratio_vs_libpq", page / bare, "x");
    delete window;
    PQfinish(raw);
    return 0;
}
