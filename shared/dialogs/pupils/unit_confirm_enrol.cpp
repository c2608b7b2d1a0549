/*
 * Provides the date edit and the date check shared by the pupil confirmation dialogs, plus the
 * enrolment confirmation dialog. The dialog shows the account, the full name, a class and a date
 * edit. "Применить" goes through confirmDate, which either rejects the text and keeps the dialog
 * open, or tags btn_go and accepts.
 */
#include "pupils/unit_confirm_enrol.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dates.h"
#include "dialog_tag.h"
#include "generic_dialogs/dialog_release.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_confirm_enrol);

QLineEdit* newDateEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Mask of required digits with fixed dots. Empty positions show as spaces, so an untouched
    // edit's text is not a valid date.
    edit->setInputMask(QStringLiteral("99.99.9999; "));
    return edit;
}

void confirmDate(QDialog& dialog, QPushButton& button, const QLineEdit& date, const QString& message) {
    // Validity is decided only by fromShortDate on the edit's text. A partly filled mask fails
    // here.
    if (!fromShortDate(date.text()).isValid()) {
        error(message);
        // The tag is reset to 0 on failure. An earlier successful press therefore does not leave a
        // stale confirmation.
        setTag(&button, 0);
        return;
    }
    setTag(&button, kTagConfirmed);
    dialog.accept();
}

namespace {
// File-local label factory. The name must be Latin-1 text.
QLabel* named(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
}  // namespace

Tfrm_confirm_enrol::Tfrm_confirm_enrol(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_confirm_enrol"));
    setWindowTitle(QStringLiteral("Подтверждение"));
    releaseWhenClosed(this);
    lbl_account_id = named(this, "lbl_account_id");
    lbl_full_name = named(this, "lbl_full_name");
    // lbl_source and lbl_date_enrol start with default captions that the caller may replace, for
    // example for a taking-out.
    lbl_source = named(this, "lbl_source", QStringLiteral("Класс"));
    lbl_full_class_name = named(this, "lbl_full_class_name");
    lbl_date_enrol = named(this, "lbl_date_enrol", QStringLiteral("на дату"));
    date_enrol = newDateEdit(this, QStringLiteral("date_enrol"));
    btn_go = new QPushButton(QStringLiteral("Применить"), this);
    btn_go->setObjectName(QStringLiteral("btn_go"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("№ счета"), this), 0, 0);
    layout->addWidget(lbl_account_id, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ф.И.О"), this), 1, 0);
    layout->addWidget(lbl_full_name, 1, 1);
    layout->addWidget(lbl_source, 2, 0);
    layout->addWidget(lbl_full_class_name, 2, 1);
    layout->addWidget(lbl_date_enrol, 3, 0);
    layout->addWidget(date_enrol, 3, 1);
    // The button is placed at row 4 under the value column, aligned right.
    layout->addWidget(btn_go, 4, 1, Qt::AlignRight);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_confirm_enrol::btn_goClick);
}

void Tfrm_confirm_enrol::btn_goClick() {
    confirmDate(*this, *btn_go, *date_enrol,
                QStringLiteral("Не указана дата зачисления учащегося либо формат даты введен с ошибкой "));
}

}  // namespace api
