/*
 * Hands a file the program made to the desktop's application for its type. When there is no such
 * application, or it does not take the file, one box explains why, gives the saved location and
 * offers to open the folder. missingProgram picks the explanation from the handler's name, then
 * the MIME type, then the suffix.
 */
#include "produced_file.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "desktop.h"
#include "messages.h"
#include "reports/report_messages.h"

namespace api {

namespace {

using namespace report_messages;

// Why the file was not opened, by what the desktop lacks.
QString missingProgram(const QString& path, const QString& application) {
    // A handler that exists but failed to take the file is named in the message.
    if (!application.isEmpty()) return kNotHandedOver.arg(application);
    const QString type = DesktopService::mimeTypeOf(path);
    if (type == kSpreadsheetMimeType) return kNoSpreadsheet;
    if (type == kWordDocumentMimeType) return kNoWordProcessor;
    const QString suffix = QFileInfo(path).suffix();
    // "report.csv" gives ".csv"; a file without a suffix is named whole.
    return kNoProgramFor.arg(suffix.isEmpty() ? QFileInfo(path).fileName() : u'.' + suffix);
}

}  // namespace

bool showProducedFile(const QString& path) {
    DesktopService& desk = desktop();
    const QString application = desk.handlerFor(path);
    // open is tried only when a handler exists; a failed open falls through to the box, with that
    // handler named.
    if (!application.isEmpty() && desk.open(path)) return true;
    const QFileInfo file(path);
    const QString text = missingProgram(path, application) + QStringLiteral("\n\n") +
                         kSavedAt.arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    // the box is read and answered: the arrow, even inside a caller's wait cursor
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool openFolder = messages().offer(text, kOpenFolder, MessageIcon::Warning);
    QGuiApplication::restoreOverrideCursor();
    // false is returned whether or not the folder was opened.
    if (openFolder && !desk.open(file.absolutePath()))
        warning(kFolderNotOpened.arg(QDir::toNativeSeparators(file.absolutePath())));
    return false;
}

}  // namespace api
