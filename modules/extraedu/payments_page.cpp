/*
 * Shows the money movements between two dates from z_ae_list_payments and registers, corrects,
 * posts or undoes them through the payment dialog. Each dialog is built by newDialog, which reads
 * the terminal list into z_q_ref_pay_terminal, and is owned by a unique_ptr for one action; the
 * user's choice is read after exec from the tag of the button pressed. A negative amount marks a
 * refund: such rows are drawn bold, a double click on one opens the refund editor, and refunds use
 * the terminal kRefundTerminal. After each action the list is read again, and corrections put the
 * cursor back on the edited movement by its seq_no.
 */
#include "payments_page.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "amount_text.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "extraedu/Unit_ae_reg_payment.h"
#include "extraedu_db.h"
#include "filter_row.h"
#include "keyboard_layout.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "one_transaction.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/bold_rows_delegate.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace extraedu {

namespace {

// Status values written by set_movement_status: a correction sets kNotPosted before changing a
// movement and kPosted after.
constexpr int kNotPosted = 0;
constexpr int kPosted = 4;
// The terminal key given to refunds, locked in their dialogs, and skipped when a payment picks its
// first terminal.
constexpr int kRefundTerminal = 888;

}  // namespace

PaymentsPage::PaymentsPage(QWidget* parent) : AePage(parent) {
    setObjectName(QStringLiteral("tab_payments"));
    date_beg_payment = api::datePicker(QStringLiteral("date_beg_payment"), this);
    date_end_payment = api::datePicker(QStringLiteral("date_end_payment"), this);
    SpeedButton1 = api::named<QToolButton>(QStringLiteral("SpeedButton1"), this);
    SpeedButton1->setText(QStringLiteral("Обновить"));
    Button12 = api::named<QPushButton>(QStringLiteral("Button12"), QStringLiteral("Зарегистрировать платеж"), this);
    Button13 = api::named<QPushButton>(QStringLiteral("Button13"), QStringLiteral("Возврат денежных средств"), this);
    z_ae_list_payments = new db::Query(QStringLiteral("z_ae_list_payments"), this);
    grid_payments = new api::DbGrid(QStringLiteral("grid_payments"), z_ae_list_payments, this);
    grid_payments->setReadOnly(true);
    // A row counts as a refund when its amount is below zero; the column is looked up on each
    // call, so the check answers false when the query has no amount field, as before the first
    // read.
    const auto refund = [this](int row) {
        const int column = z_ae_list_payments->fieldIndex(QStringLiteral("ammount"));
        return column >= 0 && z_ae_list_payments->valueAt(row, column).toDouble() < 0;
    };
    grid_payments->setItemDelegate(new api::BoldRowsDelegate(refund, -1, grid_payments));
    z_q_ref_pay_terminal = new db::Query(QStringLiteral("z_q_ref_pay_terminal"), this);
    Popup_payments = api::named<QMenu>(QStringLiteral("Popup_payments"), this);
    N13 = api::addMenuAction(Popup_payments, QStringLiteral("Единичный импорт"), this, &PaymentsPage::Button12Click);
    N13->setObjectName(QStringLiteral("N13"));
    Popup_payments->addSeparator();
    N19 = api::addMenuAction(Popup_payments, QStringLiteral("Редактировать документ возврата денежных средств за ДО"),
                             this, &PaymentsPage::N19Click);
    N19->setObjectName(QStringLiteral("N19"));
    grid_payments->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_payments, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        Popup_payments->popup(grid_payments->viewport()->mapToGlobal(pos));
    });
    filter_ = new FilterRow(z_ae_list_payments, QStringLiteral("account_id"), QStringLiteral("edit_account_id"),
                            QStringLiteral("btn_go"), QStringLiteral("btn_undo_filter"), this);
    api::connectAction(SpeedButton1, &QToolButton::clicked, this, &PaymentsPage::readMovements);
    api::connectAction(Button12, &QPushButton::clicked, this, &PaymentsPage::Button12Click);
    api::connectAction(Button13, &QPushButton::clicked, this, &PaymentsPage::Button13Click);
    api::connectAction(grid_payments, &QAbstractItemView::doubleClicked, this, &PaymentsPage::gridDblClick);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("с"), this));
    bar->addWidget(date_beg_payment);
    bar->addWidget(new QLabel(QStringLiteral("по"), this));
    bar->addWidget(date_end_payment);
    bar->addWidget(SpeedButton1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("№ счета"), this));
    bar->addWidget(filter_->box);
    bar->addWidget(filter_->btnSet);
    bar->addWidget(filter_->btnClear);
    bar->addStretch(1);
    bar->addWidget(Button12);
    bar->addWidget(Button13);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_payments, 1);
}

