#pragma once
// A yes/no column drawn as the program's grids draw one: a bold green check mark for yes and
// a bold red cross for no, 14 points, centred (the pay list's "ate" column, the account list's
// "Счет открыт").
//
//   grid->setItemDelegateForColumn(column, new api::CheckMarkDelegate(
//       [](const QVariant& value) { return value.toInt() == 0; }, grid));

#include <QStyledItemDelegate>
#include <functional>

#include "api_export.h"

namespace api {

class API_EXPORT CheckMarkDelegate : public QStyledItemDelegate {
public:
    using Yes = std::function<bool(const QVariant& value)>;
    CheckMarkDelegate(Yes yes, QObject* parent);

    // Draws the cell of an option as the mark of yes or no.
    static void mark(QStyleOptionViewItem* option, bool yes);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Yes yes_;
};

}  // namespace api
