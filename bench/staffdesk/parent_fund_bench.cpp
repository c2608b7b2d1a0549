// The parents' fund file (report 901 of the page "Отчеты") over a year of the demo's
// payments: the workstation loaded from its plug-in as the staff login, the report chosen,
// its period typed into the parameter dialog, until the file is written and handed to the
// desktop; against a bare libpq loop reading every cell of the report's statement for the
// same year.
// Usage: bench_parent_fund "<conninfo of school_001>" "<conninfo of dorv>"

#include <libpq-fe.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "bench_connection.h"
#include "bench_support.h"
#include "db/connection.h"
#include "db/query.h"
#include "desktop.h"
#include "generic_dialogs/Paramedit.h"
#include "module_launcher.h"
#include "recording_desktop.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"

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
    auto desktop = std::make_shared<api::RecordingDesktop>();
    api::setDesktopService(desktop);
    api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR));

    const QString begin = QStringLiteral("01.01.2026"), end = QStringLiteral("31.12.2026");
    PGresult* row = PQexec(raw, "select sql_text from sys_report where report_id = 901");
    QString sql = QString::fromUtf8(PQgetvalue(row, 0, 0));
    PQclear(row);
    sql.replace(QStringLiteral(":beg_date"), u'\'' + begin + u'\'').replace(QStringLiteral(":end_date"), u'\'' + end + u'\'');
    const QByteArray statement = sql.toUtf8();

    api::load_module(api::packagePath(QStringLiteral("pkg_staffdesk")));
    QWidget* window = api::createByClassName(QStringLiteral("Tfrm_analyst"));
    window->resize(1280, 900);
    window->show();
    QTest::qWait(20);
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("page_analyst"));
    const int reportsPage = 11;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(reportsPage).center());
    auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("grid_dorv_reports"));
    auto* list = window->findChild<db::Query*>(QStringLiteral("z_group_dorv_report"));
    for (int r = 0; r < list->recordCount(); ++r)
        if (list->fieldAt(r, list->fieldIndex(QStringLiteral("report_id"))).asInteger() == 901)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 1)).center());
    auto* run = window->findChild<QPushButton*>(QStringLiteral("btn_run_dorv_report"));

    long long rows = bench::readEveryCell(raw, statement.constData());  // warm the server's caches
    const double bare = bench::medianMs(5, [&] { rows = bench::readEveryCell(raw, statement.constData()); });
    const double file = bench::medianMs(5, [&] {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<api::TParamEditForm*>(QApplication::activeModalWidget())) {
                d->setCell(1, 0, begin);
                d->setCell(1, 1, end);
                QTest::mouseClick(d->OkButton, Qt::LeftButton);
            }
        });
        QTest::mouseClick(run, Qt::LeftButton);
    });
    bench::report("parent_fund_cells", double(rows), "cells");
    bench::report("parent_fund_libpq", bare, "ms");
    bench::report("parent_fund_file", file, "ms");
    bench::report("parent_fund_ratio_vs_libpq", file / bare, "x");
    if (!desktop->opened.isEmpty()) QFile::remove(desktop->opened.last());
    delete window;
    PQfinish(raw);
    return 0;
}
