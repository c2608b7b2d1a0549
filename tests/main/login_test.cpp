// Signing in: the server list, the certificate checks, the stored profile, the caption and
// status bar, the session journal.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "abort.h"
#include "app_error.h"
#include "frm_main.h"
#include "login.h"
#include "main_test_env.h"
#include "pg_connect.h"
#include "pg_tls_test_server.h"
#include "session.h"
#include "test_certificates.h"

namespace {

using testsupport::cluster;

// Fills every field except the server field, which keeps what FormShow put there (the first line
// of servers.txt); the port and database come from the test cluster.
void fill(Tfrm_login& login, const QString& user, const QString& password) {
    login.ed_port->setText(QString::number(cluster().port));
    login.ed_database->setText(cluster().database);
    login.ed_login->setText(user);
    login.ed_passwd->setText(password);
}

// Counts the journal rows of a schema; the tests compare the count before and after a sign-in,
// because earlier tests may already have added rows.
int sessionRows(const QString& user) {
    return adminScalar(QStringLiteral("select count(*) from admin.session_log where schema_name = '%1'").arg(user)).toInt();
}

class LoginTest : public MainProgramTest {};

// The server field starts at the first listed address and ends at the server that answered; only
// that server is written to user_data/server in the settings file.
TEST_F(LoginTest, SignsInThroughTheSecondOfThreeServers) {
    folder.writeServers({QStringLiteral("127.0.0.2"), cluster().host, QStringLiteral("127.0.0.3")});
    Tmain_form main;
    Tfrm_login login(&main);
    login.FormShow();
    EXPECT_EQ(login.ed_server->text(), QStringLiteral("127.0.0.2"));
    fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));

    login.btn_connectClick();

    EXPECT_TRUE(main.connection.isOpen());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.endsProcess());
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(login.ed_server->text(), cluster().host);
    EXPECT_EQ(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("server")), cluster().host);
    EXPECT_EQ(main.statusText(), QStringLiteral("Соединение с базой данных ") + cluster().database +
                                     QStringLiteral(" на хосте ") + cluster().host +
                                     QStringLiteral(" успешно установлено"));
    // The caption starts with the login, the database and the port, followed by the version; the
    // date after it varies, so it is matched separately below in the dd.mm.yyyy form.
    const QString captionStart = QStringLiteral("( school_001 )  АРМ Тавлина  %1 %2 версия 2.0.0.327 от ")
                                     .arg(cluster().database)
                                     .arg(cluster().port);
    EXPECT_TRUE(main.windowTitle().startsWith(captionStart)) << main.windowTitle().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("от \\d\\d\\.\\d\\d\\.\\d{4}$")).match(main.windowTitle()).hasMatch());
    // The application-wide title kept by api must stay equal to the main window's caption.
    EXPECT_EQ(api::applicationTitle(), main.windowTitle());
}

// Neither listed address answers. The message must carry the error of the last server tried and
// not the first one's, the server field is left on the last server tried, and no settings file is
// written.
TEST_F(LoginTest, NoServerAnsweringShowsTheLastServersErrorAndKeepsTheWindow) {
    folder.writeServers({QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")});
    Tmain_form main;
    Tfrm_login login(&main);
    login.FormShow();
    fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));

    // btn_connectClick shows its message and then throws api::Abort, so the test catches the
    // exception and inspects the recorded messages afterwards.
    EXPECT_THROW(login.btn_connectClick(), api::Abort);

    EXPECT_FALSE(main.connection.isOpen());
    EXPECT_NE(login.result(), QDialog::Accepted);
    ASSERT_EQ(messages->shown().size(), 1);
    const auto& shown = messages->shown().first();
    EXPECT_EQ(shown.icon, api::MessageIcon::Error);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral(
        "Не удалось соедениться со списком серверов, проверьте подключение к сети Internet. Описание ошибки: ?")));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("127.0.0.3"))) << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains(QStringLiteral("127.0.0.2"))) << "the first server's error is discarded";
    EXPECT_EQ(login.ed_server->text(), QStringLiteral("127.0.0.3"));
    EXPECT_FALSE(QFile::exists(login.file_name));
}

