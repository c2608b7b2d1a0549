#pragma once
// A desktop for tests and benchmarks: records what was opened or started instead of doing it.

#include <QSet>
#include <QStringList>

#include "desktop.h"

namespace api {

// Records what was opened or started instead of doing it. Knows an application for every
// file type unless told otherwise.
class RecordingDesktop : public DesktopService {
public:
    bool open(const QString& fileOrUrl) override { opened << fileOrUrl; return true; }
    bool start(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments).join(u' ');
        return true;
    }
    QString applicationFor(const QString& mimeType) override {
        const bool none = !anyApplication || typesWithoutApplication.contains(mimeType) ||
                          (!spreadsheetApplication && mimeType == kSpreadsheetMimeType);
        return none ? QString() : QStringLiteral("recorded.desktop");
    }
    QStringList opened, started;
    bool spreadsheetApplication = true;        // false: no program for .xlsx
    bool anyApplication = true;                // false: no program for any file type
    QSet<QString> typesWithoutApplication;     // MIME types no program takes
};

}  // namespace api
