// The settings file and the connection routines of the login.

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "abort.h"
#include "db/connection.h"
#include "main_test_env.h"
#include "net_f.h"
#include "pg_connect.h"

namespace {

using testsupport::cluster;

// Adds nothing to MainProgramTest; the tests use its folder and messages.
class SettingsFileTest : public MainProgramTest {};

TEST_F(SettingsFileTest, KeysAreWrittenOneByOneAndReadBackUnchanged) {
    const QString file = pg_connect::settings_file_name();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // The existing file has CRLF line ends and a value ending in a backslash, to check that
    // writing other keys leaves both as they were.
    folder.writeFile(QFileInfo(file).fileName(), "[security]\r\ncertpath=C:\\certs\\\r\n");

    // last_user is written twice, so the read below shows the second write replaced the first
    // instead of adding a duplicate. The passwd value holds "=", ";" and quotes, which must come
    // back verbatim.
    pg_connect::write_ini_file(file, QStringLiteral("user_data"), QStringLiteral("last_user"), QStringLiteral("school_001"));
    pg_connect::write_ini_file(file, QStringLiteral("user_data"), QStringLiteral("passwd"), QStringLiteral("a=b;c \"d\""));
    pg_connect::write_ini_file(file, QStringLiteral("user_data"), QStringLiteral("last_user"), QStringLiteral("school_002"));

    EXPECT_EQ(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("last_user")), QStringLiteral("school_002"));
    EXPECT_EQ(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("passwd")), QStringLiteral("a=b;c \"d\""));
    EXPECT_EQ(pg_connect::read_ini_file(QStringLiteral("security"), QStringLiteral("certpath")), QStringLiteral("C:\\certs\\"))
        << "other sections stay as they were";
    // A missing key and a missing section both read as an empty string.
    EXPECT_TRUE(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("port")).isEmpty());
    EXPECT_TRUE(pg_connect::read_ini_file(QStringLiteral("nothing"), QStringLiteral("here")).isEmpty());

    // After the writes the owner can write the file, and group and others can neither read nor
    // write it.
    const QFileDevice::Permissions perms = QFile::permissions(file);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    EXPECT_TRUE(messages->shown().isEmpty());
}

TEST_F(SettingsFileTest, MissingFileReadsAsEmpty) {
    // The fixture's folder holds no settings file at the start, so this read is of a missing file.
    EXPECT_FALSE(QFile::exists(pg_connect::settings_file_name()));
    EXPECT_TRUE(pg_connect::read_ini_file(QStringLiteral("user_data"), QStringLiteral("last_user")).isEmpty());
}

TEST_F(SettingsFileTest, UnwritableFileShowsTheMessageAndAbortsSilently) {
    const QString file = pg_connect::settings_file_name();
    // A directory now sits at the file's path, so writing fails. The routine shows one error
    // message containing the error description and then throws api::Abort.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_THROW(pg_connect::write_ini_file(file, QStringLiteral("user_data"), QStringLiteral("port"), QStringLiteral("5432")),
                 api::Abort);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.contains(QStringLiteral("\rОписание ошибки: ")));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
}

// The certificate folder of the settings file names the files of the login trying now.
TEST_F(SettingsFileTest, ConnectionUsesTheCertificateFolderAndTheCurrentLogin) {
    // The certificate folder receives school_001's certificate and key, readable and writable by
    // the owner only, plus root.crt. certpath is written with a trailing slash.
    const QString certs = folder.file(QStringLiteral("certs"));
    QDir().mkpath(certs);
    for (const char* ext : {".crt", ".key"}) {
        const QString name = QStringLiteral("school_001") + QLatin1String(ext);
        QFile::copy(folder.file(name), certs + u'/' + name);
        QFile::setPermissions(certs + u'/' + name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QFile::copy(folder.file(QStringLiteral("root.crt")), certs + QStringLiteral("/root.crt"));
    folder.writeFile(QFileInfo(pg_connect::settings_file_name()).fileName(),
                     QStringLiteral("[security]\r\ncertpath=%1/\r\n").arg(certs).toUtf8());
    db::Connection connection;

    // a login without certificate files fails, naming its own files
    pg_connect::connect(connection, QStringLiteral("school_002"), testsupport::passwordOf(QStringLiteral("school_002")),
                        cluster().host, cluster().port, cluster().database);
    EXPECT_FALSE(pg_connect::state_connection(connection));
    EXPECT_FALSE(pg_connect::connect_error.isEmpty());
    EXPECT_EQ(connection.profile().sslcert, certs + QStringLiteral("/school_002.crt"));

    pg_connect::connect(connection, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")),
                        cluster().host, cluster().port, cluster().database);
    // On failure the connect error is printed.
    EXPECT_TRUE(pg_connect::state_connection(connection)) << pg_connect::connect_error.toStdString();
    EXPECT_TRUE(pg_connect::connect_error.isEmpty());
    EXPECT_EQ(connection.profile().sslcert, certs + QStringLiteral("/school_001.crt"));
    EXPECT_EQ(connection.profile().sslkey, certs + QStringLiteral("/school_001.key"));

    // the server is checked against the CA beside the certificates, the password bound to the channel
    EXPECT_EQ(connection.profile().sslmode, QStringLiteral("verify-full"));
    EXPECT_EQ(connection.profile().sslrootcert, certs + QStringLiteral("/root.crt"));
    EXPECT_EQ(connection.profile().channelBinding, QStringLiteral("require"));

    // After disconnect the connection reports itself closed again.
    pg_connect::disconnect(connection);
    EXPECT_FALSE(pg_connect::state_connection(connection));

    // without the CA beside the certificates nothing is tried: the server could not be checked
    ASSERT_TRUE(QFile::remove(certs + QStringLiteral("/root.crt")));
    // With root.crt removed, the attempt is refused, and the message starts with the full path of
    // the missing file followed by ". ".
    pg_connect::connect(connection, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")),
                        cluster().host, cluster().port, cluster().database);
    EXPECT_FALSE(pg_connect::state_connection(connection));
    EXPECT_TRUE(pg_connect::connect_error.startsWith(QStringLiteral("Отсутствует файл корневого сертификата ") + certs +
                                                     QStringLiteral("/root.crt. ")))
        << pg_connect::connect_error.toStdString();
}

TEST_F(SettingsFileTest, CertificateFolderWithoutTheFilesRefusesTheConnection) {
    // certpath points to a relative folder that holds no files, so the connection is refused with
    // some error text.
    folder.writeFile(QFileInfo(pg_connect::settings_file_name()).fileName(), "[security]\r\ncertpath=nowhere/\r\n");
    db::Connection connection;
    pg_connect::connect(connection, QStringLiteral("school_001"), testsupport::passwordOf(QStringLiteral("school_001")),
                        cluster().host, cluster().port, cluster().database);
    EXPECT_FALSE(pg_connect::state_connection(connection));
    EXPECT_FALSE(pg_connect::connect_error.isEmpty());
}

TEST(NetworkAdapters, AddressesAreUpperCaseHexPairsJoinedByDashesAndCommas) {
    const QString addresses = GetMACAdress();
    // Matches zero or more groups of six upper-case hex pairs joined by dashes, with groups
    // separated by ", ". The lookahead forbids a trailing separator, and an empty string also
    // matches.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(([0-9A-F]{2}-){5}[0-9A-F]{2}(, (?=.)|$))*$")).match(addresses).hasMatch())
        << addresses.toStdString();
}

}  // namespace
