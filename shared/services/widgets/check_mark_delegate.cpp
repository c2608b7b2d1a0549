/*
 * Turns each cell into a check mark or a cross: the caller's function judges the cell's display
 * value, and the static mark restyles the option, so other delegates can draw the same mark.
 */
#include "widgets/check_mark_delegate.h"

namespace api {

CheckMarkDelegate::CheckMarkDelegate(Yes yes, QObject* parent) : QStyledItemDelegate(parent), yes_(std::move(yes)) {}

void CheckMarkDelegate::mark(QStyleOptionViewItem* option, bool yes) {
    static const QString kCheck = QString(QChar(0x2714));
    static const QString kCross = QString(QChar(0x2718));
    option->text = yes ? kCheck : kCross;
    option->font.setPointSize(14);
    option->font.setBold(true);
    option->displayAlignment = Qt::AlignCenter;
    const QColor colour = yes ? QColor(0, 128, 0) : QColor(255, 0, 0);
    // The highlighted text gets the same colour, so the mark stays green or red when the cell is
    // selected.
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}

void CheckMarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    mark(option, yes_(index.data(Qt::DisplayRole)));
}

}  // namespace api
