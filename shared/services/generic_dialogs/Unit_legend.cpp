/*
 * Shows a read-only legend of the marks used in the pupil grids. On every show the query is opened
 * through servicesDbUnlogged and the code column is hidden. The name column gets a title, a width
 * and a delegate that draws each name the way its code is drawn in those grids.
 */
#include "generic_dialogs/Unit_legend.h"

#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "widgets/db_grid.h"
#include "generic_dialogs/legend_marks.h"
#include "db/query.h"
#include "registry.h"
#include "services_db.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_legend);

namespace {

// Draws the name cell the way the pupil grids draw a row with that mark.
class LegendNameDelegate : public QStyledItemDelegate {
public:
    LegendNameDelegate(int codeColumn, QObject* parent) : QStyledItemDelegate(parent), codeColumn_(codeColumn) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Reads the code from the same row even though that column is hidden. Codes other than the
        // three handled marks keep the default look.
        switch (index.sibling(index.row(), codeColumn_).data(Qt::EditRole).toInt()) {
        case legend::CurrentPrivilege: option->backgroundBrush = legend::currentPrivilegeColor(); break;
        case legend::PrivilegeEndsThisMonth: option->backgroundBrush = legend::privilegeEndsColor(); break;
        case legend::Disability: option->font.setBold(true); break;
        default: break;
        }
    }

private:
    int codeColumn_;
};

}  // namespace

Tfrm_legend::Tfrm_legend(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_legend"));
    z_legend = new db::Query(QStringLiteral("z_legend"), this);
    grid_legend = new DbGrid(QStringLiteral("grid_legend"), z_legend, this);
    grid_legend->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_legend);
    resize(340, 160);
}

void Tfrm_legend::FormShow() {
    servicesDbUnlogged.open(*z_legend, QStringLiteral("Tfrm_legend.FormShow"));
    grid_legend->setColumnHiddenByName(QStringLiteral("code"), true);
    grid_legend->setColumnTitle(QStringLiteral("name"), QStringLiteral("Значение"));
    grid_legend->setColumnWidthByName(QStringLiteral("name"), 280);
    const int nameColumn = grid_legend->columnOf(QStringLiteral("name"));
    // Installs the delegate only once across repeated shows, and not at all if the query has no
    // name column.
    if (nameColumn >= 0 && !grid_legend->itemDelegateForColumn(nameColumn))
        grid_legend->setItemDelegateForColumn(
            nameColumn, new LegendNameDelegate(grid_legend->columnOf(QStringLiteral("code")), grid_legend));
}

void Tfrm_legend::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

}  // namespace api
