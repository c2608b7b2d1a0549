#include "payment_file.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "amount_text.h"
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

// The cells of a row as the import sends them: date, agent, account, amount, transaction.
struct RowCells {
    QString date, agent, account, amount, transaction;

    bool empty() const {
        for (const QString* cell : {&date, &agent, &account, &amount, &transaction})
            if (!cell->trimmed().isEmpty()) return false;
        return true;
    }
};

RowCells rowCells(const ooxml::SheetGrid& sheet, int r) {
    return {dateText(sheet.at(r, 1)), valueText(sheet.at(r, 2)), valueText(sheet.at(r, 3)), valueText(sheet.at(r, 4)),
            valueText(sheet.at(r, 5))};
}

}  // namespace

QString paymentRowsJson(const ooxml::SheetGrid& sheet, const RowProgress& progress) {
    QJsonArray rows;
    for (int r = 1; r <= sheet.rowCount; ++r) {
        const RowCells cells = rowCells(sheet, r);
        QJsonObject row;
        row.insert(QStringLiteral("n"), r);
        row.insert(QStringLiteral("d"), cells.date);
        row.insert(QStringLiteral("t"), cells.agent);
        row.insert(QStringLiteral("a"), cells.account);
        // the amount as written: the server reads it (public.read_amount) and names a faulty one
        row.insert(QStringLiteral("s"), cells.amount);
        // the agent's transaction number, when the file has a fifth column
        row.insert(QStringLiteral("r"), cells.transaction);
        rows.append(row);
        if (progress) progress(r, sheet.rowCount);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

PaymentFileTotal paymentFileTotal(const ooxml::SheetGrid& sheet) {
    PaymentFileTotal total;
    for (int r = 1; r <= sheet.rowCount; ++r) {
        const RowCells cells = rowCells(sheet, r);
        if (cells.empty()) continue;
        ++total.payments;
        total.kopecks += api::parseAmountKopecks(cells.amount).value_or(0);
    }
    return total;
}

}  // namespace staffdesk
