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
#include "db/connection.h"
#include "db/query.h"
#include "desktop.h"
#include "module_launcher.h"
#include "recording_desktop.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "statements.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <conninfo of school_001> <conninfo of dorv>\n", argv[0]);
        return 2;
    }
    PGconn* raw = bench::connectOrExit(argv[2]);
    db::Connection conn;
    conn.open(bench::profileFromConninfo(argv[2]));
    api::setConnection(&conn);
    api::setMessageService(std::make_shared<api::ScriptedMessages>());
    api::setDesktopService(std::make_shared<api::RecordingDesktop>());
    api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR));

    api::load_module(api::packagePath(QStringLiteral("pkg_staffdesk")));
    QWidget* window = api::createByClassName(QStringLiteral("Tfrm_analyst"));
    window->resize(1280, 900);
    window->show();
    QTest::qWait(20);
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("page_analyst"));
    auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("grid_all_accounts"));
    auto* list = window->findChild<db::Query*>(QStringLiteral("z_all_accounts"));
    const QByteArray sql = api::statementEntry(QStringLiteral("staffdesk"), QStringLiteral("get_all_accounts")).text.toUtf8();
    const int allAccounts = 5;

    bench::readEveryCell(raw, sql.constData());  // warm the server's caches
    const double bare = bench::medianMs(5, [&] { bench::readEveryCell(raw, sql.constData()); });
    const double page = bench::medianMs(5, [&] {
        pages->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(allAccounts).center());
        grid->viewport()->repaint();  // the first screen of rows painted
    });
    bench::report("all_accounts_rows", list->recordCount(), "rows");
    bench::report("all_accounts_libpq", bare, "ms");
    bench::report("all_accounts_click_to_first_screen", page, "ms");
    bench::report("all_accounts_ratio_vs_libpq", page / bare, "x");
    delete window;
    PQfinish(raw);
    return 0;
}
