/*
 * MenuPage wraps an api::MenuMatrix: prepare fills it, activate reads the cells on the first
 * activation only, and every activation returns the matrix to its remembered focus cell.
 */
#include "menu_page.h"

#include <QTableWidget>

#include "staffdesk_db.h"
#include "widgets/menu_matrix.h"

namespace staffdesk {

MenuPage::MenuPage(QWidget* parent)
    : StaffPage(parent),
      matrix_(new api::MenuMatrix(this, {menusDb, QStringLiteral("menu_rows"), QStringLiteral("menu_days"), QStringLiteral("menu_cells")},
                                  QStringLiteral("btn_refresh_menu"), 47)) {
    setObjectName(QStringLiteral("tab_menu"));
}

MenuPage::~MenuPage() { delete matrix_; }

void MenuPage::prepare() { matrix_->fill(); }

void MenuPage::activate() {
    if (!cellsRead_) {
        matrix_->fillCells();
        cellsRead_ = true;
    }
    matrix_->focusRemembered();
}

}  // namespace staffdesk