void PaymentsPage::prepare() { api::Tapi_dm::get_range_date(date_beg_payment, date_end_payment); }

void PaymentsPage::activate() {
    filter_->setField(QStringLiteral("account_id"));
    readMovements();
}

void PaymentsPage::readMovements() {
    database.prepare(*z_ae_list_payments, QStringLiteral("ae_list_payments"));
    z_ae_list_payments->param(QStringLiteral("beg_date")).setDate(date_beg_payment->date());
    z_ae_list_payments->param(QStringLiteral("end_date")).setDate(date_end_payment->date());
    database.open(*z_ae_list_payments);
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"entry_date", "Дата", 80},    {"pay_terminal", "Агент", 65}, {"transaction_id", "№ транзакции", 120},
                   {"account_id", "№ счета", 90}, {"full_name", "Ф.И.О", 300},   {"ammount", "Сумма", 65},
                   {"name", "Статус", 100}};
    for (const auto& c : columns) {
        grid_payments->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_payments->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    grid_payments->setColumnHiddenByName(QStringLiteral("seq_no"), true);
    grid_payments->setColumnHiddenByName(QStringLiteral("status"), true);
    // The amount column gets its own delegate only the first time it appears; later reads find it
    // set and leave it.
    const int amount = grid_payments->columnOf(QStringLiteral("ammount"));
    if (amount >= 0 && !grid_payments->itemDelegateForColumn(amount)) {
        const auto refund = [this](int row) {
            const int column = z_ae_list_payments->fieldIndex(QStringLiteral("ammount"));
            return column >= 0 && z_ae_list_payments->valueAt(row, column).toDouble() < 0;
        };
        grid_payments->setItemDelegateForColumn(amount, new api::BoldRowsDelegate(refund, 2, grid_payments));
    }
}

void PaymentsPage::readAgainAt(qint64 seqNo) {
    readMovements();
    // The loop stops on the movement with this seq_no; when it is gone, the first row becomes
    // current.
    for (z_ae_list_payments->first(); !z_ae_list_payments->eof(); z_ae_list_payments->next())
        if (z_ae_list_payments->field(QStringLiteral("seq_no")).asInteger() == seqNo) return;
    z_ae_list_payments->first();
}

PaymentsPage::Movement PaymentsPage::currentMovement() const {
    Movement row;
    const db::Query& q = *z_ae_list_payments;
    row.entryDate = q.field(QStringLiteral("entry_date")).asDate();
    row.payTerminal = int(q.field(QStringLiteral("pay_terminal")).asInteger());
    row.accountId = q.field(QStringLiteral("account_id")).asInteger();
    // the amount as the list shows it, with the decimal comma
    row.amount = api::amountShown(
        api::amountKopecks(q.field(QStringLiteral("ammount")).asString(), api::AmountSign::NegativeAllowed));
    row.seqNo = q.field(QStringLiteral("seq_no")).asInteger();
    row.status = int(q.field(QStringLiteral("status")).asInteger());
    return row;
}

bool PaymentsPage::accountMissing(const QString& account) {
    auto exists = database.statement(QStringLiteral("account_exists"));
    bool number = false;
    // Surrounding spaces are dropped: " 123 " is looked up as 123, while "12a" is not a number and
    // is reported missing without a query.
    const qint64 id = account.trimmed().toLongLong(&number);
    bool found = false;
    if (number) {
        exists->param(QStringLiteral("x_account_id")).setInteger(id);
        database.open(*exists);
        found = exists->recordCount() > 0;
    }
    // The user is told here, so callers only return; true means missing.
    if (!found) api::info(QStringLiteral("Указаный номер счета ") + account + QStringLiteral(" не существует"));
    return !found;
}

api::Tfrm_ae_payment_reg* PaymentsPage::newDialog(const QString& caption) {
    // The caller owns the dialog; every caller holds it in a unique_ptr.
    auto* dialog = api::createRegistered<api::Tfrm_ae_payment_reg>(QStringLiteral("Tfrm_ae_payment_reg"), window());
    dialog->setWindowTitle(caption);
    // The terminal list is read again for each dialog before the combo is bound to it.
    database.run([&] { api::Tapi_dm_lookups::get_ae_ref_pay_terminal(*z_q_ref_pay_terminal); });
    dialog->db_terminal->setQuery(z_q_ref_pay_terminal, QStringLiteral("pay_terminal_id"), QStringLiteral("name"));
    return dialog;
}

