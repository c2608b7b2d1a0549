/*
 * Builds the account-reference dialog as one fixed-size grid of labelled rows, with the action
 * buttons in a right-aligned row below them. The document-type combo takes its items from its own
 * query ds_doc_type, keyed by doc_type_id and showing name; nothing here opens that query. Bank,
 * source account, both names and the sum go through makeReadOnlyField, and the payment date is
 * disabled, so the caller fills these and reads the editable ones back.
 */
#include "accounts/unit_acc_help.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accounts/account_document_dialog.h"
#include "dates.h"
#include "db/query.h"
#include "registry.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_acc_help);

Tfrm_acc_help::Tfrm_acc_help(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_acc_help"));
    setWindowTitle(QStringLiteral("Счет-справка"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    edit_bank = named<QLineEdit>(QStringLiteral("edit_bank"), this);
    date_pay = datePicker(QStringLiteral("date_pay"), this);
    // The payment date is shown but cannot be changed here.
    date_pay->setEnabled(false);
    edit_account_src = named<QLineEdit>(QStringLiteral("edit_account_src"), this);
    edit_fullname_src = named<QLineEdit>(QStringLiteral("edit_fullname_src"), this);
    selected_date = datePicker(QStringLiteral("selected_date"), this);
    edit_account_to = named<QLineEdit>(QStringLiteral("edit_account_to"), this);
    edit_fullname_to = named<QLineEdit>(QStringLiteral("edit_fullname_to"), this);
    btn_show_info = named<QPushButton>(QStringLiteral("btn_show_info"), QStringLiteral("..."), this);
    btn_show_info->setFixedWidth(28);
    edit_payment_owner = named<QLineEdit>(QStringLiteral("edit_payment_owner"), this);
    ds_doc_type = new db::Query(QStringLiteral("ds_doc_type"), this);
    db_doc_type = named<DbLookupCombo>(QStringLiteral("db_doc_type"), this);
    db_doc_type->setQuery(ds_doc_type, QStringLiteral("doc_type_id"), QStringLiteral("name"));
    edit_ser_doc = named<QLineEdit>(QStringLiteral("edit_ser_doc"), this);
    edit_num_doc = named<QLineEdit>(QStringLiteral("edit_num_doc"), this);
    edit_payment = named<QLineEdit>(QStringLiteral("edit_payment"), this);
    memo_note = named<QPlainTextEdit>(QStringLiteral("memo_note"), this);
    memo_note->setFixedHeight(60);
    for (QLineEdit* e : {edit_bank, edit_account_src, edit_fullname_src, edit_fullname_to, edit_payment})
        makeReadOnlyField(e);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Сохранить"), this);
    btn_send = named<QPushButton>(QStringLiteral("btn_send"), QStringLiteral("Провести"), this);
    btn_del = named<QPushButton>(QStringLiteral("btn_del"), QStringLiteral("Удалить"), this);
    btn_undo = named<QPushButton>(QStringLiteral("btn_undo"), QStringLiteral("Откатить"), this);
    for (QPushButton* b : {btn_go, btn_send, btn_del, btn_undo}) {
        // With auto-default off, Enter pressed in a field presses none of the four buttons.
        b->setAutoDefault(false);
        // The buttons are wired only through closeWithTag; no field is checked before the dialog
        // closes.
        closeWithTag(this, b);
    }
    // Only "Сохранить" starts visible; the caller shows the others as needed, and the fixed-size
    // layout then grows to fit them.
    for (QPushButton* b : {btn_send, btn_del, btn_undo}) b->setVisible(false);

    auto* grid = new QGridLayout(this);
    // The dialog takes its size from the layout and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    // Each call fills one grid row: the label in column 0, the field in 1, and the optional
    // widgets in 2 and 3. It then advances the row counter it captures by reference. For example,
    // the receiver's name lands in row 6 with btn_show_info in column 3 and column 2 left empty.
    const auto line = [&](const QString& label, QWidget* field, QWidget* beside = nullptr, QWidget* button = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (beside) grid->addWidget(beside, row, 2);
        if (button) grid->addWidget(button, row, 3);
        ++row;
    };
    line(QStringLiteral("Банк"), edit_bank);
    line(QStringLiteral("Дата"), date_pay);
    line(QStringLiteral("Счет-отправитель"), edit_account_src);
    line(QStringLiteral("Ф.И.О"), edit_fullname_src);
    line(QStringLiteral("Дата"), selected_date);
    line(QStringLiteral("Счет-получатель"), edit_account_to);
    line(QStringLiteral("Ф.И.О"), edit_fullname_to, nullptr, btn_show_info);
    line(QStringLiteral("Заявитель:"), edit_payment_owner);
    line(QStringLiteral("Документ"), db_doc_type);
    line(QStringLiteral("Серия"), edit_ser_doc);
    line(QStringLiteral("Номер"), edit_num_doc);
    line(QStringLiteral("Сумма"), edit_payment);
    line(QStringLiteral("Примечание:"), memo_note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btn_go, btn_send, btn_del, btn_undo}) buttons->addWidget(b);
    // The thirteen rows above take rows 0 to 12, so the buttons go in row 13, across all four
    // columns.
    grid->addLayout(buttons, row, 0, 1, 4);
}

}  // namespace api
