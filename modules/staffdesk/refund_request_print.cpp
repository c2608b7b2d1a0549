/*
 * Formats the refund form's amount and class line, and fills the Word form through
 * refundRequestsDb.
 */
#include "refund_request_print.h"

#include "amount_text.h"
#include "staffdesk_db.h"

namespace staffdesk {

QString refundFormAmount(const QString& amount) {
    const auto kopecks = api::parseAmountKopecks(amount, api::AmountSign::NegativeAllowed);
    // Text that does not parse as an amount is printed exactly as given.
    return kopecks ? api::amountShown(*kopecks) : amount;
}

QString refundFormClass(const QString& parallel, const QString& className) {
    // Both sides are trimmed, so an empty parallel leaves just the class.
    if (parallel.trimmed() == QLatin1String("666")) return className.trimmed();
    return (parallel + u' ' + className).trimmed();
}

QString printRefundRequest(const RefundFormValues& values) {
    return refundRequestsDb.run([&] { return api::printWordForm(QStringLiteral("refund_request_blank.dot"), values).path; });
}

}  // namespace staffdesk