void PaymentsPage::setMovementStatus(qint64 seqNo, int status) {
    auto set = database.statement(QStringLiteral("set_movement_status"));
    set->param(QStringLiteral("status")).setInteger(status);
    set->param(QStringLiteral("seq_no")).setInteger(seqNo);
    database.exec(*set);
}

void PaymentsPage::Button12Click() { registerMovement(false); }

void PaymentsPage::Button13Click() { registerMovement(true); }

// A payment on a terminal that takes payments, or a refund on the fixed terminal 888.
void PaymentsPage::registerMovement(bool refund) {
    // Refunds and payments share the dialog; only the caption, the terminal and the allowed sign
    // differ.
    std::unique_ptr<api::Tfrm_ae_payment_reg> dialog(newDialog(
        refund ? QStringLiteral("Регистрация возврата средств за ДО") : QStringLiteral("Регистрация платежа")));
    dialog->sel_date_payment->setDate(api::Tapi_dm::get_curr_date());
    if (refund) {
        dialog->db_terminal->setKeyValue(kRefundTerminal);
        dialog->db_terminal->setEnabled(false);
        // A refund amount may carry a minus; this sign is also passed on when the amount is turned
        // into server text below.
        dialog->amountSign = api::AmountSign::NegativeAllowed;
    } else {
        // the first terminal of the list that takes payments: the refunds' terminal takes none
        dialog->db_terminal->setCurrentIndex(0);
        // With terminals 888, 5 and 7 the loop picks 5; when every item is the refund terminal,
        // index 0 stays current.
        for (int item = 0; item < dialog->db_terminal->count(); ++item)
            if (dialog->db_terminal->itemData(item).toInt() != kRefundTerminal) {
                dialog->db_terminal->setCurrentIndex(item);
                break;
            }
    }
    api::switchToRussianLayout();
    dialog->exec();
    // Only a confirmed "go" button registers; any other close just reads the list again.
    if (api::tagOf(dialog->btn_go) == api::kTagConfirmed) {
        const QString account = dialog->ed_account->text();
        // A missing account returns at once, so the list is not read again.
        if (accountMissing(account)) return;
        auto reg = database.statement(refund ? QStringLiteral("register_refund") : QStringLiteral("register_payment"));
        // The refund statement names its parameters with p_, the payment statement with x_;
        // refunds send a null note, payments their terminal.
        const QString prefix = refund ? QStringLiteral("p_") : QStringLiteral("x_");
        reg->param(prefix + QStringLiteral("entry_date")).setDate(dialog->sel_date_payment->date());
        reg->param(prefix + QStringLiteral("account_id")).setText(account);
        reg->param(prefix + QStringLiteral("ammount"))
            .setText(api::amountTextForServer(dialog->ed_ammount->text(), dialog->amountSign));
        if (refund) reg->param(QStringLiteral("p_note")).setNull();
        else reg->param(QStringLiteral("x_pay_terminal")).setInteger(dialog->db_terminal->keyValue().toInt());
        // The dialog is destroyed once its values are copied into the statement and before the
        // statement runs.
        dialog.reset();
        database.exec(*reg);
    }
    readMovements();
}

void PaymentsPage::gridDblClick() {
    // A double click on a closed or empty list does nothing.
    if (!z_ae_list_payments->isOpen() || z_ae_list_payments->recordCount() == 0) return;
    const Movement row = currentMovement();
    // The refund editor reads the current row itself; the row read above is used only for a
    // payment.
    if (z_ae_list_payments->field(QStringLiteral("ammount")).asFloat() < 0) N19Click();
    else correctPaymentRow(row);
}

void PaymentsPage::correctPayment(const Movement& row, const api::Tfrm_ae_payment_reg& dialog) {
    // The account comes from the movement's row; the date, terminal and amount come from the
    // dialog, with the amount given the default sign.
    auto correct = calls.statement(QStringLiteral("correct_payment"));
    correct->param(QStringLiteral("x_id_doc_no")).setInteger(row.seqNo);
    correct->param(QStringLiteral("x_entry_date")).setDate(dialog.sel_date_payment->date());
    correct->param(QStringLiteral("x_pay_terminal")).setInteger(dialog.db_terminal->keyValue().toInt());
    correct->param(QStringLiteral("x_account_id")).setInteger(row.accountId);
    correct->param(QStringLiteral("x_ammount")).setText(api::amountTextForServer(dialog.ed_ammount->text()));
    calls.exec(*correct);
}

