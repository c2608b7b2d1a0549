/*
 * A delegate that draws in bold the rows its caller's function names and, given a non-negative
 * count of decimals, formats the cell text through FixedDecimalsDelegate::format.
 */
#include "widgets/bold_rows_delegate.h"

#include "widgets/fixed_decimals_delegate.h"

namespace api {

BoldRowsDelegate::BoldRowsDelegate(Bold bold, int decimals, QObject* parent)
    : QStyledItemDelegate(parent), bold_(std::move(bold)), decimals_(decimals) {}

QString BoldRowsDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // A negative count leaves the default, locale-dependent text of the base delegate.
    if (decimals_ < 0) return QStyledItemDelegate::displayText(value, locale);
    return FixedDecimalsDelegate::format(value.toString(), decimals_);
}

void BoldRowsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (isBold(index.row())) option->font.setBold(true);
}

}  // namespace api
