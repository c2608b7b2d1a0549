#pragma once
// A desktop for tests and benchmarks: records what was opened or started instead of doing it.

#include <QStringList>

#include "desktop.h"

namespace api {

// Records what was opened or started instead of doing it.
class RecordingDesktop : public DesktopService {
public:
    bool open(const QString& fileOrUrl) override { opened << fileOrUrl; return true; }
    bool start(const QString& program, const QStringList& arguments) override {
        started << (QStringList{program} + arguments).join(u' ');
        return true;
    }
    bool hasSpreadsheetApplication() override { return spreadsheetApplication; }
    QStringList opened, started;
    bool spreadsheetApplication = true;
};

}  // namespace api
