#include "editable_columns.h"

#include <QLineEdit>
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

// The cell is typed as text, whatever its type: the page checks the number when the row is
// posted and refuses what is not one with its own message (a spin box would have dropped
// the extra decimals or the letters without a word).
class TextEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }
};

}  // namespace

void allowEditing(api::DbGrid* grid, const QStringList& fields) {
    db::Query* rows = grid->query();
    if (!rows || !rows->isOpen()) return;
    for (int column = 0; column < rows->fieldCount(); ++column) {
        const bool editable = fields.contains(rows->fieldName(column), Qt::CaseInsensitive);
        QAbstractItemDelegate* current = grid->itemDelegateForColumn(column);
        if (editable && !dynamic_cast<TextEditor*>(current))
            grid->setItemDelegateForColumn(column, new TextEditor(grid));
        else if (!editable && !current)
            grid->setItemDelegateForColumn(column, new NoEditor(grid));
    }
}

}  // namespace extraedu
