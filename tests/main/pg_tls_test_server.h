#pragma once
// A stand-in for a PostgreSQL server on the loopback that answers the client's TLS request
// and then presents the certificate it was given: what a rogue or misconfigured server does.
// It counts the clients that, once the handshake was over, sent their start-up message.
// It runs in a thread of its own, since the client's connection attempt blocks. Once the
// handshake is over it closes the connection: no attempt gets past it.

#include <QString>
#include <atomic>
#include <thread>

class PgTlsTestServer {
public:
    PgTlsTestServer(const QString& certificateFile, const QString& keyFile);
    ~PgTlsTestServer();
    int port() const { return port_; }
    // Whether a client went on past the TLS handshake and sent its start-up message (user,
    // database): it took the certificate for the server's.
    bool clientWentOn() const { return startups_ > 0; }

private:
    void run(int listener);
    QString certificate_, key_;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> startups_{0};
    std::thread thread_;
};
