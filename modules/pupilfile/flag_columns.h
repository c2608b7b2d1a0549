#pragma once
// How the flag columns are drawn: the work table's status flag ("attr": 1 new - green,
// 2 partial match - yellow, 0 full match - red) as a coloured square at the left of the
// cell, and the card file's tracking state (0 tracked - a green tick, 1 not tracked - a
// red cross), centred and bold.

#include <QStyledItemDelegate>

namespace pupilfile {

class FlagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QColor colourOf(const QVariant& flag);  // invalid for no flag
};

class TrackingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace pupilfile
