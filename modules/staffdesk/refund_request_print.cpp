#include "refund_request_print.h"

#include "app_error.h"
#include "messages.h"
#include "ooxml/docx_document.h"
#include "ooxml/error.h"
#include "reports/report_files.h"
#include "staffdesk_db.h"
#include "wait_cursor.h"

namespace staffdesk {

QString refundFormAmount(const QString& amount) {
    bool ok = false;
    const double value = QString(amount).replace(u',', u'.').toDouble(&ok);
    if (!ok) return amount;
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

QString refundFormClass(const QString& parallel, const QString& className) {
    if (parallel.trimmed() == QLatin1String("666")) return className.trimmed();
    return (parallel + u' ' + className).trimmed();
}

QString printRefundRequest(const RefundFormValues& values) {
    api::WaitCursor wait;
    const QString templateName = QStringLiteral("refund_request_blank.dot");
    return refundRequestsDb.run([&] {
        try {
            auto document = ooxml::DocxDocument::open(api::resolveDocumentTemplate(templateName).toStdString());
            for (const auto& [bookmark, text] : values) {
                const std::string name = bookmark.toStdString();
                if (document.hasBookmark(name)) document.setBookmark(name, text.toStdString());
                else api::warning(QStringLiteral("Bookmark ") + bookmark + QStringLiteral(" not found."));
            }
            return api::handOverDocument(document, api::reportBaseName(templateName));
        } catch (const ooxml::Error& e) {
            throw api::AppError(QString::fromUtf8(e.what()));
        }
    });
}

}  // namespace staffdesk
