#pragma once
// A yes/no cell drawn as a mark, as every grid of the program shows one: a green check for
// yes, a red cross for no, bold, 14 points, centred (the check and cross of a symbol font).

#include <QStyledItemDelegate>

#include "api_export.h"

namespace api {

// Makes the cell's look that of the mark.
API_EXPORT void showAsMark(QStyleOptionViewItem* option, bool yes);

// A column of marks: yes where the cell's value equals the given one.
class API_EXPORT MarkDelegate : public QStyledItemDelegate {
public:
    MarkDelegate(const QVariant& yesValue, QObject* parent) : QStyledItemDelegate(parent), yes_(yesValue) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QVariant yes_;
};

}  // namespace api
