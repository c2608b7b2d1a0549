#include "refund_request_print.h"

#include "staffdesk_db.h"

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
    return refundRequestsDb.run([&] { return api::printWordForm(QStringLiteral("refund_request_blank.dot"), values); });
}

}  // namespace staffdesk
