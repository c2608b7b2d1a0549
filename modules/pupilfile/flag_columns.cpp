/*
 * Draws the two flag columns. FlagDelegate paints a coloured square for the work table's attr
 * value, then draws the rest of the cell beside it without text. TrackingDelegate shows the
 * tracking value as a bold, centred tick or cross in green or red.
 */
#include "flag_columns.h"

#include <QPainter>

namespace pupilfile {

QColor FlagDelegate::colourOf(const QVariant& flag) {
    // A null, missing or unknown flag gives an invalid colour, so paint draws no square and the
    // cell keeps its full width.
    if (!flag.isValid() || flag.isNull()) return {};
    switch (flag.toInt()) {
    case 1: return QColor(0, 160, 0);
    case 2: return QColor(230, 200, 0);
    case 0: return QColor(220, 0, 0);
    default: return {};
    }
}

void FlagDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem rest = option;
    initStyleOption(&rest, index);
    rest.text.clear();  // the flag's number is not shown
    const QColor colour = colourOf(index.data(Qt::EditRole));
    const int side = option.rect.height();
    if (colour.isValid()) {
        const QRect square(option.rect.left(), option.rect.top(), side, side);
        painter->fillRect(square.adjusted(2, 2, -2, -2), colour);
        rest.rect.setLeft(option.rect.left() + side);
    }
    // The empty index makes the base drawing use the prepared option as it stands, with its
    // cleared text and its rect narrowed past the square.
    QStyledItemDelegate::paint(painter, rest, QModelIndex());
}

QString TrackingDelegate::displayText(const QVariant& value, const QLocale&) const {
    // Only 0 is a tick. A null value also converts to 0, so it shows as tracked.
    return value.toInt() == 0 ? QStringLiteral("✔") : QStringLiteral("✘");
}

void TrackingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool tracked = index.data(Qt::EditRole).toInt() == 0;
    option->palette.setColor(QPalette::Text, tracked ? QColor(0, 128, 0) : QColor(255, 0, 0));
    option->displayAlignment = Qt::AlignCenter;
    option->font.setPointSize(12);
    option->font.setBold(true);
}

}  // namespace pupilfile
