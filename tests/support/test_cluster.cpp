/*
 * Locates the test cluster that the CTest fixture started by reading its cluster.env, and builds
 * on it: TLS connection profiles and open connections per login, superuser SQL piped to the
 * pgcluster script, the admin.check_books() report, and a throwaway program folder holding the
 * built plug-ins and one login's certificates. cluster() reads the file once and caches the
 * result. The other functions here call it, directly or through profileFor or connectAs, so each
 * of them throws when the fixture has not run.
 */
#include "test_cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

#include "db/query.h"

namespace testsupport {

const ClusterInfo& cluster() {
    // This is a function-local static, so the lambda runs on the first call only; if it throws,
    // the variable stays uninitialised and the next call reads the file again.
    static ClusterInfo info = [] {
        ClusterInfo c;
        c.dir = QStringLiteral(DORV_TEST_CLUSTER_DIR);
        QFile env(c.dir + QStringLiteral("/cluster.env"));
        if (!env.open(QIODevice::ReadOnly))
            throw std::runtime_error("the test cluster is not running (pgcluster fixture)");
        QTextStream in(&env);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            const qsizetype eq = line.indexOf(u'=');
            // Lines without '=' are skipped, and only the first '=' splits the line, so a value
            // may itself contain '='.
            if (eq < 0) continue;
            const QString key = line.left(eq);
            QString value = line.mid(eq + 1);
            // A value that starts with either quote loses its first and last characters, so
            // DBNAME="dorv" gives dorv.
            if (value.startsWith(u'"') || value.startsWith(u'\'')) value = value.mid(1, value.size() - 2);
            if (key == QLatin1String("PGPORT")) c.port = value.toInt();
            else if (key == QLatin1String("PGHOST")) c.host = value;
            else if (key == QLatin1String("DBNAME")) c.database = value;
            else if (key == QLatin1String("CERTDIR")) c.certDir = value;
        }
        if (c.host.isEmpty()) c.host = QStringLiteral("127.0.0.1");
        if (c.database.isEmpty()) c.database = QStringLiteral("dorv");
        if (c.certDir.isEmpty()) c.certDir = c.dir + QStringLiteral("/certs/clients");
        // When the chosen folder has a clients subfolder, certDir moves into it, so it ends at the
        // folder that holds the login files.
        if (QFileInfo::exists(c.certDir + QStringLiteral("/clients")))
            c.certDir += QStringLiteral("/clients");
        return c;
    }();
    return info;
}

QString passwordOf(const QString& login) { return login + QStringLiteral("_demo"); }

db::ConnectionProfile profileFor(const QString& login) {
    const ClusterInfo& c = cluster();
    db::ConnectionProfile p;
    p.host = c.host;
    p.port = c.port;
    p.database = c.database;
    p.user = login;
    p.password = passwordOf(login);
    // With verify-full, libpq checks the server certificate against root.crt and the host name.
    // With channel binding set to require, the connection fails unless authentication binds to the
    // TLS channel.
    p.sslmode = QStringLiteral("verify-full");
    p.channelBinding = QStringLiteral("require");
    p.sslrootcert = c.certDir + QStringLiteral("/root.crt");
    // The certificate and key are looked up by login, so login admin gives admin.crt and admin.key
    // in certDir.
    p.sslcert = c.certDir + u'/' + login + QStringLiteral(".crt");
    p.sslkey = c.certDir + u'/' + login + QStringLiteral(".key");
    return p;
}

std::unique_ptr<db::Connection> connectAs(const QString& login) {
    auto connection = std::make_unique<db::Connection>();
    connection->open(profileFor(login));
    return connection;
}

void superuserExec(const QString& sql) {
    const ClusterInfo& c = cluster();
    QProcess p;
    p.setProgram(QStringLiteral(DORV_SOURCE_DIR "/scripts/pgcluster"));
    p.setArguments({QStringLiteral("sql"), c.dir});
    p.start();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    // The write channel is closed so that the script reaches the end of the SQL. The exit status
    // and code decide whether to throw, not the result of the wait.
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("superuser SQL failed: " + p.readAllStandardError()).toStdString());
}

QStringList unreconciledBooks() {
    auto admin = connectAs(QStringLiteral("admin"));
    db::Query q(admin.get());
    q.setSql(QStringLiteral("select b::text from admin.check_books() b"));
    q.open();
    QStringList lines;
    // Each row of check_books() becomes one line of text; no rows give an empty list.
    for (q.first(); !q.eof(); q.next()) lines << q.field(0).asString();
    return lines;
}

ProgramFolder::ProgramFolder(const QString& login) {
    QTemporaryDir dir;
    // Auto-removal is off so that the folder survives the local QTemporaryDir; the destructor
    // removes it.
    dir.setAutoRemove(false);
    path_ = dir.path();
    QDir().mkpath(path_ + QStringLiteral("/lib/admin"));
    // The built plug-ins, linked so the folder behaves like an installed program.
    const QString built = QStringLiteral(DORV_PROGRAM_DIR "/lib");
    // Symbolic links to the built .so files; the admin plug-ins get their own subfolder, created
    // above.
    for (const QFileInfo& f : QDir(built).entryInfoList({QStringLiteral("*.so")}, QDir::Files))
        QFile::link(f.absoluteFilePath(), path_ + QStringLiteral("/lib/") + f.fileName());
    for (const QFileInfo& f : QDir(built + QStringLiteral("/admin")).entryInfoList({QStringLiteral("*.so")}, QDir::Files))
        QFile::link(f.absoluteFilePath(), path_ + QStringLiteral("/lib/admin/") + f.fileName());
    const ClusterInfo& c = cluster();
    for (const QString& ext : {QStringLiteral(".crt"), QStringLiteral(".key")}) {
        const QString target = path_ + u'/' + login + ext;
        QFile::copy(c.certDir + u'/' + login + ext, target);
        // Both files are made owner-only, because libpq refuses a private key file that the group
        // or others can read.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile::copy(c.certDir + QStringLiteral("/root.crt"), path_ + QStringLiteral("/root.crt"));
    // servers.txt starts with the cluster's host alone; a test can replace it through
    // writeServers.
    writeServers({c.host});
}

ProgramFolder::~ProgramFolder() { QDir(path_).removeRecursively(); }

void ProgramFolder::writeServers(const QStringList& hosts) {
    // One host per line, with no newline after the last one.
    writeFile(QStringLiteral("servers.txt"), hosts.join(u'\n').toUtf8());
}

void ProgramFolder::writeFile(const QString& name, const QByteArray& content) {
    QFile f(file(name));
    // Truncate replaces any earlier content rather than appending to it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + f.fileName().toStdString());
    f.write(content);
}

}  // namespace testsupport
