// The update check: version comparison, the installer download and its failure.

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressBar>

#include "abort.h"
#include "app_error.h"
#include "frm_main.h"
#include "http_test_server.h"
#include "main_test_env.h"
#include "test_certificates.h"
#include "unit_download_progress.h"
#include "version_check.h"

namespace {

// Checks how the program decides that an announced version is newer, how the download window
// copies a transfer into a device and a running hash, and how the main form's update check
// downloads, verifies and starts an installer or refuses it. The fixture makes the test's CA the
// program folder's root.crt, creates the updates folder and shortens the stall timeout, which it
// restores on teardown. HttpTestServer serves a generated body over TLS or plain HTTP and ends it
// in a chosen way, and AnnouncedVersion publishes the version, address and digest that the check
// reads. Each test swaps end_application for a flag, so a finished update is seen without
// quitting, and then inspects the shown messages, the started programs and the files in updates.
TEST(VersionComparison, AnnouncedVersionIsNewerOnlyWhenGreaterNumberByNumber) {
    const struct {
        const char* announced;
        const char* local;
        bool newer;
    } cases[] = {
        {"2.0.0.400", "2.0.0.327", true},
        {"2.0.0.328", "2.0.0.327", true},
        {"2.0.0.327", "2.0.0.327", false},
        {"2.0.0.1000", "2.0.0.327", true},  // numbers, not text
        {"2.0.0.3270", "2.0.0.327", true},
        {"2.0.0.32", "2.0.0.327", false},
        {"", "2.0.0.327", false},
        {"3", "2.0.0.327", true},
        {"10.0.0.0", "2.0.0.327", true},
        {"2.0.0.0327", "2.0.0.327", false},  // the same number
        {"2.0", "2.0.0.0", false},           // missing numbers count as 0
        {"2.0.0.1", "2.0", true},
        {"2.0.0.x", "2.0.0.327", false},     // not a version
        {"2.0.0.400 beta", "2.0.0.327", false},
        {"2..0.400", "2.0.0.327", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_announced_version_newer(QString::fromLatin1(c.announced), QString::fromLatin1(c.local)), c.newer)
            << c.announced << " vs " << c.local;
}

// Builds a fixed body so that the served bytes and the published digest always agree. For example,
// byte 40 is 40*7 = 280, and 280 mod 251 = 29.
QByteArray installerBytes() {
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i) bytes.append(char(i * 7 % 251));
    return bytes;
}

// Gives lower-case hex, the form that is published through AnnouncedVersion and quoted in the
// mismatch message.
QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The program folder's root.crt is a CA of the test's own, which issues the update server's
// certificate; a stall is given up after a fraction of a second.
class UpdateCheckTest : public MainProgramTest {
protected:
    // root.crt is removed first because QFile::copy does not overwrite an existing file. The stall
    // timeout is static, so the 500 ms setting reaches every Tfrm_download_alert the test creates.
    UpdateCheckTest() {
        QDir(folder.path()).mkpath(QStringLiteral("updates"));
        QFile::remove(folder.file(QStringLiteral("root.crt")));
        QFile::copy(ca.rootCertificate(), folder.file(QStringLiteral("root.crt")));
        Tfrm_download_alert::stall_timeout_ms = 500;
    }
    // previousStall_ is initialised before the constructor body runs, so it holds the timeout from
    // before the change.
    ~UpdateCheckTest() override { Tfrm_download_alert::stall_timeout_ms = previousStall_; }

    QString serverCertificate() { return ca.server(QStringLiteral("updates"), {QStringLiteral("127.0.0.1")}); }
    // Hidden files are listed too, so a partial or temporary download left behind would also make
    // the list non-empty.
    QStringList filesInUpdates() const {
        return QDir(folder.file(QStringLiteral("updates"))).entryList(QDir::Files | QDir::Hidden);
    }

    testsupport::TestCertificates ca;

private:
    int previousStall_ = Tfrm_download_alert::stall_timeout_ms;
};

// The window is driven directly: the body goes into a QBuffer and into the hash, and the bar's
// maximum and final value both equal the body's 300000 bytes.
TEST_F(UpdateCheckTest, ProgressWindowFollowsTheTransfer) {
    const QByteArray body = installerBytes();
    HttpTestServer server(body);
    Tfrm_download_alert alert;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    alert.download(QUrl(server.url()), target, digest);
    EXPECT_EQ(target.data(), body);
    EXPECT_EQ(QString::fromLatin1(digest.result().toHex()), sha256Of(body));
    EXPECT_EQ(alert.ProgressBar1->maximum(), body.size());
    EXPECT_EQ(alert.ProgressBar1->value(), body.size());
}

// This is the success path over TLS: 2.0.0.1000 is newer, so the file is written, its digest
// matches, the installer is started with /S and end_application runs. No message is shown, and the
// installer is the only file left in updates.
TEST_F(UpdateCheckTest, OutdatedProgramDownloadsChecksAndStartsTheInstallerSilentlyThenEnds) {
    const QByteArray body = installerBytes();
    HttpTestServer server(body);
    server.useTls(serverCertificate());
    AnnouncedVersion newer(QStringLiteral("2.0.0.1000"), server.url(), sha256Of(body));
    Tmain_form main;
    signIn(main, QStringLiteral("school_001"));
    bool ended = false;
    main.end_application = [&ended] { ended = true; };

    main.check_updates();

    QFile installer(Tmain_form::installer_file_name());
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer.readAll(), body);
    EXPECT_EQ(desktop->started, QStringList{Tmain_form::installer_file_name() + QStringLiteral(" /S")});
    EXPECT_TRUE(ended);
    // The joined texts appear only when the check fails, to show what was said.
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(filesInUpdates(), QStringList{QStringLiteral("setup-dorv.exe")});
}

