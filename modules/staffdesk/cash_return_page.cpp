/*
 * Implements the cash return order sheet on top of MoneyDocumentSheet, where kReturns names its
 * tab, statements, date fields and export, and the sheet supplies the list, the current row and
 * the reload. create and openDocument both build the registered return dialog, wire its account
 * lookup and document types, run it modally and then act on whichever button is tagged confirmed.
 * A new order is inserted; an existing one goes through actOnChoice, except that the confirmed
 * undo of a posted order goes to reverse. Every path destroys the dialog first and then reloads
 * the list on a remembered document number.
 */
#include "cash_return_page.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "accounts/unit_account_return.h"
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

const MoneySheetSetup kReturns{"tab_account_return", "account_return", "z_account_return", "get_account_return",
                               "beg_date_return", "end_date_return", "account_id", "№ Счета", 63, 1334,
                               "return_export", "beg_date_return", "end_date_return"};

// The dialog's parent is the top-level window rather than the page, and the unique_ptr owns it, so
// it is destroyed when the caller resets the pointer.
std::unique_ptr<api::Tfrm_account_return> newDialog(QWidget* parent) {
    return std::unique_ptr<api::Tfrm_account_return>(
        api::createRegistered<api::Tfrm_account_return>(QStringLiteral("Tfrm_account_return"), parent->window()));
}

}  // namespace

CashReturnPage::CashReturnPage(QWidget* parent) : MoneyDocumentSheet(kReturns, parent) {
    addMenuItem("N_create_return", QStringLiteral("Создать РКО"), [this] { create(); });
    addMenuItem("N_open_return", QStringLiteral("Открыть документ РКО"), [this] { openDocument(); });
}

void CashReturnPage::layoutGrid() {
    layoutColumns({{"doc_no", "№ документа", 0}, {"status_name", "Статус", 100}, {"entry_date", "Дата", 0},
                   {"account_id", "Счет", 0}, {"full_name", "Заявитель", 180}, {"ser_doc", nullptr, 0},
                   {"num_doc", nullptr, 0}, {"document_name", "Документ", 250}, {"giveout_date", nullptr, 0},
                   {"giveout_org", nullptr, 0}, {"ammount", "Сумма", 90}, {"note", nullptr, 0}, {"status", nullptr, 0},
                   {"doc_type", nullptr, 0}});
}

void CashReturnPage::attachLookups(api::Tfrm_account_return& d) {
    // The lambda captures the dialog by reference and only runs while that dialog is open. The
    // name field is filled only when accountToRead yields an account.
    api::connectAction(d.btn_find, &QPushButton::clicked, &d, [&d] {
        if (auto id = accountToRead(d.edit_acc_from, QStringLiteral("Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку")))
            d.ed_fio_from->setText(api::Tapi_dm::get_fullname_by_id(*id));
    });
    fillDocTypes(*d.docTypes);
    // The first document type is selected, so the dialog opens with a type already chosen.
    d.db_doc_type->setCurrentIndex(0);
}

void CashReturnPage::bindFields(db::Query& q, const api::Tfrm_account_return& d) const {
    // The order's date is sent as a timestamp at the start of the chosen day.
    q.param(QStringLiteral("x_entry_date")).setDateTime(d.return_date->date().startOfDay());
    q.param(QStringLiteral("x_account_from")).setInteger(accountNumber(d.edit_acc_from->text()));
    bindApplicant(q, d);
}

void CashReturnPage::create() {
    // An empty list gives 0 as the row to return to after the reload. Otherwise the current
    // order's number is kept, because the number of the new order is not known here.
    const int remembered = listEmpty() ? 0 : currentDocNo();
    auto dialog = newDialog(this);
    dialog->return_date->setDate(api::Tapi_dm::get_curr_date());
    attachLookups(*dialog);
    dialog->setGiveoutDate({});
    api::switchToRussianLayout();
    dialog->exec();
    // Only a confirmed go button inserts the order. Closing the dialog any other way leads
    // straight to the reload.
    if (api::tagOf(dialog->btn_go) == api::kTagConfirmed)
        exec(QStringLiteral("analyst_add_account_doc_return"), [&](db::Query& q) { bindFields(q, *dialog); });
    // The dialog is destroyed before the reload; the insert that read its fields has already run.
    dialog.reset();
    reloadAt(remembered);
}

