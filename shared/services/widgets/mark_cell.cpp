/*
 * Restyles an item view cell as a coloured check or cross mark; MarkDelegate lets the base class
 * fill the option first and then overrides its look.
 */
#include "widgets/mark_cell.h"

namespace api {

void showAsMark(QStyleOptionViewItem* option, bool yes) {
    const QColor colour = yes ? QColor(0, 128, 0) : QColor(255, 0, 0);
    option->text = QString(QChar(yes ? 0x2714 : 0x2718));
    option->font.setPointSize(14);
    option->font.setBold(true);
    option->displayAlignment = Qt::AlignCenter;
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}

void MarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Both sides compare as strings, so a yes value of integer 1 matches a cell holding "1".
    showAsMark(option, index.data().toString() == yes_.toString());
}

}  // namespace api
