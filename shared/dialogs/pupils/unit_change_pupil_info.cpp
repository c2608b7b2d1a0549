/*
 * Builds a pupil card with surname, first name, patronymic, birth date, an account-lock check box
 * and a lock reason. Before showing, the caller fills the fields and sets blocked to the stored
 * lock state. "Сохранить" tags itself and accepts. The reason edit follows whether the check box
 * differs from blocked.
 */
#include "pupils/unit_change_pupil_info.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_tag.h"
#include "pupils/unit_confirm_enrol.h"
#include "registry.h"
#include "user_action.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_pupil_change_info);

Tfrm_pupil_change_info::Tfrm_pupil_change_info(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_pupil_change_info"));
    setWindowTitle(QStringLiteral("Редактирование данные учащегося"));
    // Local factory for named line edits owned by the dialog.
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Edit_last_name = edit("Edit_last_name");
    Edit_first_name = edit("Edit_first_name");
    Edit_middle_name = edit("Edit_middle_name");
    // The birth date uses the shared confirmation-dialog date edit, with its digit mask and blank
    // spaces.
    edit_birthday = newDateEdit(this, QStringLiteral("edit_birthday"));
    check_blocked = new QCheckBox(QStringLiteral("Счет заблокирован"), this);
    check_blocked->setObjectName(QStringLiteral("check_blocked"));
    edit_reason_lock = edit("edit_reason_lock");
    btn_save = new QPushButton(QStringLiteral("Сохранить"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Фамилия"), Edit_last_name);
    layout->addRow(QStringLiteral("Имя"), Edit_first_name);
    layout->addRow(QStringLiteral("Отчество"), Edit_middle_name);
    layout->addRow(QStringLiteral("Дата рождения"), edit_birthday);
    layout->addRow(check_blocked);
    layout->addRow(QStringLiteral("Причина блокир"), edit_reason_lock);
    layout->addRow(btn_save);
    // clicked fires only on user clicks, so setting the check box in code does not update the
    // reason edit.
    connectAction(check_blocked, &QCheckBox::clicked, this, &Tfrm_pupil_change_info::check_blockedClick);
    connectAction(btn_save, &QPushButton::clicked, this, &Tfrm_pupil_change_info::btn_saveClick);
}

// The reason is editable only while the box differs from the stored state. For example, with
// blocked true, unticking enables it and ticking again disables it. Until the first click, the
// edit keeps its starting state, which is enabled unless the caller changes it.
void Tfrm_pupil_change_info::check_blockedClick() { edit_reason_lock->setEnabled(check_blocked->isChecked() != blocked); }

void Tfrm_pupil_change_info::btn_saveClick() {
    setTag(btn_save, kTagConfirmed);
    accept();
}

}  // namespace api
