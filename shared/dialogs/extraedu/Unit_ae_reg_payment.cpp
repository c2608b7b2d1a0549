/*
 * Holds the values of a payment or refund on an extra-education account and offers three ways out.
 * "Добавить" and "Провести" both run valuesAccepted and close through closeWith only when it
 * passes. "Откатить" goes through closeWith with no checks. "Провести" and "Откатить" start
 * disabled, and the caller enables what fits. closeWith tags the pressed button and accepts, so
 * the caller learns which button it was from the tags.
 */
#include "extraedu/Unit_ae_reg_payment.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/date_picker.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_ae_payment_reg);

namespace {
// After trimming, the account must be exactly this many characters: "12345678" is refused, while "
// 123456789 " is accepted.
constexpr int kAccountLength = 9;
}

Tfrm_ae_payment_reg::Tfrm_ae_payment_reg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ae_payment_reg"));
    // The caption is only the object name until the caller sets its own.
    setWindowTitle(QStringLiteral("frm_ae_payment_reg"));
    // The dialog is not freed on close, so the caller can still read its fields afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    sel_date_payment = datePicker(QStringLiteral("sel_date_payment"), this);
    ds_pay_terminal = new db::Query(QStringLiteral("ds_pay_terminal"), this);
    db_terminal = named<DbLookupCombo>(QStringLiteral("db_terminal"), this);
    db_terminal->setQuery(ds_pay_terminal, QStringLiteral("pay_terminal_id"), QStringLiteral("name"));
    ed_account = named<QLineEdit>(QStringLiteral("ed_account"), this);
    ed_ammount = named<QLineEdit>(QStringLiteral("ed_ammount"), this);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Добавить"), this);
    btn_accept = named<QPushButton>(QStringLiteral("btn_accept"), QStringLiteral("Провести"), this);
    btn_accept->setEnabled(false);
    btn_undo = named<QPushButton>(QStringLiteral("btn_undo"), QStringLiteral("Откатить"), this);
    btn_undo->setEnabled(false);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_ae_payment_reg::btn_goClick);
    connectAction(btn_accept, &QPushButton::clicked, this, &Tfrm_ae_payment_reg::btn_acceptClick);
    connectAction(btn_undo, &QPushButton::clicked, this, &Tfrm_ae_payment_reg::btn_undoClick);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Дата"), sel_date_payment);
    fields->addRow(QStringLiteral("Терминал"), db_terminal);
    fields->addRow(QStringLiteral("№ счета"), ed_account);
    fields->addRow(QStringLiteral("Сумма"), ed_ammount);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    buttons->addWidget(btn_accept);
    buttons->addWidget(btn_undo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Tfrm_ae_payment_reg::valuesAccepted() {
    const QString account = ed_account->text().trimmed();
    if (account.isEmpty()) {
        warning(QStringLiteral("Не указан номер счета. "));
        return false;
    }
    // Counts the characters of the trimmed text, whatever they are.
    if (account.size() != kAccountLength) {
        warning(QStringLiteral("Неверно указан номер счета. Номер счет должен быть строго 9 цифр"));
        return false;
    }
    if (ed_ammount->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Не указана сумма платежа. "));
        return false;
    }
    // amountSign goes both to the parser and to amountRefusal, so the message matches the rule
    // used. With the default NotNegative, an amount typed with a minus is refused.
    if (!parseAmountKopecks(ed_ammount->text(), amountSign)) {
        warning(amountRefusal(ed_ammount->text(), amountSign));
        ed_ammount->setFocus();
        return false;
    }
    return true;
}

void Tfrm_ae_payment_reg::closeWith(QPushButton* button) {
    setTag(button, kTagConfirmed);
    // accept() makes exec() return Accepted for all three buttons, so only the tag tells them
    // apart.
    accept();
}

void Tfrm_ae_payment_reg::btn_goClick() {
    if (valuesAccepted()) closeWith(btn_go);
}

void Tfrm_ae_payment_reg::btn_acceptClick() {
    if (valuesAccepted()) closeWith(btn_accept);
}

void Tfrm_ae_payment_reg::btn_undoClick() { closeWith(btn_undo); }

}  // namespace api
