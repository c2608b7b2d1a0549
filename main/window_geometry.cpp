/*
 * Keeps the main window's geometry in the settings file as Base64 and restores it at start.
 */
#include "window_geometry.h"

#include <QByteArray>
#include <QMainWindow>

#include "pg_connect.h"

namespace {

const QString kSection = QStringLiteral("main_form");
const QString kKey = QStringLiteral("geometry");

}  // namespace

void showAsLastLeft(QMainWindow& window) {
    const QByteArray kept = QByteArray::fromBase64(pg_connect::read_ini_file(kSection, kKey).toLatin1());
    // If nothing is kept, or restoreGeometry rejects the decoded bytes, the window opens
    // maximised.
    if (kept.isEmpty() || !window.restoreGeometry(kept)) {
        window.showMaximized();
        return;
    }
    window.show();  // maximised again when it was left so
}

void keepWindowPlace(const QMainWindow& window) {
    // A failed write shows the settings-file message and aborts the action, as write_ini_file
    // does.
    pg_connect::write_ini_file(pg_connect::settings_file_name(), kSection, kKey,
                               QString::fromLatin1(window.saveGeometry().toBase64()));
}
