#pragma once
// What the benchmarks of the meal accounting's printed reports share: an offscreen session on
// the connection given (scripted messages, a recording desktop, a program folder of its own
// with the built templates and an empty doc/), the module's report settings over its own
// statements (compiled into the benchmark), and a report's statement run alone.
// Header-only: DORV_PROGRAM_DIR is the benchmark's own definition.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench_connection.h"
#include "bench_support.h"
#include "db/query.h"
#include "desktop.h"
#include "module_db.h"
#include "recording_desktop.h"
#include "reports/template_report.h"
#include "scripted_messages.h"
#include "session.h"

namespace bench {

inline const api::TemplateReportSettings& mealbookReports() {
    static const api::ModuleDb database{QStringLiteral("mealbook"), QStringLiteral("mealbook")};
    static const api::TemplateReportSettings settings{&database, 1, true, {}};
    return settings;
}

// The session a report runs in, on the school's connection string of argv[1].
class ReportSession {
public:
    ReportSession(int argc, char** argv) {
        PGconn* probe = connectOrExit(argc, argv, "<conninfo of school_001>");
        PQfinish(probe);
        conn.open(profileFromConninfo(argv[1]));
        api::setConnection(&conn);
        api::setMessageService(std::make_shared<api::ScriptedMessages>());
        api::setDesktopService(std::make_shared<api::RecordingDesktop>());
        QDir(folder_.path()).mkpath(QStringLiteral("doc"));
        QFile::link(QStringLiteral(DORV_PROGRAM_DIR "/XLT"), folder_.filePath(QStringLiteral("XLT")));
        api::setProgramDir(folder_.path());
    }

    // Runs the statement with the presets as the protocol sets its parameters; the row count.
    int runAlone(const QString& sql, const api::NamedValues& presets) {
        db::Query q(&conn);
        q.setSql(sql);
        for (const QString& name : q.paramNames())
            for (const auto& [preset, value] : presets)
                if (preset.compare(name, Qt::CaseInsensitive) == 0) q.param(name).setText(value);
        q.open();
        return q.recordCount();
    }

    // Times the statement alone (after a warming run) and the whole report, five runs each,
    // and prints <name>_rows, _sql, _click_to_workbook and _ratio_vs_sql.
    void compare(const std::string& name, const QString& sql, const api::TemplateReportRequest& request) {
        int rows = runAlone(sql, request.presets);
        const double sqlMs = medianMs(5, [&] { rows = runAlone(sql, request.presets); });
        const double reportMs = medianMs(5, [&] { api::TemplateReport::run(mealbookReports(), request); });
        report(name + "_rows", rows, "rows");
        report(name + "_sql", sqlMs, "ms");
        report(name + "_click_to_workbook", reportMs, "ms");
        report(name + "_ratio_vs_sql", reportMs / sqlMs, "x");
    }

    db::Connection conn;

private:
    QTemporaryDir folder_;
};

}  // namespace bench
