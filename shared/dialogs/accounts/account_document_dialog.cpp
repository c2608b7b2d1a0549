/*
 * Shared base for the account document dialogs and two helpers they use. makeReadOnlyField()
 * paints a field as read-only. closeWithTag() gives a button the tag-and-accept behaviour. The
 * constructor creates the applicant's fields and the action buttons; a derived dialog puts its own
 * rows into grid and then calls finishLayout() with the next free row. After exec() the caller
 * reads which button carries kTagConfirmed; btn_goClick() sets that tag only when both the date
 * and the amount pass their checks.
 */
#include "accounts/account_document_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "abort.h"
#include "amount_text.h"
#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "messages.h"
#include "pupils/unit_confirm_enrol.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace api {

void makeReadOnlyField(QLineEdit* field) {
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xDC, 0xC0));  // clMoneyGreen
    field->setPalette(palette);
}

// The tag is set before accept(), so once exec() returns the caller can tell which button closed
// the dialog.
void closeWithTag(QDialog* dialog, QPushButton* button) {
    connectAction(button, &QPushButton::clicked, dialog, [dialog, button] {
        setTag(button, kTagConfirmed);
        dialog->accept();
    });
}

AccountDocumentDialog::AccountDocumentDialog(const QString& objectName, const QString& caption,
                                             const QString& docTypeList, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // The fixed-size hint works together with the layout's SetFixedSize below, so the dialog keeps
    // the size its rows need.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    ed_fullname = named<QLineEdit>(QStringLiteral("ed_fullname"), this);
    docTypes = new db::Query(docTypeList, this);
    db_doc_type = named<DbLookupCombo>(QStringLiteral("db_doc_type"), this);
    db_doc_type->setQuery(docTypes, QStringLiteral("doc_type_id"), QStringLiteral("name"));
    edit_ser_num = named<QLineEdit>(QStringLiteral("edit_ser_num"), this);
    ed_num = named<QLineEdit>(QStringLiteral("ed_num"), this);
    // Ten characters, the length of a date such as 31.02.2024.
    giveout_date = newDateEdit(this, QStringLiteral("giveout_date"));
    giveout_date->setMaxLength(10);
    ed_giveout_org = named<QLineEdit>(QStringLiteral("ed_giveout_org"), this);
    edit_ammount = named<QLineEdit>(QStringLiteral("edit_ammount"), this);
    ed_note = named<QLineEdit>(QStringLiteral("ed_note"), this);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Сохранить"), this);
    btn_send = named<QPushButton>(QStringLiteral("btn_send"), QStringLiteral("Провести"), this);
    btn_del = named<QPushButton>(QStringLiteral("btn_del"), QStringLiteral("Удалить"), this);
    btn_undo = named<QPushButton>(QStringLiteral("btn_undo"), QStringLiteral("Откатить"), this);
    // These three start hidden, and each one already closes the dialog with its tag when clicked.
    for (QPushButton* b : {btn_send, btn_del, btn_undo}) {
        b->setVisible(false);
        b->setAutoDefault(false);
        closeWithTag(this, b);
    }
    // With default and autoDefault off, pressing Enter in a field does not press "Сохранить".
    btn_go->setDefault(false);
    btn_go->setAutoDefault(false);
    connectAction(btn_go, &QPushButton::clicked, this, &AccountDocumentDialog::btn_goClick);
    grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// Rows are filled downward from the given row, and row advances after each finished line. Wide
// fields span columns 1–3 of the four-column grid. The buttons take the last row across all four
// columns, in this order: save, the extra buttons, send, delete, undo.
void AccountDocumentDialog::finishLayout(int row, QWidget* amountExtra, const QList<QPushButton*>& extraButtons) {
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    grid->addWidget(label(QStringLiteral("Заявитель")), row, 0);
    grid->addWidget(ed_fullname, row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Тип документа")), row, 0);
    grid->addWidget(db_doc_type, row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Серия")), row, 0);
    grid->addWidget(edit_ser_num, row, 1);
    grid->addWidget(label(QStringLiteral("Номер")), row, 2);
    grid->addWidget(ed_num, row++, 3);
    grid->addWidget(label(QStringLiteral("Дата выдачи")), row, 0);
    grid->addWidget(giveout_date, row++, 1);
    grid->addWidget(label(QStringLiteral("Организация")), row, 0);
    grid->addWidget(ed_giveout_org, row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Сумма перевода")), row, 0);
    grid->addWidget(edit_ammount, row, 1);
    // A null amountExtra leaves column 2 of the amount row empty; the row still advances.
    if (amountExtra) grid->addWidget(amountExtra, row, 2, Qt::AlignLeft);
    ++row;
    grid->addWidget(label(QStringLiteral("Примечание")), row, 0);
    grid->addWidget(ed_note, row++, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    for (QPushButton* b : extraButtons) buttons->addWidget(b);
    for (QPushButton* b : {btn_send, btn_del, btn_undo}) buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 4);
}

QDate AccountDocumentDialog::giveoutDate() const { return fromShortDate(giveout_date->text()); }

void AccountDocumentDialog::setGiveoutDate(const QDate& date) {
    giveout_date->setText(date.isValid() ? toShortDate(date) : QString());
}

void AccountDocumentDialog::btn_goClick() {
    // The date is checked before the amount, and each failure puts the focus in its own field.
    // btn_go is tagged only after both checks pass, so a refused click leaves the caller's result
    // untouched.
    if (!giveoutDate().isValid()) {
        warning(QStringLiteral("Неверный формат даты выдачи документа. Исправьте ошибку и повторите попытку."));
        giveout_date->setFocus();
        abortSilently();
    }
    // The refusal message is built from the text as typed.
    if (!parseAmountKopecks(edit_ammount->text())) {
        warning(amountRefusal(edit_ammount->text()));
        edit_ammount->setFocus();
        abortSilently();
    }
    setTag(btn_go, kTagConfirmed);
    accept();
}

}  // namespace api
