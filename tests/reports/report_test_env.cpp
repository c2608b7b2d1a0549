/*
 * Sets up each report test's surroundings and takes them down again. The constructor copies the
 * generated templates into a temporary program folder and points the program at that folder. It
 * then signs in as school_001 and swaps in the recording desktop and scripted messages, keeping
 * the services it replaces. The destructor puts those services back in reverse order. The helpers
 * write templates, list doc/, run queries and read produced sheets, and expectFailure compares
 * doc/ before and after a call, so a run that fails must leave no new file.
 */
#include "report_test_env.h"

#include <QDir>
#include <QFile>

#include "app_error.h"
#include "db/query.h"
#include "session.h"
#include "test_cluster.h"
#include "xlt_description.h"

namespace reports_test {

// The path is fixed at compile time from REPORTS_TEST_DIR, and the file's bytes are read as UTF-8.
QString fixtureText(const QString& name) {
    QFile file(QStringLiteral(REPORTS_TEST_DIR "/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

ReportTest::ReportTest()
    : messages_(std::make_shared<api::ScriptedMessages>()), desktop_(std::make_shared<api::RecordingDesktop>()) {
    // XLT/ and doc/ must exist before the templates are copied in and before any report saves its
    // result.
    QDir(folder_.path()).mkpath(QStringLiteral("XLT"));
    QDir(folder_.path()).mkpath(QStringLiteral("doc"));
    const QDir generated(QStringLiteral(DORV_PROGRAM_DIR "/XLT"));
    for (const QString& file : generated.entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.docx")}, QDir::Files))
        QFile::copy(generated.filePath(file), xltFile(file));
    // The previous folder is kept so the destructor can put it back, leaving the next test's setup
    // with the value it found.
    previousProgramDir_ = api::programDir();
    api::setProgramDir(folder_.path());
    connection_ = testsupport::connectAs(QStringLiteral("school_001"));
    api::setConnection(connection_.get());
    previousMessages_ = api::setMessageService(messages_);
    previousDesktop_ = api::setDesktopService(desktop_);
}

ReportTest::~ReportTest() {
    // REPORTS_TEST_KEEP=<folder> keeps the produced workbooks, to look at them.
    const QString keep = qEnvironmentVariable("REPORTS_TEST_KEEP");
    // The copy runs before anything is reset; if the keep folder cannot be made, nothing is
    // copied.
    if (!keep.isEmpty() && QDir().mkpath(keep))
        for (const QString& file : documents())
            QFile::copy(folder_.path() + QStringLiteral("/doc/") + file, keep + u'/' + file);
    api::setDesktopService(previousDesktop_);
    api::setMessageService(previousMessages_);
    api::setConnection(nullptr);
    api::setProgramDir(previousProgramDir_);
    // This runs before folder_ is destroyed, so doc/ is readable, writable and listable again when
    // the temporary folder removes itself.
    QFile::setPermissions(folder_.path() + QStringLiteral("/doc"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ReportTest::makeTemplate(const QString& name, const QString& description) {
    const auto parsed = xlt::parseDescription(description.toStdString(), name.toStdString());
    xlt::writeTemplate(parsed, xltFile(name + QStringLiteral(".xlsx")).toStdString());
}

QStringList ReportTest::documents() const {
    return QDir(folder_.path() + QStringLiteral("/doc")).entryList(QDir::Files | QDir::Hidden);
}

// ADD_FAILURE does not throw, so the doc/ comparison still runs when f succeeds. An exception
// other than api::AppError leaves this method and fails the test.
void ReportTest::expectFailure(const std::function<void()>& f, const QString& part) {
    const QStringList before = documents();
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << part.toStdString();
    } catch (const api::AppError& e) {
        EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString();
    }
    EXPECT_EQ(documents(), before);
}

std::unique_ptr<db::Query> ReportTest::openQuery(const QString& sql) {
    auto q = std::make_unique<db::Query>(connection_.get());
    q->setSql(sql);
    q->open();
    return q;
}

// Reads the first field of the first row and truncates it to int.
int ReportTest::scalar(const QString& sql) { return int(openQuery(sql)->field(0).asInteger()); }

ooxml::SheetGrid ReportTest::sheet(const QString& path, const char* name) {
    return ooxml::readSheet(path.toStdString(), name);
}

std::string ReportTest::text(const ooxml::SheetGrid& grid, int row, int column) {
    return grid.sheetCell(row, column).text;
}

}  // namespace reports_test
