/*
 * Accepts loopback connections one at a time on its own thread and walks each client through the
 * start of the PostgreSQL wire protocol: a GSS-encryption request gets "N", an SSL request gets
 * "S", and then a TLS server handshake runs with the given PEM certificate and EC key, without
 * asking for a client certificate. A connection adds to startups_ when the client sends any bytes
 * after the handshake. Every connection is then aborted. The constructor binds and starts the
 * thread, so port() can be used as soon as construction returns. The destructor sets stop_ and
 * joins the thread.
 */
#include "pg_tls_test_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QtEndian>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client puts one of these codes in bytes 4 to 7 of its first 8-byte packet, after the length
// field; the length itself is not checked.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssEncRequest = 80877104;

// Throws when the file cannot be opened for reading; otherwise returns the whole content.
QByteArray readFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + name.toStdString());
    return f.readAll();
}

}  // namespace

PgTlsTestServer::PgTlsTestServer(const QString& certificateFile, const QString& keyFile)
    : certificate_(certificateFile), key_(keyFile) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays 0 from the {} initialisation, so the kernel picks a free port, and
    // getsockname reads it back for port_.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on the loopback");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(listener_); });
}

// stop_ is seen within one 50 ms poll while the thread is idle, but only after up to several 5 s
// waits while it is serving a client. The listener is closed after the join, so the thread never
// polls a closed descriptor.
PgTlsTestServer::~PgTlsTestServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void PgTlsTestServer::run(int listener) {
    // Certificate and key are read once, on the server thread, before the first connection.
    const QSslCertificate certificate(readFile(certificate_), QSsl::Pem);
    const QSslKey key(readFile(key_), QSsl::Ec, QSsl::Pem);
    while (!stop_) {
        pollfd waiting{listener, POLLIN, 0};
        // Timeouts and poll errors both go round again, so stop_ is checked at least every 50 ms
        // between clients.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        QSslSocket socket;
        socket.setSocketDescriptor(client);
        // the client asks for TLS (after declining GSS encryption, if it asks for that first)
        bool tls = false;
        // At most two requests, a GSS one and then an SSL one. Any other code, or fewer than 8
        // bytes within 5 s, ends the exchange without TLS.
        for (int request = 0; request < 2 && !tls; ++request) {
            while (socket.bytesAvailable() < 8 && socket.waitForReadyRead(5000)) {
            }
            if (socket.bytesAvailable() < 8) break;
            const QByteArray packet = socket.read(8);
            const quint32 code = qFromBigEndian<quint32>(packet.constData() + 4);
            if (code == kGssEncRequest) {
                socket.write("N");
            } else if (code == kSslRequest) {
                socket.write("S");
                tls = true;
            } else {
                break;
            }
            socket.waitForBytesWritten(5000);
        }
        if (tls) {
            socket.setLocalCertificate(certificate);
            socket.setPrivateKey(key);
            socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            socket.startServerEncryption();
            // the start-up message is never answered
            if (socket.waitForEncrypted(5000) && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(5000)))
                ++startups_;
        }
        // Every connection is dropped here, whether or not TLS was reached.
        socket.abort();
    }
}