// Each case hides one of the three files the TLS sign-in needs. The login must warn about that
// file before it tries any server, so the server field stays on the first line of the list.
TEST_F(LoginTest, MissingCertificateOrKeyIsRefusedBeforeAnyConnection) {
    struct Case {
        QString missing;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("school_001.crt"),
         QStringLiteral("Отсутствует файл сертификата. Установите school_001.crt и повторите попытку соединения с базой данных. ")},
        {QStringLiteral("school_001.key"),
         QStringLiteral("Отсутствует файл сертификата. Установите school_001.key и повторите попытку соединения с базой данных. ")},
        {QStringLiteral("root.crt"),
         QStringLiteral("Отсутствует файл корневого сертификата ") + folder.file(QStringLiteral("root.crt")) +
             QStringLiteral(". Без него подлинность сервера не проверить, соединение не устанавливается. Установите "
                            "root.crt и повторите попытку соединения с базой данных. ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        const QString file = folder.file(c.missing);
        const QString aside = file + QStringLiteral(".aside");
        // Renaming rather than deleting lets the file be put back at the end of the iteration, so
        // the next case again starts from a complete set.
        ASSERT_TRUE(QFile::rename(file, aside));
        messages->clear();
        Tmain_form main;
        Tfrm_login login(&main);
        login.FormShow();
        fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));

        EXPECT_THROW(login.btn_connectClick(), api::Abort);

        ASSERT_EQ(messages->shown().size(), 1);
        EXPECT_EQ(messages->shown().first().text, c.message);
        EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Warning);
        EXPECT_FALSE(main.connection.isOpen());
        EXPECT_EQ(login.ed_server->text(), cluster().host) << "no server was tried";
        // Restores the hidden file so that the following case misses only its own file.
        ASSERT_TRUE(QFile::rename(aside, file));
    }
}

// The server proves who it is with a certificate of the CA in root.crt, issued for the host
// dialled and made for serving; any other certificate ends the attempt before the client
// says who it is (let alone sends the password).
TEST_F(LoginTest, ServerWhoseCertificateProvesNothingIsRefused) {
    // Two independent authorities; root.crt is replaced with the first one's root, so only
    // certificates issued by that authority can be trusted.
    testsupport::TestCertificates ca;
    testsupport::TestCertificates otherCa;
    QFile::remove(folder.file(QStringLiteral("root.crt")));
    ASSERT_TRUE(QFile::copy(ca.rootCertificate(), folder.file(QStringLiteral("root.crt"))));
    const QString host = QStringLiteral("127.0.0.1");
    const struct {
        const char* name;
        QString certificate;
        bool accepted;
    } cases[] = {
        {"a server certificate for this host", ca.server(QStringLiteral("server"), {host, QStringLiteral("localhost")}), true},
        {"a client certificate naming this host", ca.client(host), false},
        {"a server certificate for another host", ca.server(QStringLiteral("other"), {QStringLiteral("db.example.org")}), false},
        {"a server certificate of another CA", otherCa.server(QStringLiteral("server"), {host}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PgTlsTestServer server(c.certificate, testsupport::TestCertificates::keyOf(c.certificate));
        folder.writeServers({host});
        messages->clear();
        Tmain_form main;
        Tfrm_login login(&main);
        // The dialog is shown and its button clicked with the mouse, so the click goes through the
        // event loop and its error handler, which records the message instead of letting an
        // exception reach the test.
        login.show();
        fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));
        login.ed_port->setText(QString::number(server.port()));

        QTest::mouseClick(login.btn_connect, Qt::LeftButton);

        EXPECT_EQ(server.clientWentOn(), c.accepted);
        EXPECT_FALSE(main.connection.isOpen());
        ASSERT_EQ(messages->shown().size(), 1);
        const QString text = messages->shown().first().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось соедениться со списком серверов")));
        // Only the refused certificates add the sentence that the server did not prove its
        // identity; the accepted one fails later, without it.
        EXPECT_EQ(text.contains(QStringLiteral("Сервер 127.0.0.1 не подтвердил свою подлинность")), !c.accepted)
            << text.toStdString();
        // Hidden so the next iteration starts with no visible login dialog.
        login.hide();
    }
}

// Return pressed in any of the five line edits must sign in just as the connect button does.
TEST_F(LoginTest, EnterInAnyFieldSignsIn) {
    for (const char* name : {"ed_server", "ed_port", "ed_database", "ed_login", "ed_passwd"}) {
        SCOPED_TRACE(name);
        Tmain_form main;
        Tfrm_login login(&main);
        login.FormShow();
        fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));
        // Looks the line edit up by its object name, so each case presses Return in a different
        // field.
        QTest::keyClick(login.findChild<QLineEdit*>(QString::fromLatin1(name)), Qt::Key_Return);
        EXPECT_TRUE(main.connection.isOpen()) << messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(login.result(), QDialog::Accepted);
    }
}

