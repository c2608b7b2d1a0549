#include "editable_columns.h"

#include <QStyledItemDelegate>

#include "db/query.h"
#include "widgets/db_grid.h"

namespace extraedu {

namespace {

class NoEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

}  // namespace

void allowEditing(api::DbGrid* grid, const QStringList& fields) {
    db::Query* rows = grid->query();
    if (!rows || !rows->isOpen()) return;
    for (int column = 0; column < rows->fieldCount(); ++column) {
        const bool editable = fields.contains(rows->fieldName(column), Qt::CaseInsensitive);
        QAbstractItemDelegate* current = grid->itemDelegateForColumn(column);
        if (editable) {
            if (dynamic_cast<NoEditor*>(current)) grid->setItemDelegateForColumn(column, nullptr);
        } else if (!current) {
            grid->setItemDelegateForColumn(column, new NoEditor(grid));
        }
    }
}

}  // namespace extraedu
