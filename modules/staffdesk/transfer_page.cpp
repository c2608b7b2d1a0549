/*
 * Runs the "Счет-перевод" sheet on top of MoneyDocumentSheet with the kTransfers setup. create and
 * createFromAccount share createWith, which opens an empty dialog, lets a preset fill it and
 * inserts the document only on confirmation. openDocument fills the dialog from the list's current
 * row, shows the buttons allowed for its status and hands the user's choice to actOnChoice with
 * four statements. Both paths destroy the dialog and then reload the list at a remembered document
 * number.
 */
#include "transfer_page.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "accounts/unit_account_transfer.h"
#include "amount_text.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "duty_administrator.h"
#include "keyboard_layout.h"
#include "messages.h"
#include "registry.h"
#include "transfer_print.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace staffdesk {

namespace {

// Setup of the sheet; its report id 1333 is the id that StoredReportsPage::runCurrent maps to this
// transfers sheet.
const MoneySheetSetup kTransfers{"tab_transfer", "transfer", "z_q_transfer_list", "get_account_transfer",
                                 "date_transfer_beg", "date_transfer_end", "account_id_to", "Счет-получатель", 62, 1333,
                                 "transfer_export", "beg_date_transfer", "end_date_transfer"};

std::unique_ptr<api::Tfrm_account_transfer> newDialog(QWidget* parent) {
    // The dialog is created by its registered name with the page's top window as parent; the
    // unique_ptr owns it until reset.
    return std::unique_ptr<api::Tfrm_account_transfer>(
        api::createRegistered<api::Tfrm_account_transfer>(QStringLiteral("Tfrm_account_transfer"), parent->window()));
}

// "..." beside a number: the name of that account.
void showName(const QLineEdit* account, QLineEdit* name) {
    // When accountToRead yields no account the name field is left as it was.
    if (auto id = accountToRead(account, QStringLiteral("Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку")))
        name->setText(api::Tapi_dm::get_fullname_by_id(*id));
}

// The balance button: the amount := the source account's balance on the transfer's date;
// a debt is told and leaves the amount empty.
void showBalance(api::Tfrm_account_transfer& d) {
    const auto id = accountToRead(d.edit_acc_from, QStringLiteral("Отсутствует номер счета-отправителя для считывания. Укажите номер счета учащегося и повторите попытку"));
    if (!id) return;
    // The balance is read on the date set in the dialog, not on today; a missing balance leaves
    // the amount untouched.
    const auto balance = balanceText(*id, d.transfer_date->date());
    if (!balance) return;
    // A negative balance is kept, e.g. a debt of 150 roubles gives -15000 kopecks; the warning
    // shows 15000 kopecks as an amount and the field is then cleared.
    const qint64 kopecks = api::amountKopecks(*balance, api::AmountSign::NegativeAllowed);
    d.edit_ammount->setText(api::amountShown(kopecks));
    if (kopecks < 0) {
        api::warning(QStringLiteral("На указанном лицевом счету имеется задолженность в ") + api::amountShown(-kopecks) +
                     QStringLiteral(" руб"));
        d.edit_ammount->clear();
    }
}

}  // namespace

TransferPage::TransferPage(QWidget* parent) : MoneyDocumentSheet(kTransfers, parent) {
    addMenuItem("N_create_transfer", QStringLiteral("Создать документ счет-перевод"), [this] { create(); });
    addMenuItem("N_open_transfer", QStringLiteral("Открыть документ счет-перевод"), [this] { openDocument(); });
}

void TransferPage::layoutGrid() {
    layoutColumns({{"doc_no", "№ документа", 0}, {"status_name", "Статус", 100}, {"entry_date", "Дата", 0},
                   {"account_id_from", "Счет-источник", 0}, {"account_id_to", "Счет-получатель", 100},
                   {"full_name", "Заявитель", 180}, {"ser_doc", nullptr, 0}, {"num_doc", nullptr, 0},
                   {"document_name", "Документ", 250}, {"giveout_date", nullptr, 0}, {"giveout_org", nullptr, 0},
                   {"ammount", "Сумма", 90}, {"note", nullptr, 0}, {"status", nullptr, 0}, {"doc_type", nullptr, 0}});
}

void TransferPage::attachLookups(api::Tfrm_account_transfer& d) {
    // Both "..." buttons fill the amount from the source account's balance, even the recipient's
    // button, and only when their own account field is not blank.
    api::connectAction(d.btn_find_source, &QPushButton::clicked, &d, [&d] {
        showName(d.edit_acc_from, d.ed_fio_from);
        if (!d.edit_acc_from->text().trimmed().isEmpty()) showBalance(d);
    });
    api::connectAction(d.btn_find, &QPushButton::clicked, &d, [&d] {
        showName(d.edit_acc_to, d.edit_translate_to_fio);
        if (!d.edit_acc_to->text().trimmed().isEmpty()) showBalance(d);
    });
    api::connectAction(d.btn_calc, &QToolButton::clicked, &d, [&d] { showBalance(d); });
    // The document types are loaded anew for each dialog and the first one is chosen.
    fillDocTypes(*d.docTypes);
    d.db_doc_type->setCurrentIndex(0);
}