// A port that is not a number must fail before any server is tried. connect_error is set to a
// marker value, and any connection attempt would overwrite it, so finding it unchanged proves none
// was made.
TEST_F(LoginTest, PortThatIsNotANumberReachesTheErrorHandlerBeforeAnyAttempt) {
    Tmain_form main;
    Tfrm_login login(&main);
    login.show();  // FormShow through the show event
    fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));
    login.ed_port->setText(QStringLiteral("54x32"));
    pg_connect::connect_error = QStringLiteral("untouched");

    QTest::mouseClick(login.btn_connect, Qt::LeftButton);

    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.contains(QStringLiteral("54x32")));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
    EXPECT_EQ(pg_connect::connect_error, QStringLiteral("untouched"));
    EXPECT_FALSE(main.connection.isOpen());
    // The dialog stays open after the error, so the user can correct the port.
    EXPECT_TRUE(login.isVisible());
    login.hide();
}

// The settings path is taken by a folder, so writing the profile fails after the connection is
// already open. The status bar, the caption and the session journal must then stay untouched.
TEST_F(LoginTest, UnwritableSettingsFileShowsTheMessageAndNothingElse) {
    Tmain_form main;
    Tfrm_login login(&main);
    login.FormShow();
    fill(login, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")));
    ASSERT_TRUE(QDir().mkpath(login.file_name));  // a folder where the file should be
    const int before = sessionRows(QStringLiteral("school_001"));

    EXPECT_THROW(login.btn_connectClick(), api::Abort);

    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral(
        "Не удалось записать изменения в файл настроек, сообщите системному администратору об этой проблеме, "
        "скорее всего, проблему удастся решить, разрешив запись в каталог программы.\rОписание ошибки: ")));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
    EXPECT_TRUE(main.connection.isOpen()) << "the connection stays open";
    EXPECT_NE(login.result(), QDialog::Accepted);
    EXPECT_TRUE(main.statusText().isEmpty());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("main_form"));
    // No journal row is added, because the failed write stops the sign-in before the session is
    // recorded.
    EXPECT_EQ(sessionRows(QStringLiteral("school_001")), before);
    EXPECT_TRUE(QFileInfo(login.file_name).isDir()) << "nothing half-written in its place";
}

