/*
 * Runs the repository's certs script to make a certificate authority in a temporary folder, then
 * once per server or client certificate it issues. The folder stays until the object is destroyed.
 */
#include "test_certificates.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace testsupport {

TestCertificates::TestCertificates() {
    QTemporaryDir dir;
    // Auto-removal is off so that the folder outlives the local QTemporaryDir; the destructor
    // removes it.
    dir.setAutoRemove(false);
    dir_ = dir.path();
    run({QStringLiteral("ca"), dir_});
}

TestCertificates::~TestCertificates() { QDir(dir_).removeRecursively(); }

QString TestCertificates::server(const QString& name, const QStringList& hosts) {
    run(QStringList{QStringLiteral("server"), dir_, name} + hosts);
    return file(name + QStringLiteral(".crt"));
}

QString TestCertificates::client(const QString& name) {
    run({QStringLiteral("client"), dir_, name});
    return file(name + QStringLiteral(".crt"));
}

void TestCertificates::run(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral(DORV_SOURCE_DIR "/scripts/certs"), arguments);
    // A wait past 60 seconds, a crash or a non-zero exit code each throw, with the script's error
    // output in the message.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("scripts/certs failed: " + p.readAllStandardError()).toStdString());
}

}  // namespace testsupport
