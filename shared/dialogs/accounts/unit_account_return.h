#pragma once
// Tfrm_account_return "Расходный кассовый ордер": an amount paid out of one personal
// account in cash. btn_find has no handler of its own (the caller gives it the name
// look-up). Only "Сохранить" is visible at first; the result convention is
// AccountDocumentDialog's.

#include "accounts/account_document_dialog.h"

class QDateEdit;

namespace api {

class API_EXPORT Tfrm_account_return : public AccountDocumentDialog {
    Q_OBJECT
public:
    explicit Tfrm_account_return(QWidget* parent = nullptr);

    QDateEdit* return_date;
    QLineEdit* edit_acc_from;
    QLineEdit* ed_fio_from;
    QPushButton* btn_find;
};

}  // namespace api
