/*
 * Prepares each main-program test and cleans up after it. The constructor installs the fixture's
 * scripted message service and recording desktop, keeps the ones they replace, and makes the
 * test's program folder both the program directory and the working directory. The destructor puts
 * back the previous services and working directory. The free helpers run queries as the
 * administrator or as the superuser against the test cluster.
 */
#include "main_test_env.h"

#include <QDir>

#include "frm_main.h"
#include "messages.h"
#include "db/query.h"
#include "session.h"

MainProgramTest::MainProgramTest(const QString& login) : folder(login) {
    // The previous service is kept so the destructor can put it back for whatever runs after the
    // test.
    previousMessages_ = api::setMessageService(messages);
    previousDesktop_ = api::setDesktopService(desktop);
    previousDir_ = QDir::currentPath();
    api::setProgramDir(folder.path());
    QDir::setCurrent(folder.path());
}

MainProgramTest::~MainProgramTest() {
    api::setMessageService(previousMessages_);
    api::setDesktopService(previousDesktop_);
    QDir::setCurrent(previousDir_);
    // The program directory is cleared rather than set back to an earlier value.
    api::setProgramDir(QString());
}

void MainProgramTest::signIn(Tmain_form& main, const QString& login) {
    main.connection.open(testsupport::profileFor(login));
}

QString adminScalar(const QString& sql) {
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    db::Query query(admin.get());
    query.setSql(sql);
    query.open();
    // Returns an empty string when the query yields no rows.
    return query.recordCount() ? query.field(0).asString() : QString();
}

AnnouncedVersion::AnnouncedVersion(const QString& version, const QString& url, const QString& sha256) {
    testsupport::superuserExec(QStringLiteral("delete from public.version_info; "
                                              "insert into public.version_info (version, url, sha256) "
                                              "values ('%1', '%2', '%3')")
                                   .arg(version, url, sha256));
}

AnnouncedVersion::~AnnouncedVersion() { testsupport::superuserExec(QStringLiteral("delete from public.version_info")); }
