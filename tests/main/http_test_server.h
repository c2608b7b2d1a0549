#pragma once
// A one-file HTTP server on the loopback for the update download: answers every GET with
// the body it was given, or with a 404 when told to; over TLS when given a certificate.
// It can also misbehave the ways a download goes wrong: end the body early, or stop
// sending halfway and keep the connection open.

#include <QByteArray>
#include <QTcpServer>

class QTcpSocket;

class HttpTestServer : public QTcpServer {
    Q_OBJECT
public:
    enum class Ending { Complete, Truncated, Stalled };

    explicit HttpTestServer(QByteArray body, int status = 200);
    // Serves HTTPS with the certificate (and its key beside it, <name>.key).
    void useTls(const QString& certificateFile);
    void setEnding(Ending ending) { ending_ = ending; }
    QString url(const QString& path = QStringLiteral("/setup-dorv.exe")) const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(QTcpSocket* socket);
    QByteArray body_;
    int status_;
    Ending ending_ = Ending::Complete;
    QString certificate_;
};
