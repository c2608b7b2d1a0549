/*
 * Lets the user pick a row from a reference query shown in a read-only grid, narrowing the list as
 * they type. set_query swaps the statement and run_query opens it and records titles and widths
 * for the first two columns. On show, FormShow takes the grid's current headers and widths as the
 * layout to keep. Each edit of the search text reopens the query with a wildcard name filter and
 * restores that layout. Enter in the grid or the button tags the dialog as selected and accepts
 * it.
 */
#include "generic_dialogs/Shared_dlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/db_grid.h"
#include "generic_dialogs/dialog_release.h"
#include "dialog_tag.h"
#include "db/query.h"
#include "registry.h"
#include "widgets/russian_layout_on_click.h"
#include "session.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_ref_sel);

Tfrm_ref_sel::Tfrm_ref_sel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ref_sel"));
    setWindowTitle(QStringLiteral("Выберите данные из справочника"));
    releaseWhenClosed(this);

    z_ref = new db::Query(connectionOrNull(), this);
    z_ref->setObjectName(QStringLiteral("z_ref"));
    lbl_search = api::named<QLabel>(QStringLiteral("lbl_search"), QStringLiteral("Текст для поиска"), this);
    ed_search = api::named<QLineEdit>(QStringLiteral("ed_search"), this);
    RussianLayoutOnClick::install(ed_search);
    grid_ref = new DbGrid(QStringLiteral("grid_ref"), z_ref, this);
    grid_ref->setReadOnly(true);
    // The dialog filters the grid's key presses, so Enter picks the current row instead of
    // reaching the grid.
    grid_ref->installEventFilter(this);
    btn_select = api::named<QPushButton>(QStringLiteral("btn_select"), QStringLiteral("Выбрать"), this);
    // Not auto-default, so Enter pressed elsewhere in the dialog does not press it.
    btn_select->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_search);
    layout->addWidget(ed_search);
    layout->addWidget(grid_ref, 1);
    layout->addWidget(btn_select, 0, Qt::AlignRight);
    resize(560, 480);

    api::connectAction(ed_search, &QLineEdit::textChanged, this, &Tfrm_ref_sel::ed_searchChange);
    api::connectAction(btn_select, &QPushButton::clicked, this, &Tfrm_ref_sel::btn_selectClick);
}

void Tfrm_ref_sel::set_query(const QString& sql) {
    // Closed first so the new statement is used on the next open.
    z_ref->close();
    z_ref->setSql(sql);
}

void Tfrm_ref_sel::run_query(const QString& title1, const QString& title2, int width1, int width2) {
    z_ref->open();
    titles_ = {title1, title2};
    widths_ = {width1, width2};
    applyColumns();
}

void Tfrm_ref_sel::applyColumns() {
    // Styles at most two columns, fewer if the query returns fewer fields. Each entry missing from
    // the title or width list is skipped.
    for (int column = 0; column < qMin(2, z_ref->fieldCount()); ++column) {
        if (column < titles_.size()) grid_ref->setColumnTitle(z_ref->fieldName(column), titles_.at(column));
        if (column < widths_.size()) grid_ref->setColumnWidth(column, widths_.at(column));
    }
}

void Tfrm_ref_sel::FormShow() {
    // The layout the caller gave is the one every search restores.
    titles_.clear();
    widths_.clear();
    for (int column = 0; column < qMin(2, z_ref->fieldCount()); ++column) {
        titles_ << grid_ref->model()->headerData(column, Qt::Horizontal).toString();
        widths_ << grid_ref->columnWidth(column);
    }
    grid_ref->setFocus();
}

void Tfrm_ref_sel::ed_searchChange() {
    z_ref->close();
    // Wraps the text in % for a contains match: "ив" becomes "%ив%". par_name_all = 1 switches off
    // the match-all branch of the name condition.
    z_ref->param(QStringLiteral("par_name")).setText(u'%' + ed_search->text() + u'%');
    z_ref->param(QStringLiteral("par_name_all")).setInteger(1);
    z_ref->open();
    // Puts the recorded titles and widths back after reopening.
    applyColumns();
}

void Tfrm_ref_sel::btn_selectClick() {
    setTag(btn_select, kTagSelected);
    accept();
}

void Tfrm_ref_sel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool Tfrm_ref_sel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ref && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Goes through the button so Enter and a click take the same path. Returning true
            // keeps the key from reaching the grid.
            btn_select->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace api
