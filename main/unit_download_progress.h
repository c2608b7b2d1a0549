#pragma once
// The update download window: shows the progress of the installer's download.

#include <QDialog>
#include <QUrl>

class QCryptographicHash;
class QIODevice;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;

class Tfrm_download_alert : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_download_alert(QWidget* parent = nullptr);

    // Downloads the address into the device with a GET, the bar following the transfer, and
    // feeds every byte received to the digest. A TLS server is checked against the system's
    // CAs and the project's root.crt. Blocks until the transfer ends; throws api::AppError
    // with the reason in Russian when it fails, stalls (no byte for stall_timeout_ms) or ends
    // short of the length the server announced.
    void download(const QUrl& url, QIODevice& target, QCryptographicHash& digest);

    // How long the transfer may go without a byte before it is abandoned.
    static int stall_timeout_ms;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QNetworkAccessManager* IdHTTP1;

private:
    void IdHTTP1WorkBegin(qint64 size);
    void IdHTTP1Work(qint64 count);
};
