#include "payment_file.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "ooxml/cell_value.h"
#include "ooxml/sheet_reader.h"

namespace staffdesk {

namespace {

QString textOf(const ooxml::SheetValue& cell) { return QString::fromStdString(cell.text); }

// A number as the server reads it: whole numbers without a point, others with up to 15
// significant digits and a decimal point (10.005 stays 10.005, so it is refused).
QString numberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString dateText(const ooxml::SheetValue& cell) {
    switch (cell.type) {
    case ooxml::CellType::Date:
    case ooxml::CellType::Number: {
        const auto d = ooxml::dateFromSerial(cell.number);
        return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))).toString(Qt::ISODate);
    }
    case ooxml::CellType::Empty: return {};
    default: return textOf(cell);
    }
}

QString valueText(const ooxml::SheetValue& cell) {
    switch (cell.type) {
    case ooxml::CellType::Number: return numberText(cell.number);
    case ooxml::CellType::Empty: return {};
    default: return textOf(cell);
    }
}

}  // namespace

QString paymentRowsJson(const ooxml::SheetGrid& sheet, const RowProgress& progress) {
    QJsonArray rows;
    for (int r = 1; r <= sheet.rowCount; ++r) {
        QJsonObject row;
        row.insert(QStringLiteral("n"), r);
        row.insert(QStringLiteral("d"), dateText(sheet.at(r, 1)));
        row.insert(QStringLiteral("t"), valueText(sheet.at(r, 2)));
        row.insert(QStringLiteral("a"), valueText(sheet.at(r, 3)));
        // the amount as written: the server reads it (public.read_amount) and names a faulty one
        row.insert(QStringLiteral("s"), valueText(sheet.at(r, 4)));
        // the agent's transaction number, when the file has a fifth column
        row.insert(QStringLiteral("r"), valueText(sheet.at(r, 5)));
        rows.append(row);
        if (progress) progress(r, sheet.rowCount);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

}  // namespace staffdesk
