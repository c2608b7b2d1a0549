/*
 * Shows a download's progress while download() fetches a file with one GET. A local event loop
 * waits for the reply to finish. Each chunk is written to the target, fed to the digest and added
 * to the bar through IdHTTP1WorkBegin and IdHTTP1Work. A single-shot stall timer is restarted by
 * every chunk and header change, and aborts the reply when it runs out. After the loop the outcome
 * is tested in a fixed order (write error, stall, short body, TLS failure, other network error),
 * and the first that applies is thrown as api::AppError.
 */
#include "unit_download_progress.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QTimer>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app_error.h"
#include "pg_connect.h"
#include "widgets/named.h"

Tfrm_download_alert::Tfrm_download_alert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_download_alert"));
    setWindowTitle(QStringLiteral("Индикатор загрузки обновления"));
    // The flags ask for a title but no close button, so the title bar offers no way to interrupt
    // the transfer.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = api::named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Идет процесс загрузки обновления на ваш компьютер."), this);
    Label2 = new QLabel(QStringLiteral("Пожалуйста не прерывайте процесс пока обновление не будет "
                                       "готово к установке"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = api::named<QProgressBar>(QStringLiteral("ProgressBar1"), this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    IdHTTP1 = api::named<QNetworkAccessManager>(QStringLiteral("IdHTTP1"), this);
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void Tfrm_download_alert::IdHTTP1WorkBegin(qint64 size) {
    // QProgressBar holds int, so the length is clamped: a 3 GB body gives 2147483647. Without a
    // Content-Length the header converts to 0, and the 0..0 range shows a busy indicator.
    ProgressBar1->setMaximum(int(qMin<qint64>(size, std::numeric_limits<int>::max())));
    ProgressBar1->setValue(0);
}

void Tfrm_download_alert::IdHTTP1Work(qint64 count) {
    // Capping at the maximum keeps the bar full when more arrives than was announced. With maximum
    // 0 the value stays 0.
    ProgressBar1->setValue(int(qMin<qint64>(ProgressBar1->value() + count, ProgressBar1->maximum())));
}

// This is static, so a change applies to every later download of any dialog.
int Tfrm_download_alert::stall_timeout_ms = 30000;

void Tfrm_download_alert::download(const QUrl& url, QIODevice& target, QCryptographicHash& digest) {
    QNetworkRequest request(url);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString projectCa = pg_connect::root_certificate_file();
    // The project CA is added to the system CAs, so a server certified by either is accepted. If
    // root.crt is missing, only the system CAs are used.
    if (QFileInfo::exists(projectCa)) tls.addCaCertificates(projectCa);
    request.setSslConfiguration(tls);
    QNetworkReply* reply = IdHTTP1->get(request);
    bool begun = false;
    bool stalled = false;
    qint64 received = 0;
    QString writeError;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(stall_timeout_ms);
    connect(&stall, &QTimer::timeout, this, [&] {
        stalled = true;
        reply->abort();
    });
    // An empty read returns early, so it neither restarts the timer nor begins the bar. The bar's
    // maximum is set from Content-Length once, at the first non-empty chunk.
    auto drain = [&] {
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty()) return;
        stall.start();
        if (!begun) {
            begun = true;
            IdHTTP1WorkBegin(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        }
        received += chunk.size();
        digest.addData(chunk);
        // Only the first write failure is recorded, and the reply is aborted so no further data is
        // taken.
        if (target.write(chunk) != chunk.size() && writeError.isNull()) {
            writeError = target.errorString();
            reply->abort();
        }
        IdHTTP1Work(chunk.size());
    };
    connect(reply, &QNetworkReply::readyRead, this, drain);
    // Headers arriving also restart the timer, so a body that starts slowly after them gets a full
    // interval.
    connect(reply, &QNetworkReply::metaDataChanged, &stall, qOverload<>(&QTimer::start));
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    stall.start();
    // If the reply has already finished, its finished signal will not come again, so the loop
    // would never quit. User input is held back while waiting.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    stall.stop();
    // This picks up bytes still buffered when finished arrived. It is skipped after a stall
    // because the reply was aborted.
    if (!stalled) drain();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const QNetworkReply::NetworkError replyErrorCode = reply->error();
    const bool failed = replyErrorCode != QNetworkReply::NoError;
    const QString replyError = reply->errorString();
    // Everything needed is read first, because the reply is deleted once control returns to an
    // event loop.
    reply->deleteLater();
    if (!writeError.isNull()) throw api::AppError(QStringLiteral("не удалось записать файл: ") + writeError);
    if (stalled)
        throw api::AppError(QStringLiteral("сервер обновлений не передал ни одного байта за %1 с, загрузка прервана")
                                .arg(stall_timeout_ms / 1000.0, 0, 'g', 3));
    // Checked before the network error, so a cut transfer reports its count, e.g. 800 received of
    // 1000 announced gives "800 байт из 1000".
    if (announced.isValid() && received < announced.toLongLong())
        throw api::AppError(QStringLiteral("файл обновления получен не полностью: %1 байт из %2")
                                .arg(received)
                                .arg(announced.toLongLong()));
    // A failed TLS handshake gets its own prefix about the server's authenticity; any other error
    // passes its text unchanged.
    if (failed && replyErrorCode == QNetworkReply::SslHandshakeFailedError)
        throw api::AppError(QStringLiteral("сервер обновлений не подтвердил свою подлинность: ") + replyError);
    if (failed) throw api::AppError(replyError);
}
