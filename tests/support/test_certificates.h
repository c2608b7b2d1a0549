#pragma once
// A certificate authority of a test's own (scripts/certs in a temporary folder) and the
// certificates it issues: servers for given hosts, clients, each with its one key usage.

#include <QString>
#include <QStringList>

namespace testsupport {

class TestCertificates {
public:
    TestCertificates();  // makes the CA: root.crt, root.key
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    QString rootCertificate() const { return file(QStringLiteral("root.crt")); }
    // <name>.crt for the hosts (serverAuth); returns the certificate file, the key is <name>.key
    QString server(const QString& name, const QStringList& hosts);
    // <name>.crt with CN = name (clientAuth)
    QString client(const QString& name);
    QString file(const QString& name) const { return dir_ + u'/' + name; }
    static QString keyOf(const QString& certificate) { return certificate.chopped(4) + QStringLiteral(".key"); }

private:
    void run(const QStringList& arguments);
    QString dir_;
};

}  // namespace testsupport
