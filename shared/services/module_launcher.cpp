/*
 * Loads module packages as shared libraries and shows their windows. load_module refuses a missing
 * file, a failed load, or window classes already registered by another package; it reports the
 * refusal and aborts silently. show_form_module creates a window from its registered class name
 * and maximizes it. It shows the window inside the host MDI area when setModuleHost has been given
 * one, and as a top-level window otherwise.
 */
#include "module_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "abort.h"
#include "messages.h"
#include "registry.h"
#include "session.h"

namespace api {

namespace {
// A QPointer reads as null once the host is destroyed, so later windows fall back to top-level.
QPointer<QWidget> g_host;
QLibrary* g_lastPackage = nullptr;  // the package loaded last (never unloaded)
}  // namespace

QString packagePath(const QString& package, bool admin) {
    return programDir() + (admin ? QStringLiteral("/lib/admin/") : QStringLiteral("/lib/")) + package +
           QStringLiteral(".so");
}

void load_module(const QString& path) {
    auto* library = new QLibrary(path);
    library->setLoadHints(QLibrary::ExportExternalSymbolsHint);
    QString reason;
    // Conflicts left over from earlier loads are discarded here. The check below then sees only
    // the conflicts recorded during this load.
    takeRegistrationConflicts();  // only this package's own count here
    if (!QFileInfo::exists(path))
        reason = QStringLiteral("Файл не найден.");
    else if (!library->load())
        reason = library->errorString();
    else if (const QStringList taken = takeRegistrationConflicts(); !taken.isEmpty())
        reason = QStringLiteral("Окна %1 уже зарегистрированы другим модулем.").arg(taken.join(QStringLiteral(", ")));
    // The current folder is set back to the program folder whether the load succeeded or not.
    QDir::setCurrent(programDir());
    if (!reason.isEmpty()) {
        // The QLibrary object is deleted only on failure. On success it is kept in g_lastPackage.
        delete library;
        error(QStringLiteral("Не удалось загрузить модуль ") + path + u' ' + reason);
        abortSilently();
    }
    g_lastPackage = library;
}

void setModuleHost(QWidget* mdiArea) { g_host = mdiArea; }
QWidget* moduleHost() { return g_host; }

QWidget* show_form_module(const QString& className) {
    QWidget* window = createByClassName(className, nullptr);
    if (!window) {
        error(QStringLiteral("Ошибка загрузки формы модуля ") + className);
        abortSilently();
    }
    // Both the window and its subwindow are deleted when they close, so a closed module window is
    // freed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* area = qobject_cast<QMdiArea*>(g_host.data())) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
    } else {
        window->showMaximized();
    }
    return window;
}

}  // namespace api
