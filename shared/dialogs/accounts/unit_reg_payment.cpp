/*
 * Builds the manual payment dialog and checks its values on "Добавить". btn_goClick tests three
 * things in order: the account is not empty, the amount is not empty, and the amount is readable.
 * The first failure shows a warning and returns, leaving the dialog open. When all pass it sets
 * the confirmed tag on btn_go and closes, and the caller then reads the fields. The terminal list
 * is opened by the caller through ds_pay_terminal.
 */
#include "unit_reg_payment.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "amount_text.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_reg_payment);

Tfrm_reg_payment::Tfrm_reg_payment(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_reg_payment"));
    setWindowTitle(QStringLiteral("Зарегистрировать платеж"));
    sel_date_payment = datePicker(QStringLiteral("sel_date_payment"), this);
    ds_pay_terminal = new db::Query(QStringLiteral("ds_pay_terminal"), this);
    db_terminal = named<DbLookupCombo>(QStringLiteral("db_terminal"), this);
    db_terminal->setQuery(ds_pay_terminal, QStringLiteral("pay_terminal_id"), QStringLiteral("name"));
    ed_account = named<QLineEdit>(QStringLiteral("ed_account"), this);
    ed_ntrans = named<QLineEdit>(QStringLiteral("ed_ntrans"), this);
    ed_ammount = named<QLineEdit>(QStringLiteral("ed_ammount"), this);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Добавить"), this);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_reg_payment::btn_goClick);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Дата"), sel_date_payment);
    fields->addRow(QStringLiteral("Терминал"), db_terminal);
    fields->addRow(QStringLiteral("№ счета"), ed_account);
    fields->addRow(QStringLiteral("№ Транзакции"), ed_ntrans);
    fields->addRow(QStringLiteral("Сумма"), ed_ammount);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size dialog
}

void Tfrm_reg_payment::btn_goClick() {
    // trimmed() makes a field of blanks count as empty.
    if (ed_account->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Не указан номер счета. "));
        return;
    }
    if (ed_ammount->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Не указана сумма платежа. "));
        return;
    }
    // The untrimmed text is parsed. amountRefusal builds the message from that same text, and
    // focus then goes back to the amount.
    if (!parseAmountKopecks(ed_ammount->text())) {
        warning(amountRefusal(ed_ammount->text()));
        ed_ammount->setFocus();
        return;
    }
    setTag(btn_go, kTagConfirmed);
    // close() makes exec() return Rejected, so the tag on btn_go is the only sign for the caller
    // that the values passed.
    close();
}

}  // namespace api
