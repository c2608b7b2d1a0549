#include "desktop.h"
#include "replaceable_service.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace api {

namespace {

// The desktop of the running session: default applications through the desktop's own
// mechanism (xdg-open and friends behind QDesktopServices), programs started detached.
class SystemDesktop : public DesktopService {
public:
    bool open(const QString& fileOrUrl) override {
        if (fileOrUrl.isEmpty()) return false;
        const QFileInfo file(fileOrUrl);
        const QUrl url = file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath())
                                       : QUrl::fromUserInput(fileOrUrl);
        return url.isValid() && QDesktopServices::openUrl(url);
    }

    bool start(const QString& program, const QStringList& arguments) override {
        QFile file(program);
        if (file.exists())
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return QProcess::startDetached(program, arguments);
    }

    // What `xdg-mime query default <type>` names; empty without xdg-mime or an answer.
    QString applicationFor(const QString& mimeType) override {
        if (mimeType.isEmpty()) return {};
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty()) return {};
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit ||
            query.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    }
};

using Current = ReplaceableService<DesktopService, SystemDesktop>;

}  // namespace

QString DesktopService::mimeTypeOf(const QString& file) {
    // the program's own kinds by name, even where the desktop's type database is missing
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("xlsx")) return kSpreadsheetMimeType;
    if (suffix == QLatin1String("docx")) return kWordDocumentMimeType;
    static const QMimeDatabase types;
    return types.mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
}

DesktopService& desktop() { return Current::get(); }

std::shared_ptr<DesktopService> setDesktopService(std::shared_ptr<DesktopService> service) {
    return Current::replace(std::move(service));
}

}  // namespace api
