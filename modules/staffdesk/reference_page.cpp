/*
 * The account-reference sheet is a MoneyDocumentSheet set up by kReferences. Its documents are
 * either created from a payment or opened from the list, both in the Tfrm_acc_help dialog. Both
 * paths share attachLookups, which wires the dialog's account reading and document types, and
 * bindFields, which copies the dialog's fields into whichever statement runs. After the dialog
 * closes, each path destroys it and then reads the list again through reloadAt.
 */
#include "reference_page.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "accounts/unit_acc_help.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "keyboard_layout.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/fixed_decimals_delegate.h"

namespace staffdesk {

namespace {

const MoneySheetSetup kReferences{"tab_reference", "reference", "z_reference", "get_account_reference",
                                  "date_beg_reference", "date_end_reference", "account_id", "№ счета", 61, 1332,
                                  "reference_export", "beg_date_reference", "end_date_reference"};

std::unique_ptr<api::Tfrm_acc_help> newDialog(QWidget* parent) {
    // The dialog is parented to the page's top-level window rather than to the page itself.
    return std::unique_ptr<api::Tfrm_acc_help>(
        api::createRegistered<api::Tfrm_acc_help>(QStringLiteral("tfrm_acc_help"), parent->window()));
}

}  // namespace

ReferencePage::ReferencePage(QWidget* parent) : MoneyDocumentSheet(kReferences, parent) {
    addMenuItem("N_open_reference", QStringLiteral("Открыть документ  счета-справки"), [this] { openDocument(); });
}

void ReferencePage::layoutGrid() {
    // Fields with a null title are hidden but stay in the list, because openDocument reads several
    // of them.
    layoutColumns({{"doc_no", "№ документа", 75}, {"status_name", "Статус", 100}, {"entry_date", "Дата", 75},
                   {"name", "Агент", 100}, {"transaction_id", nullptr, 0}, {"account_id", "№ счета", 80},
                   {"full_name", "Заявитель", 180}, {"ser_doc", nullptr, 0}, {"num_doc", nullptr, 0},
                   {"document_name", "Документ", 250}, {"ammount", "Сумма", 85}, {"note", nullptr, 0},
                   {"status", nullptr, 0}, {"account_src", nullptr, 0}, {"doc_type", nullptr, 0}});
}

void ReferencePage::attachLookups(api::Tfrm_acc_help& d) {
    api::connectAction(d.btn_show_info, &QPushButton::clicked, &d, [&d] {
        // When accountToRead yields a number, the recipient's full name is looked up and shown;
        // otherwise nothing is filled.
        if (auto id = accountToRead(d.edit_account_to, QStringLiteral("Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку")))
            d.edit_fullname_to->setText(api::Tapi_dm::get_fullname_by_id(*id));
    });
    fillDocTypes(*d.ds_doc_type);
    // A new document starts on the first document type; openDocument sets the stored type after
    // this call.
    d.db_doc_type->setCurrentIndex(0);
}

void ReferencePage::bindFields(db::Query& q, const api::Tfrm_acc_help& d) const {
    // The chosen date is sent as the start of that day.
    q.param(QStringLiteral("x_entry_date")).setDateTime(d.selected_date->date().startOfDay());
    q.param(QStringLiteral("x_account_id")).setInteger(accountNumber(d.edit_account_to->text()));
    q.param(QStringLiteral("x_full_name")).setText(d.edit_payment_owner->text());
    q.param(QStringLiteral("x_doc_type")).setInteger(d.db_doc_type->keyValue().toInt());
    q.param(QStringLiteral("x_ser_doc")).setText(d.edit_ser_doc->text());
    q.param(QStringLiteral("x_num_doc")).setText(d.edit_num_doc->text());
    q.param(QStringLiteral("x_ammount")).setText(amountText(d.edit_payment));
    q.param(QStringLiteral("x_note")).setText(d.memo_note->toPlainText());
}

// Prefills the source side from the payment and sets the entry date to the current date; the
// recipient and the applicant are left for the user to fill.
void ReferencePage::createFromPayment(const PaymentRow& payment) {
    auto dialog = newDialog(this);
    api::Tfrm_acc_help& d = *dialog;
    d.setWindowTitle(QStringLiteral("Счет-справка"));
    d.edit_bank->setText(payment.agentName);
    d.date_pay->setDate(payment.entryDate);
    d.edit_account_src->setText(QString::number(payment.accountId));
    d.edit_fullname_src->setText(api::Tapi_dm::get_fullname_by_id(payment.accountId));
    d.selected_date->setDate(api::Tapi_dm::get_curr_date());
    d.edit_payment->setText(payment.amount);
    attachLookups(d);
    api::switchToRussianLayout();
    d.exec();
    if (api::tagOf(d.btn_go) == api::kTagConfirmed)
        exec(QStringLiteral("analyst_add_account_doc"), [&](db::Query& q) {
            bindFields(q, d);
            q.param(QStringLiteral("x_pay_terminal")).setInteger(payment.payTerminal);
            q.param(QStringLiteral("x_transaction_id")).setText(payment.transactionId);
        });
    // The dialog is destroyed before the list is read again.
    dialog.reset();
    reloadAt(0);
}

void ReferencePage::openDocument() {
    if (listEmpty()) {
        api::warning(QStringLiteral("Не найдено ни одного документа. Для того чтобы открыть документ измнените критерии поиска документов или создайте документ и повторите попытку"));
        return;
    }
    // The number and status are read from the current row before the dialog opens.
    const int docNo = currentDocNo();
    const int status = currentStatus();
    const auto text = [this](const char* field) { return list->field(QString::fromLatin1(field)).asString(); };
    auto dialog = newDialog(this);
    api::Tfrm_acc_help& d = *dialog;
    d.setWindowTitle(QStringLiteral("Счет-справка документ № ") + QString::number(docNo));
    d.edit_bank->setText(text("name"));
    d.date_pay->setDate(list->field(QStringLiteral("entry_date")).asDate());
    d.selected_date->setDate(list->field(QStringLiteral("entry_date")).asDate());
    const int source = int(list->field(QStringLiteral("account_src")).asInteger());
    const int recipient = int(list->field(QStringLiteral("account_id")).asInteger());
    d.edit_account_src->setText(QString::number(source));
    d.edit_fullname_src->setText(api::Tapi_dm::get_fullname_by_id(source));
    d.edit_account_to->setText(QString::number(recipient));
    d.edit_fullname_to->setText(api::Tapi_dm::get_fullname_by_id(recipient));
    // The stored amount is shown with two decimals.
    d.edit_payment->setText(api::FixedDecimalsDelegate::format(text("ammount"), 2));
    d.edit_payment_owner->setText(text("full_name"));
    d.edit_ser_doc->setText(text("ser_doc"));
    d.edit_num_doc->setText(text("num_doc"));
    d.memo_note->setPlainText(text("note"));
    attachLookups(d);
    d.db_doc_type->setKeyValue(list->field(QStringLiteral("doc_type")).asInteger());  // the stored type, not the first
    // The buttons the dialog offers are chosen from the document's status.
    showButtonsFor(status, d.btn_go, d.btn_send, d.btn_del, d.btn_undo, false);
    api::switchToRussianLayout();
    d.exec();

    // actOnChoice receives the number, the status, the four statement names and the dialog's
    // buttons, and the callback binds the dialog's fields into the statement it runs.
    actOnChoice(docNo, status,
                {"analyst_undo_account_reference", "analyst_update_account_doc", "analyst_send_account_reference",
                 "analyst_del_account_reference"},
                nullptr, d.btn_send, d.btn_del, d.btn_undo, [&](db::Query& q) { bindFields(q, d); });
    dialog.reset();
    // The list is read again with the document's number once the dialog is gone.
    reloadAt(docNo);
}

}  // namespace staffdesk
