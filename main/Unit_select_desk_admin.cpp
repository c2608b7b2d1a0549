/*
 * A modal dialog lists the duty administrators from the z_adm_list query in a read-only grid of
 * whole rows and ends with the row the user highlighted. On each show the grid hides every column
 * except index 1, the full name, then titles and sizes that column. The Выбрать button, the close
 * box and Escape all go through btn_select_admClick. It tags the button as confirmed and accepts,
 * so each of these paths ends the dialog as accepted.
 */
#include "Unit_select_desk_admin.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "db/query.h"
#include "widgets/db_grid.h"
#include "user_action.h"
#include "widgets/named.h"

Tfrm_desk_men::Tfrm_desk_men(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_desk_men"));
    setWindowTitle(QStringLiteral("Выбор дежурного администратора"));
    z_adm_list = new db::Query(QStringLiteral("z_adm_list"), this);
    grid_adm_list = new api::DbGrid(QStringLiteral("grid_adm_list"), z_adm_list, this);
    grid_adm_list->setReadOnly(true);
    grid_adm_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    btn_select_adm = api::named<QPushButton>(QStringLiteral("btn_select_adm"), QStringLiteral("Выбрать"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_adm_list, 1);
    layout->addWidget(btn_select_adm, 0, Qt::AlignRight);
    resize(420, 300);
    api::connectAction(btn_select_adm, &QPushButton::clicked, this, &Tfrm_desk_men::btn_select_admClick);
}

// Runs on every show, so visibility follows the fields the query has at that moment; a query with
// no fields hides nothing.
void Tfrm_desk_men::FormShow() {
    grid_adm_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_adm_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // columns 1 and 3 to 6 hidden; the full name alone is shown
    for (int column = 0; column < z_adm_list->fieldCount(); ++column)
        grid_adm_list->setColumnHidden(column, column != 1);
    grid_adm_list->setColumnTitle(QStringLiteral("full_name"), QStringLiteral("Ф.И.О"));
    grid_adm_list->setColumnWidthByName(QStringLiteral("full_name"), 375);
}

void Tfrm_desk_men::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tfrm_desk_men::btn_select_admClick() {
    // The tag is set before done(), so it is already in place when the dialog's exec returns to
    // the caller.
    api::setTag(btn_select_adm, api::kTagConfirmed);
    done(QDialog::Accepted);
}

// The close box (QDialog::closeEvent calls reject) and Escape end the dialog with the
// highlighted row too.
void Tfrm_desk_men::reject() { btn_select_admClick(); }
