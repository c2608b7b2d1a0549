/*
 * Asks for a group name and a teacher picked from a lookup. Creating refuses a blank name with a
 * warning, puts focus back in the field and leaves through abortSilently. Otherwise it tags the
 * button as confirmed and accepts, and the caller reads ed_name and db_teachers.
 */
#include "generic_dialogs/Unit_single_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "abort.h"
#include "widgets/db_lookup_combo.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_single_input_dialog);

Tfrm_single_input_dialog::Tfrm_single_input_dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_single_input_dialog"));
    setWindowTitle(QStringLiteral("Создание группы"));

    lbl_group_name = api::named<QLabel>(QStringLiteral("lbl_group_name"), QStringLiteral("Группа"), this);
    ed_name = api::named<QLineEdit>(QStringLiteral("ed_name"), this);
    lbl_teacher = new QLabel(QStringLiteral("Преподаватель"), this);
    db_teachers = api::named<DbLookupCombo>(QStringLiteral("db_teachers"), this);
    btn_go = api::named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Создать"), this);

    auto* layout = new QFormLayout(this);
    layout->addRow(lbl_group_name, ed_name);
    layout->addRow(lbl_teacher, db_teachers);
    layout->addRow(btn_go);
    resize(420, 130);
    api::connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_single_input_dialog::btn_goClick);
}

void Tfrm_single_input_dialog::btn_goClick() {
    // A name made only of whitespace counts as blank.
    if (ed_name->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Нельзя указывать пустые значения поля. Введите текст"));
        ed_name->setFocus();
        // Exits through an exception, so the tag is not set and accept is not reached.
        abortSilently();
    }
    setTag(btn_go, kTagConfirmed);
    accept();
}

}  // namespace api
