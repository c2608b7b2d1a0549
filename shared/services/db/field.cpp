/*
 * Reads and converts one cell of a Query, addressed by a record index into the query's records
 * (not a visible row) and a column. Every read goes back to the query, so a Field sees edits made
 * after it was taken. Conversions turn null into empty, zero or invalid values, and throw DbError
 * when a value cannot be read as a number.
 */
#include "db/field.h"

#include "db/db_error.h"
#include "db/query.h"

namespace db {

QString Field::name() const { return query_->fieldName(column_); }

bool Field::isNull() const { return query_->cellIsNull(record_, column_); }

QVariant Field::value() const { return query_->cell(record_, column_); }

QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A timestamp at exactly 00:00:00 shows as a bare date; any other time is shown with its
        // seconds.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    // Doubles show the server's own text for the cell rather than a reformatted double.
    case QMetaType::Double: return query_->cellText(record_, column_);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

qint64 Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    // Doubles are rounded half away from zero, so 2.5 gives 3.
    if (v.typeId() == QMetaType::Double) return qRound64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("\"%1\" не является целым числом").arg(v.toString()));
    return n;
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString
                         ? QString(v.toString()).replace(u',', u'.').toDouble(&ok)
                         : v.toDouble(&ok);
    if (!ok) throw DbError(QStringLiteral("\"%1\" не является числом").arg(v.toString()));
    return d;
}

QDate Field::asDate() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // Only the first ten characters count, tried as dd.MM.yyyy and then as ISO; if neither
        // matches, the result is an invalid date.
        QDate d = QDate::fromString(s.left(10), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) d = QDate::fromString(s.left(10), Qt::ISODate);
        return d;
    }
    default: return {};
    }
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool Field::asBool() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString) return v.toString() == QLatin1String("t") || v.toString() == QLatin1String("1");
    return v.toBool();
}

void Field::setValue(const QVariant& v) const {
    // The write goes to the query's current record through setFieldValue; record_ plays no part in
    // it.
    const_cast<Query*>(query_)->setFieldValue(column_, v);
}

}  // namespace db
