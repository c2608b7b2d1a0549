/*
 * Sets up the offscreen Qt application a window benchmark runs in, signs the login in on a
 * data-layer connection, and opens a module's window from its plug-in. The calls go in that order.
 */
#include "bench_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "bench_connection.h"
#include "desktop.h"
#include "module_launcher.h"
#include "recording_desktop.h"
#include "registry.h"
#include "session.h"

namespace bench {

namespace {
// Made by the first signIn, so messages() needs an earlier signIn.
std::shared_ptr<api::ScriptedMessages> g_messages;
}

std::unique_ptr<QApplication> windowApplication(int& argc, char** argv) {
    // Set before the QApplication is built, because the application picks its platform plugin when
    // it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QApplication>(argc, argv);
    requireSchoolAndStaff(argc, argv);
    return app;
}

std::unique_ptr<db::Connection> signIn(const char* conninfo) {
    // The shared services are installed once, while each call re-points the main connection.
    if (!g_messages) {
        g_messages = std::make_shared<api::ScriptedMessages>();
        api::setMessageService(g_messages);
        api::setDesktopService(std::make_shared<api::RecordingDesktop>());
        api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR));
    }
    auto conn = std::make_unique<db::Connection>();
    conn->open(profileFromConninfo(conninfo));
    // The returned pointer owns the connection the main one now points at, so the caller keeps it
    // alive while windows use it.
    api::setConnection(conn.get());
    return conn;
}

api::ScriptedMessages& messages() { return *g_messages; }

QWidget* openWindow(const QString& package, const QString& className) {
    api::load_module(api::packagePath(package));
    QWidget* window = api::createByClassName(className);
    if (!window) {
        std::fprintf(stderr, "%s is not registered by %s\n", qPrintable(className), qPrintable(package));
        std::exit(1);
    }
    window->resize(1280, 900);
    window->show();
    // Lets the show and layout events run before the caller looks up child widgets.
    QTest::qWait(20);
    return window;
}

}  // namespace bench
