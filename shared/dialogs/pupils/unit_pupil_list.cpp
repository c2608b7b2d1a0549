/*
 * A dialog that shows pupils in a read-only grid; the caller loads and opens z_pupil_list, and the
 * chosen pupil is the grid's current row. Pressing the button marks the choice and accepts the
 * dialog.
 */
#include "unit_pupil_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "db/query.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_pupil_list);

Tfrm_pupil_list::Tfrm_pupil_list(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_pupil_list"));
    setWindowTitle(QStringLiteral("Список учащихся, удовлетворяющих критериям поиска"));
    lbl_caption = new QLabel(QStringLiteral("По заданным критериям поиска были найдены множества записей:"), this);
    z_pupil_list = new db::Query(this);
    z_pupil_list->setObjectName(QStringLiteral("z_pupil_list"));
    grid_pupil_list = new DbGrid(this);
    grid_pupil_list->setObjectName(QStringLiteral("grid_pupil_list"));
    grid_pupil_list->setQuery(z_pupil_list);
    grid_pupil_list->setReadOnly(true);
    btn_save = new QPushButton(QStringLiteral("Выбрать"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    connectAction(btn_save, &QPushButton::clicked, this, &Tfrm_pupil_list::btn_saveClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_caption);
    layout->addWidget(grid_pupil_list, 1);
    layout->addLayout(buttons);
    resize(560, 320);
}

void Tfrm_pupil_list::btn_saveClick() {
    // The tag on btn_save tells the caller that a choice was made. Closing the dialog any other
    // way does not set it.
    setTag(btn_save, kTagConfirmed);
    accept();
}

}  // namespace api