void PaymentsPage::correctPaymentRow(const Movement& row) {
    std::unique_ptr<api::Tfrm_ae_payment_reg> dialog(newDialog(QStringLiteral("Изменение информации о платеже")));
    dialog->sel_date_payment->setDate(row.entryDate);
    // "go" is for new movements only; accept posts the corrected movement, and undo is offered
    // only for one not at kNotPosted.
    dialog->btn_go->setEnabled(false);
    dialog->btn_accept->setEnabled(true);
    dialog->btn_undo->setEnabled(row.status != kNotPosted);
    dialog->db_terminal->setKeyValue(row.payTerminal);
    dialog->ed_account->setText(QString::number(row.accountId));
    dialog->ed_ammount->setText(row.amount);
    api::switchToRussianLayout();
    dialog->exec();
    // Both tags are read after exec; accept takes precedence because it alone posts again below.
    const bool post = api::tagOf(dialog->btn_accept) == api::kTagConfirmed;
    const bool undo = api::tagOf(dialog->btn_undo) == api::kTagConfirmed;
    if (post || undo) {
        // The account is checked as it stands in the row, since correctPayment sends that account.
        if (accountMissing(QString::number(row.accountId))) return;
        // the old entry reversed and the new one written together, or nothing
        api::OneTransaction work;
        // The movement is unposted before correcting it; on accept it is posted again, and on undo
        // it stays unposted. E.g. a posted movement undone goes 4 to 0, is corrected, and stays at
        // 0.
        setMovementStatus(row.seqNo, kNotPosted);
        correctPayment(row, *dialog);
        if (post) setMovementStatus(row.seqNo, kPosted);
        work.commit();
    }
    // On a missing account the early return skips this; the unique_ptr still destroys the dialog.
    dialog.reset();
    readAgainAt(row.seqNo);
}

void PaymentsPage::N19Click() {
    // Guards the menu action, which can be chosen on an empty list.
    if (!z_ae_list_payments->isOpen() || z_ae_list_payments->recordCount() == 0) return;
    const Movement row = currentMovement();
    std::unique_ptr<api::Tfrm_ae_payment_reg> dialog(
        newDialog(QStringLiteral("Изменение информации о документе возврата за ДО")));
    dialog->sel_date_payment->setDate(row.entryDate);
    dialog->btn_go->setEnabled(false);
    dialog->btn_accept->setEnabled(true);
    dialog->btn_undo->setEnabled(row.status != kNotPosted);
    // The refund's terminal is shown but cannot be changed.
    dialog->db_terminal->setEnabled(false);
    dialog->db_terminal->setKeyValue(row.payTerminal);
    dialog->amountSign = api::AmountSign::NegativeAllowed;  // the refund is shown with its minus
    dialog->ed_account->setText(QString::number(row.accountId));
    dialog->ed_ammount->setText(row.amount);
    api::switchToRussianLayout();
    dialog->exec();
    // Accept rewrites the refund from the dialog's date and amount inside one transaction:
    // unposted, corrected with correct_refund, then posted again.
    if (api::tagOf(dialog->btn_accept) == api::kTagConfirmed) {
        if (accountMissing(QString::number(row.accountId))) return;
        api::OneTransaction work;
        setMovementStatus(row.seqNo, kNotPosted);
        auto correct = calls.statement(QStringLiteral("correct_refund"));
        correct->param(QStringLiteral("p_entry_date")).setDate(dialog->sel_date_payment->date());
        correct->param(QStringLiteral("p_account_id")).setInteger(row.accountId);
        correct->param(QStringLiteral("p_ammount"))
            .setText(api::amountTextForServer(dialog->ed_ammount->text(), dialog->amountSign));
        correct->param(QStringLiteral("p_note")).setNull();
        correct->param(QStringLiteral("p_seq_no")).setInteger(row.seqNo);
        calls.exec(*correct);
        setMovementStatus(row.seqNo, kPosted);
        work.commit();
    } else if (api::tagOf(dialog->btn_undo) == api::kTagConfirmed) {
        setMovementStatus(row.seqNo, kNotPosted);
    }
    dialog.reset();
    // The list is read again in every case but a missing account, and the cursor returns to this
    // refund.
    readAgainAt(row.seqNo);
}

}  // namespace extraedu
