/*
 * Serves one fixed body over HTTP, or over HTTPS once useTls has named a certificate, on a
 * loopback port that the system picks at construction. incomingConnection wraps each accepted
 * descriptor in a QSslSocket and routes every readyRead of it to answer. answer gathers the
 * request in a property of the socket until the blank line that ends the header arrives, then
 * writes the status line, the headers and the body once. The ending setting decides how much of
 * the body is written and whether the socket is closed afterwards.
 */
#include "http_test_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include "test_certificates.h"

namespace {

QByteArray readFile(const QString& name) {
    QFile f(name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

// Port 0 lets the system choose a free port; listening here means url() can report the port as
// soon as the server exists.
HttpTestServer::HttpTestServer(QByteArray body, int status) : body_(std::move(body)), status_(status) {
    listen(QHostAddress::LocalHost, 0);
}

// The certificate and key files are read again for each accepted connection, so this affects only
// connections that arrive later.
void HttpTestServer::useTls(const QString& certificateFile) { certificate_ = certificateFile; }

QString HttpTestServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(certificate_.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(serverPort())
        .arg(path);
}

void HttpTestServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (!certificate_.isEmpty()) {
        socket->setLocalCertificate(QSslCertificate(readFile(certificate_), QSsl::Pem));
        // The key file name comes from keyOf, and the key is loaded as an elliptic-curve PEM key,
        // so the certificate must carry an EC key.
        socket->setPrivateKey(QSslKey(readFile(testsupport::TestCertificates::keyOf(certificate_)), QSsl::Ec, QSsl::Pem));
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->startServerEncryption();
    }
}

void HttpTestServer::answer(QTcpSocket* socket) {
    // a GET fits in one read; answer it once the header is complete
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    const QByteArray body = status_ == 200 ? body_ : QByteArray("not found");
    // Content-Length always gives the full body size, even when less is sent, so the client can
    // see that the transfer came up short.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status_) + (status_ == 200 ? " OK" : " Not Found") +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    // in pieces, so the transfer reports progress more than once
    const qsizetype sent = ending_ == Ending::Complete ? body.size() : body.size() / 2;
    for (qsizetype at = 0; at < sent; at += 16384) socket->write(body.mid(at, qMin<qsizetype>(16384, sent - at)));
    // A stalled answer leaves the socket open, so the client waits for bytes that never come
    // instead of seeing the connection end.
    if (ending_ != Ending::Stalled) socket->disconnectFromHost();
}