void TransferPage::bindFields(db::Query& q, const api::Tfrm_account_transfer& d) const {
    // The date is bound as midnight of the picked day.
    q.param(QStringLiteral("x_entry_date")).setDateTime(d.transfer_date->date().startOfDay());
    q.param(QStringLiteral("x_account_from")).setInteger(accountNumber(d.edit_acc_from->text()));
    q.param(QStringLiteral("x_account_to")).setInteger(accountNumber(d.edit_acc_to->text()));
    bindApplicant(q, d);
}

void TransferPage::createWith(const std::function<void(api::Tfrm_account_transfer&)>& preset) {
    // An empty list remembers 0; otherwise the current document, so the list returns to it after
    // creation.
    const int remembered = listEmpty() ? 0 : currentDocNo();
    auto dialog = newDialog(this);
    dialog->transfer_date->setDate(api::Tapi_dm::get_curr_date());
    attachLookups(*dialog);
    // The giveout date is cleared before the preset, so only createFromAccount's preset leaves one
    // set.
    dialog->setGiveoutDate({});
    preset(*dialog);
    api::switchToRussianLayout();
    dialog->exec();
    // Only a confirmed tag on btn_go writes the document; any other way of closing writes nothing,
    // but the list is still reloaded.
    if (api::tagOf(dialog->btn_go) == api::kTagConfirmed)
        exec(QStringLiteral("analyst_add_account_doc_transfer"), [&](db::Query& q) { bindFields(q, *dialog); });
    // The dialog is destroyed before the reload, and its fields have been read by then.
    dialog.reset();
    reloadAt(remembered);
}

void TransferPage::create() {
    createWith([](api::Tfrm_account_transfer&) {});
}

void TransferPage::createFromAccount(int accountId, const QString& fullName) {
    // The source account and its holder come from the caller; the applicant is the duty
    // administrator with passport data.
    createWith([&](api::Tfrm_account_transfer& d) {
        d.edit_acc_from->setText(QString::number(accountId));
        d.ed_fio_from->setText(fullName);
        const api::DutyAdministrator& duty = api::dutyAdministrator();
        d.ed_fullname->setText(duty.fullName);
        d.edit_ser_num->setText(duty.passportSeries);
        d.ed_num->setText(duty.passportNumber);
        d.setGiveoutDate(duty.passportIssued);
        d.ed_giveout_org->setText(duty.passportIssuedBy);
    });
}

void TransferPage::openDocument() {
    // With no rows, opening behaves as creating a new document.
    if (listEmpty()) {
        create();
        return;
    }
    const int docNo = currentDocNo();
    const int status = currentStatus();
    // Reads a text field of the list's current row at the time of the call.
    const auto text = [this](const char* field) { return list->field(QString::fromLatin1(field)).asString(); };
    auto dialog = newDialog(this);
    api::Tfrm_account_transfer& d = *dialog;
    d.setWindowTitle(QStringLiteral("Счет-перевод документ № ") + QString::number(docNo));
    attachLookups(d);
    d.transfer_date->setDate(list->field(QStringLiteral("entry_date")).asDate());
    const int from = int(list->field(QStringLiteral("account_id_from")).asInteger());
    const int to = int(list->field(QStringLiteral("account_id_to")).asInteger());
    d.edit_acc_from->setText(QString::number(from));
    d.ed_fio_from->setText(api::Tapi_dm::get_fullname_by_id(from));
    d.edit_acc_to->setText(QString::number(to));
    d.edit_translate_to_fio->setText(api::Tapi_dm::get_fullname_by_id(to));
    fillApplicant(d, *list);
    // The buttons shown follow the document's status.
    showButtonsFor(status, d.btn_go, d.btn_send, d.btn_del, d.btn_undo, true);
    d.btn_print_blank->setVisible(status == 4);
    if (status == 4) {
        // The print form is captured by copy when the dialog opens, so later edits in the dialog
        // do not reach the printed blank.
        const TransferForm form{list->field(QStringLiteral("entry_date")).asDate(), from, d.ed_fio_from->text(), to,
                                d.edit_translate_to_fio->text(), text("full_name"), text("ser_doc"), text("num_doc"),
                                text("giveout_date"), text("giveout_org"), d.edit_ammount->text(), docNo};
        api::connectAction(d.btn_print_blank, &QPushButton::clicked, &d, [form] { printTransferForm(form); });
    }
    api::switchToRussianLayout();
    d.exec();
    // The statements are given in the order undo, update, send, delete; update binds the dialog's
    // fields through bindFields.
    actOnChoice(docNo, status,
                {"analyst_undo_account_transfer", "analyst_update_account_doc_transfer", "analyst_send_account_transfer",
                 "analyst_del_account_transfer"},
                d.btn_go, d.btn_send, d.btn_del, d.btn_undo, [&](db::Query& q) { bindFields(q, d); });
    dialog.reset();
    // The reload returns to this document's number whatever the user chose.
    reloadAt(docNo);
}

}  // namespace staffdesk