void CashReturnPage::openDocument() {
    if (listEmpty()) {
        create();
        return;
    }
    // The number and status are read before the dialog opens. They identify the order both for the
    // chosen action and for the reload.
    const int docNo = currentDocNo();
    const int status = currentStatus();
    auto dialog = newDialog(this);
    api::Tfrm_account_return& d = *dialog;
    d.setWindowTitle(QStringLiteral("Расходный кассовый ордер документ № ") + QString::number(docNo));
    attachLookups(d);
    d.return_date->setDate(list->field(QStringLiteral("entry_date")).asDate());
    const int account = int(list->field(QStringLiteral("account_id")).asInteger());
    d.edit_acc_from->setText(QString::number(account));
    d.ed_fio_from->setText(api::Tapi_dm::get_fullname_by_id(account));
    fillApplicant(d, *list);
    // The note as loaded is kept so that reverse can tell a newly typed storno reason from the
    // order's existing note.
    const QString note = d.ed_note->text();
    showButtonsFor(status, d.btn_go, d.btn_send, d.btn_del, d.btn_undo, true);
    // the money of a posted order left the till: it is corrected by a storno, not rolled back
    if (status == 4) d.btn_undo->setText(QStringLiteral("Сторно"));
    api::switchToRussianLayout();
    d.exec();
    // Only a posted order (status 4) whose relabelled undo button was confirmed goes to reverse.
    // Every other outcome goes to actOnChoice, which chooses among the four statements according
    // to the buttons passed with them.
    if (status == 4 && api::tagOf(d.btn_undo) == api::kTagConfirmed)
        reverse(docNo, status, d, note);
    else
        actOnChoice(docNo, status,
                    {"analyst_undo_account_return", "analyst_update_account_doc_return", "analyst_send_account_return",
                     "analyst_del_account_return"},
                    d.btn_go, d.btn_send, d.btn_del, d.btn_undo, [&](db::Query& q) { bindFields(q, d); });
    dialog.reset();
    reloadAt(docNo);
}

// The storno of a posted order, dated the working day, for the reason the operator typed
// over the order's note; the order itself stays as it was.
void CashReturnPage::reverse(int docNo, int status, const api::Tfrm_account_return& d, const QString& note) {
    const QString reason = d.ed_note->text().trimmed();
    // A reason that is empty, or equal to the old note after trimming, is refused. For example,
    // with the note "возврат" and the text "возврат " left in the field, only the warning appears.
    if (reason.isEmpty() || reason == note.trimmed()) {
        api::warning(QStringLiteral("Укажите причину сторно в поле «Примечание» и нажмите «Сторно» еще раз"));
        return;
    }
    if (!api::ask(QStringLiteral("Сторнировать расходный кассовый ордер № %1? Сумма %2 руб. вернется на лицевой счет %3.\n"
                                 "Причина: %4")
                      .arg(docNo).arg(d.edit_ammount->text(), d.edit_acc_from->text(), reason)))
        return;
    // The storno is dated by get_curr_date, not by the order's own date, and actOn runs it for
    // this order number and status.
    actOn(docNo, status, [&] {
        exec(QStringLiteral("analyst_storno_account_return"), [&](db::Query& q) {
            q.param(QStringLiteral("x_doc_no")).setInteger(docNo);
            q.param(QStringLiteral("x_entry_date")).setDateTime(api::Tapi_dm::get_curr_date().startOfDay());
            q.param(QStringLiteral("x_reason")).setText(reason);
        });
    });
}

}  // namespace staffdesk