TEST_F(UpdateCheckTest, CurrentOrOlderAnnouncementDownloadsNothing) {
    // The versions are the current one, one with a lower last number, a shorter and lower one, and
    // an empty string. Each must leave the program marked as updated, still running, with no
    // installer file and nothing started.
    for (const QString& version : {QStringLiteral("2.0.0.327"), QStringLiteral("2.0.0.99"), QStringLiteral("1.9"), QString()}) {
        AnnouncedVersion announced(version);
        Tmain_form main;
        signIn(main, QStringLiteral("school_001"));
        bool ended = false;
        main.end_application = [&ended] { ended = true; };
        main.check_updates();
        EXPECT_TRUE(main.is_soft_updated());
        EXPECT_FALSE(ended);
        EXPECT_FALSE(QFile::exists(Tmain_form::installer_file_name()));
        EXPECT_TRUE(desktop->started.isEmpty());
    }
}

// Whatever goes wrong, nothing is started and no file is left where the installer would be.
TEST_F(UpdateCheckTest, InstallerThatCannotBeVerifiedIsNeverRun) {
    const QByteArray body = installerBytes();
    testsupport::TestCertificates otherCa;
    const QString ours = serverCertificate();
    const QString foreign = otherCa.server(QStringLiteral("updates"), {QStringLiteral("127.0.0.1")});
    using Ending = HttpTestServer::Ending;
    // Each case changes one thing from the success path: the digest of the body plus "x", half the
    // body (the message then reads 150000 of 300000), no byte before the 0.5 s timeout, a
    // certificate from otherCa, or no TLS.
    const struct {
        const char* name;
        QString certificate;  // empty: plain HTTP
        Ending ending;
        QString published;
        QString reason;
    } cases[] = {
        {"a body other than the published one", ours, Ending::Complete, sha256Of(body + "x"),
         QStringLiteral("загруженный файл не совпадает с опубликованным: его SHA-256 ") + sha256Of(body) +
             QStringLiteral(", опубликована ") + sha256Of(body + "x")},
        {"a body cut short", ours, Ending::Truncated, sha256Of(body),
         QStringLiteral("файл обновления получен не полностью: %1 байт из %2").arg(body.size() / 2).arg(body.size())},
        {"a transfer that stalls", ours, Ending::Stalled, sha256Of(body),
         QStringLiteral("сервер обновлений не передал ни одного байта за 0.5 с, загрузка прервана")},
        {"a server certificate of another CA", foreign, Ending::Complete, sha256Of(body),
         QStringLiteral("сервер обновлений не подтвердил свою подлинность")},
        {"plain HTTP", QString(), Ending::Complete, sha256Of(body),
         QStringLiteral("адрес обновления не защищён (нужен https://): ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case keeps one case's ending and certificate from reaching the next.
        HttpTestServer server(body);
        if (!c.certificate.isEmpty()) server.useTls(c.certificate);
        server.setEnding(c.ending);
        AnnouncedVersion newer(QStringLiteral("2.0.0.400"), server.url(), c.published);
        // Clearing here makes the size check below count only this case's message.
        messages->clear();
        Tmain_form main;
        signIn(main, QStringLiteral("school_001"));
        bool ended = false;
        main.end_application = [&ended] { ended = true; };

        // After showing the error, check_updates throws api::Abort, which stops the action that
        // called it.
        EXPECT_THROW(main.check_updates(), api::Abort);

        ASSERT_EQ(messages->shown().size(), 1);
        const QString text = messages->shown().first().text;
        // Only the prefix plus reason and the fixed ending are compared; any text between them,
        // such as what follows the colon in the plain-HTTP reason, is not checked.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Во время загрузки обновления произошла ошибка ") + c.reason))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(". Обновление не установлено."))) << text.toStdString();
        EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
        EXPECT_TRUE(desktop->started.isEmpty());
        EXPECT_FALSE(ended);
        // An empty folder shows that the failed download left neither the installer nor a partial
        // file.
        EXPECT_TRUE(filesInUpdates().isEmpty()) << filesInUpdates().join(u' ').toStdString();
    }
}

// A 404 gets the same message prefix and one new row in admin.message_log for this schema and
// module. The count is read before the check, so only that row adds to it.
TEST_F(UpdateCheckTest, DownloadErrorIsShownLoggedAndTheProgramKeepsRunning) {
    HttpTestServer server(QByteArray(), 404);
    server.useTls(serverCertificate());
    AnnouncedVersion newer(QStringLiteral("2.0.0.400"), server.url());
    Tmain_form main;
    signIn(main, QStringLiteral("school_001"));
    bool ended = false;
    main.end_application = [&ended] { ended = true; };
    const int logged = adminScalar(QStringLiteral(
        "select count(*) from admin.message_log where schema = 'school_001' and module_name = 'frm_main'")).toInt();

    EXPECT_THROW(main.check_updates(), api::Abort);

    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Во время загрузки обновления произошла ошибка ")));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(desktop->started.isEmpty());
    EXPECT_EQ(adminScalar(QStringLiteral("select count(*) from admin.message_log where schema = 'school_001' "
                                         "and module_name = 'frm_main'")).toInt(),
              logged + 1);

    // at show time the failure ends the check only; the next module click refuses
    messages->clear();
    // Showing the form runs the check again and shows one message without throwing. The module
    // click afterwards throws and shows the outdated-version text.
    main.FormShow();
    EXPECT_EQ(messages->shown().size(), 1);
    messages->clear();
    EXPECT_THROW(main.ref_propertyClick(), api::Abort);
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Обнаружена устаревшая версия программы.")));
}

}  // namespace