// An empty servers.txt and a missing one both make FormShow raise an AppError with its own message
// prefix. The stored profile is still offered, and a later connect attempt aborts without showing
// a further message.
TEST_F(LoginTest, EmptyOrMissingServerListIsReportedAndNothingIsTried) {
    struct Case {
        const char* what;
        bool present;
        QString expected;
    };
    const Case cases[] = {
        {"empty", true, QStringLiteral("Список серверов в файле servers.txt пуст")},
        {"missing", false, QStringLiteral("Не удалось открыть файл ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.file(QStringLiteral("servers.txt")));
        if (c.present) folder.writeFile(QStringLiteral("servers.txt"), QByteArray());
        // The settings file names a last user, so the test can check that the login field is still
        // filled when the server list fails.
        folder.writeFile(QStringLiteral("main_program_tests.ini"), "[user_data]\r\nlast_user=school_001\r\nport=5432\r\n");
        messages->clear();
        Tmain_form main;
        Tfrm_login login(&main);
        // try/catch is used instead of EXPECT_THROW so that the error's message can be checked
        // against the case's prefix.
        try {
            login.FormShow();
            ADD_FAILURE() << "the server list error is raised";
        } catch (const api::AppError& e) {
            EXPECT_TRUE(e.message().startsWith(c.expected)) << e.message().toStdString();
        }
        EXPECT_TRUE(login.ed_server->text().isEmpty());
        EXPECT_EQ(login.ed_login->text(), QStringLiteral("school_001")) << "the stored profile is still offered";

        EXPECT_THROW(login.btn_connectClick(), api::Abort);
        // With no server to try, the status bar reports that no connection was made.
        EXPECT_EQ(main.statusText(), QStringLiteral("Соединение с базой данных не установлено"));
        EXPECT_FALSE(main.connection.isOpen());
        EXPECT_TRUE(messages->shown().isEmpty());
    }
}

TEST_F(LoginTest, CloseEndsTheProcessAndTitleBarCloseOnlyWithoutConnection) {
    {
        Tmain_form main;
        Tfrm_login login(&main);
        // Closing with the button ends the process even though the dialog was never shown.
        login.btn_closeClick();
        EXPECT_TRUE(login.endsProcess());
    }
    {
        Tmain_form main;
        Tfrm_login login(&main);
        login.show();
        // Closing the visible dialog from its window, with no connection made, also ends the
        // process.
        login.close();
        EXPECT_TRUE(login.endsProcess());
    }
}

// Only school logins add a session row; the service logins dorv, dorv_technolog and admin add
// none. Each login gets its own program folder, and the program folder is set back to the
// fixture's folder at the end of the test.
TEST_F(LoginTest, SessionJournalGetsOneRowPerSchoolSignInAndNoneForServiceAccounts) {
    const struct {
        QString login;
        int rows;
    } cases[] = {{QStringLiteral("school_001"), 1}, {QStringLiteral("dorv"), 0},
                 {QStringLiteral("dorv_technolog"), 0}, {QStringLiteral("admin"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        testsupport::ProgramFolder own(c.login);
        api::setProgramDir(own.path());
        const int before = sessionRows(c.login);
        Tmain_form main;
        Tfrm_login login(&main);
        login.FormShow();
        fill(login, c.login, testsupport::passwordOf(c.login));
        login.btn_connectClick();
        ASSERT_TRUE(main.connection.isOpen());
        EXPECT_EQ(sessionRows(c.login), before + c.rows);
        if (c.rows) {
            // Version and MAC list are joined with '|' so that one scalar query returns both.
            // coalesce turns a missing MAC value into an empty string, which the pattern below
            // accepts as zero addresses.
            const QString last = QStringLiteral(
                "select version || '|' || coalesce(mac_addr, '') from admin.session_log where schema_name = '%1' "
                "order by id desc limit 1").arg(c.login);
            const QStringList row = adminScalar(last).split(u'|');
            EXPECT_EQ(row.value(0), QStringLiteral("2.0.0.327"));
            // Accepts a list of MAC addresses written as six upper-case hex pairs joined by '-'
            // and separated by ", ", such as "00-1A-2B-3C-4D-5E, 00-1A-2B-3C-4D-5F", or an empty
            // string.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(([0-9A-F]{2}-){5}[0-9A-F]{2}(, |$))*$"))
                            .match(row.value(1)).hasMatch()) << row.value(1).toStdString();
        }
    }
    api::setProgramDir(folder.path());
}

// A login whose password begins and ends with blanks: only the untrimmed text opens the
// connection, and only the trimmed one is stored.
class PaddedPasswordTest : public MainProgramTest {
protected:
    // Gives the role school_002 a password with two leading and two trailing blanks; the
    // destructor sets the role back to its usual password so that later tests can sign in.
    PaddedPasswordTest() : MainProgramTest(QStringLiteral("school_002")) {
        testsupport::superuserExec(QStringLiteral("alter role school_002 password '  school_002 padded  '"));
    }
    ~PaddedPasswordTest() override {
        testsupport::superuserExec(
            QStringLiteral("alter role school_002 password '%1'").arg(testsupport::passwordOf(QStringLiteral("school_002"))));
    }
};

TEST_F(PaddedPasswordTest, UsesThePasswordAsTypedStoresItTrimmedAndOffersItAtTheNextStart) {
    // The unanswering address comes first, so the next start shows it while the stored server is
    // the cluster host.
    folder.writeServers({QStringLiteral("127.0.0.2"), cluster().host});
    {
        Tmain_form main;
        Tfrm_login login(&main);
        login.FormShow();
        fill(login, QStringLiteral("school_002"), QStringLiteral("  school_002 padded  "));
        login.btn_connectClick();
        ASSERT_TRUE(main.connection.isOpen()) << messages->texts().join(u'\n').toStdString();
    }
    // The settings file holds the password, so it must be readable by its owner only.
    const QFileDevice::Permissions perms = QFile::permissions(pg_connect::settings_file_name());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteOther)) << "readable by its owner only";

    Tmain_form main;
    Tfrm_login next(&main);
    next.FormShow();
    EXPECT_EQ(next.ed_server->text(), QStringLiteral("127.0.0.2")) << "the server field starts with the first line";
    EXPECT_EQ(next.ed_port->text(), QString::number(cluster().port));
    EXPECT_EQ(next.ed_database->text(), cluster().database);
    EXPECT_EQ(next.ed_login->text(), QStringLiteral("school_002"));
    // The password field offers the stored text, which has its blanks trimmed.
    EXPECT_EQ(next.ed_passwd->text(), QStringLiteral("school_002 padded"));
    EXPECT_EQ(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("server")), cluster().host);

    // the stored (trimmed) password is not the role's: only the text as typed opened the connection
    messages->clear();
    // Connecting with the trimmed text fails, because the role's password keeps its blanks.
    EXPECT_THROW(next.btn_connectClick(), api::Abort);
    EXPECT_FALSE(main.connection.isOpen());
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
}

}  // namespace
