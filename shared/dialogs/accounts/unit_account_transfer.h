#pragma once
// Tfrm_account_transfer "Счет-перевод": a transfer of an amount from one personal account
// to another. btn_find_source, btn_find, btn_calc ("Получить баланс счета") and
// btn_print_blank ("Печать") have no handlers of their own: the caller gives them theirs.
// Only "Сохранить" is visible at first; the result convention is AccountDocumentDialog's.

#include "accounts/account_document_dialog.h"

class QDateEdit;
class QToolButton;

namespace api {

class API_EXPORT Tfrm_account_transfer : public AccountDocumentDialog {
    Q_OBJECT
public:
    explicit Tfrm_account_transfer(QWidget* parent = nullptr);

    QDateEdit* transfer_date;
    QLineEdit* edit_acc_from;
    QLineEdit* ed_fio_from;
    QPushButton* btn_find_source;
    QLineEdit* edit_acc_to;
    QLineEdit* edit_translate_to_fio;
    QPushButton* btn_find;
    QToolButton* btn_calc;
    QPushButton* btn_print_blank;
};

}  // namespace api
