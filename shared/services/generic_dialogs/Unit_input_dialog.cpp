/*
 * Collects one text and a date for the caller, alongside labels and a heading field that the
 * caller fills. Saving refuses a date that does not parse or a blank text: it shows a message and
 * leaves through abortSilently, so the dialog stays open. Otherwise it tags the save button as
 * confirmed and accepts. Cancel rejects without touching the tag.
 */
#include "generic_dialogs/Unit_input_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "abort.h"
#include "dates.h"
#include "generic_dialogs/dialog_release.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "widgets/russian_layout_on_click.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_input);

Tfrm_input::Tfrm_input(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_input"));
    setWindowTitle(QStringLiteral("Форма ввода информации"));
    releaseWhenClosed(this);

    lbl_paralel = api::named<QLabel>(QStringLiteral("lbl_paralel"), this);
    lbl_class = api::named<QLabel>(QStringLiteral("lbl_class"), this);
    ed_head = api::named<QLineEdit>(QStringLiteral("ed_head"), this);
    ed_field = api::named<QLineEdit>(QStringLiteral("ed_field"), this);
    RussianLayoutOnClick::install(ed_field);
    lbl_date = new QLabel(QStringLiteral("На дату"), this);
    date_create_class = api::named<QLineEdit>(QStringLiteral("date_create_class"), this);
    // Digits in day.month.year form with blanks as the fill, so an untouched field reads as dots
    // and spaces and fails the date check.
    date_create_class->setInputMask(QStringLiteral("99.99.9999; "));
    btn_input_add = api::named<QPushButton>(QStringLiteral("btn_input_add"), QStringLiteral("Сохранить"), this);
    btn_cancel = api::named<QPushButton>(QStringLiteral("btn_cancel"), QStringLiteral("Отмена"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lbl_paralel, 0, 0);
    layout->addWidget(lbl_class, 0, 1);
    layout->addWidget(ed_head, 1, 0, 1, 2);
    layout->addWidget(ed_field, 2, 0, 1, 2);
    layout->addWidget(lbl_date, 3, 0);
    layout->addWidget(date_create_class, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_input_add);
    buttons->addWidget(btn_cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);

    api::connectAction(btn_input_add, &QPushButton::clicked, this, &Tfrm_input::btn_input_addClick);
    api::connectAction(btn_cancel, &QPushButton::clicked, this, &Tfrm_input::btn_cancelClick);
}

void Tfrm_input::btn_input_addClick() {
    if (!fromShortDate(date_create_class->text()).isValid()) {
        error(QStringLiteral("Не указана дата создания класса либо формат даты введен с ошибкой "));
        // Clears the tag so an earlier confirmation does not linger after a refusal.
        setTag(btn_input_add, 0);
        // Leaves through an exception, so nothing below it runs.
        abortSilently();
    }
    // Text made only of whitespace counts as empty.
    if (ed_field->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Нельзя указывать пустые значения поля. Введите текст"));
        // Puts the cursor back in the field so the user can retype.
        ed_field->setFocus();
        abortSilently();
    }
    setTag(btn_input_add, kTagConfirmed);
    accept();
}

void Tfrm_input::btn_cancelClick() { reject(); }

}  // namespace api
