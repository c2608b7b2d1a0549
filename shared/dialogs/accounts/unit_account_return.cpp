/*
 * Fills the grid of the base AccountDocumentDialog with two rows: the return date, then the
 * account with its read-only name and a "..." look-up button. finishLayout then adds the shared
 * part. The base constructor gets the object name, the title and the name of the document-type
 * query.
 */
#include "accounts/unit_account_return.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dates.h"
#include "registry.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_account_return);

Tfrm_account_return::Tfrm_account_return(QWidget* parent)
    : AccountDocumentDialog(QStringLiteral("frm_account_return"), QStringLiteral("Расходный кассовый ордер"),
                            QStringLiteral("ds_return_doc_type"), parent) {
    return_date = datePicker(QStringLiteral("return_date"), this);
    edit_acc_from = named<QLineEdit>(QStringLiteral("edit_acc_from"), this);
    ed_fio_from = named<QLineEdit>(QStringLiteral("ed_fio_from"), this);
    makeReadOnlyField(ed_fio_from);
    ed_fio_from->setMinimumWidth(260);  // a whole full name
    btn_find = named<QPushButton>(QStringLiteral("btn_find"), QStringLiteral("..."), this);
    // Keeps the look-up button narrow beside the name.
    btn_find->setFixedWidth(28);

    grid->addWidget(new QLabel(QStringLiteral("Дата"), this), 0, 0);
    grid->addWidget(return_date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Счет"), this), 1, 0);
    grid->addWidget(edit_acc_from, 1, 1);
    grid->addWidget(ed_fio_from, 1, 2);
    grid->addWidget(btn_find, 1, 3);
    // 2 is the first row left free by the two rows above; no widget and no extra buttons are
    // passed.
    finishLayout(2, nullptr, {});
}

}  // namespace api
