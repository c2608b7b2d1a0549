/*
 * Keeps one module window at a time over the RolledBackSession's connection, deleting it before
 * any new sign-in or end of session, since the window works on that session. openWindow loads the
 * package's plug-in, creates the window by its class name, shows it and lets it read.
 */
#include "module_window_test.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

#include "module_launcher.h"
#include "registry.h"
#include "session.h"
#include "today.h"

namespace testsupport {

ModuleWindowTest::ModuleWindowTest() { api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR)); }

ModuleWindowTest::~ModuleWindowTest() {
    // The base destructor, which rolls the session back, runs after this body; deleting a QPointer
    // that is already null does nothing.
    delete window_.data();  // before the session's work is rolled back
    api::setToday({});
}

void ModuleWindowTest::endSession() {
    delete window_.data();
    RolledBackSession::endSession();
}

void ModuleWindowTest::signIn(const QString& login, Work work) {
    delete window_.data();
    RolledBackSession::signIn(login, work);
}

QWidget& ModuleWindowTest::openWindow(const QString& login, const QString& package, const QString& className,
                                      Work work) {
    signIn(login, work);
    return openWindow(package, className);
}

QWidget& ModuleWindowTest::openWindow(const QString& package, const QString& className) {
    // the administrator's packages are in lib/admin/
    const bool admin = !QFileInfo::exists(api::packagePath(package)) && QFileInfo::exists(api::packagePath(package, true));
    api::load_module(api::packagePath(package, admin));
    delete window_.data();  // one window at a time
    window_ = api::createByClassName(className);
    if (!window_) throw std::runtime_error(className.toStdString() + " is not registered by " + package.toStdString());
    window_->show();
    QCoreApplication::processEvents();  // a window reads its data once it is on screen
    return *window_;
}

QWidget& ModuleWindowTest::window() {
    if (!window_) throw std::runtime_error("no window is open");
    return *window_;
}

}  // namespace testsupport
