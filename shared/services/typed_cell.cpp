/*
 * Converts the values of grid cells to whole numbers and dates. Bad input raises AppError, which
 * quotes the value and names the column.
 */
#include "typed_cell.h"

#include <cmath>

#include "app_error.h"
#include "dates.h"

namespace api {

qint64 wholeNumber(const QVariant& value, const QString& columnTitle) {
    if (value.isNull()) return 0;
    QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0;
    // Example: "12,5" becomes 12.5, which llround rounds half away from zero to 13; "-2,5" gives
    // -3.
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Unparsable text, infinities and magnitudes above 2147483647 are all refused.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 2147483647.0)
        throw api::AppError(QStringLiteral("Значение «%1» в столбце «%2» не является числом")
                                .arg(value.toString(), columnTitle));
    return std::llround(number);
}

QDate cellDate(const QVariant& value, const QString& columnTitle) {
    QDate date;
    // QDate and QDateTime values are taken as they are; anything else is parsed as dd.mm.yyyy
    // text.
    if (value.metaType().id() == QMetaType::QDate) date = value.toDate();
    else if (value.metaType().id() == QMetaType::QDateTime) date = value.toDateTime().date();
    else date = api::fromShortDate(value.toString().trimmed());
    if (!date.isValid())
        throw api::AppError(QStringLiteral("Значение «%1» в столбце «%2» не является датой в формате ДД.ММ.ГГГГ")
                                .arg(value.toString(), columnTitle));
    return date;
}

}  // namespace api
