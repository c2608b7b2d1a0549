/*
 * Fills the grid of the base AccountDocumentDialog with the transfer date in row 0, the source
 * account in row 1 and the target account in row 2. Each account row has a read-only name and a
 * "..." look-up button. finishLayout adds the shared part from row 3, given the balance button
 * btn_calc and the hidden print button.
 */
#include "accounts/unit_account_transfer.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dates.h"
#include "registry.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_account_transfer);

Tfrm_account_transfer::Tfrm_account_transfer(QWidget* parent)
    : AccountDocumentDialog(QStringLiteral("frm_account_transfer"), QStringLiteral("Счет-перевод"),
                            QStringLiteral("ds_transfer_doc_type"), parent) {
    transfer_date = datePicker(QStringLiteral("transfer_date"), this);
    edit_acc_from = named<QLineEdit>(QStringLiteral("edit_acc_from"), this);
    ed_fio_from = named<QLineEdit>(QStringLiteral("ed_fio_from"), this);
    makeReadOnlyField(ed_fio_from);
    ed_fio_from->setMinimumWidth(260);  // a whole full name
    btn_find_source = named<QPushButton>(QStringLiteral("btn_find_source"), QStringLiteral("..."), this);
    edit_acc_to = named<QLineEdit>(QStringLiteral("edit_acc_to"), this);
    edit_translate_to_fio = named<QLineEdit>(QStringLiteral("edit_translate_to_fio"), this);
    makeReadOnlyField(edit_translate_to_fio);
    edit_translate_to_fio->setMinimumWidth(260);  // a whole full name
    btn_find = named<QPushButton>(QStringLiteral("btn_find"), QStringLiteral("..."), this);
    btn_calc = named<QToolButton>(QStringLiteral("btn_calc"), this);
    // A tool button labelled "=", with the tooltip as its only description.
    btn_calc->setText(QStringLiteral("="));
    btn_calc->setToolTip(QStringLiteral("Получить баланс счета"));
    btn_print_blank = named<QPushButton>(QStringLiteral("btn_print_blank"), QStringLiteral("Печать"), this);
    // Hidden at first; the caller shows it when printing applies.
    btn_print_blank->setVisible(false);
    // Both look-up buttons are fixed at 28 pixels, so they stay narrow beside the names.
    for (QPushButton* b : {btn_find_source, btn_find}) b->setFixedWidth(28);

    grid->addWidget(new QLabel(QStringLiteral("Дата"), this), 0, 0);
    grid->addWidget(transfer_date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Счет отправителя"), this), 1, 0);
    grid->addWidget(edit_acc_from, 1, 1);
    grid->addWidget(ed_fio_from, 1, 2);
    grid->addWidget(btn_find_source, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Счет назначения"), this), 2, 0);
    grid->addWidget(edit_acc_to, 2, 1);
    grid->addWidget(edit_translate_to_fio, 2, 2);
    grid->addWidget(btn_find, 2, 3);
    // 3 is the first row left free by rows 0 to 2.
    finishLayout(3, btn_calc, {btn_print_blank});
}

}  // namespace api
