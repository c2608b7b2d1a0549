#pragma once
// Tfrm_acc_help "Счет-справка": an account reference re-assigning one payment received
// through a terminal or an agent to another personal account. btn_show_info has no
// handler of its own (the caller gives it the name look-up). "Сохранить" is visible,
// "Провести", "Удалить", "Откатить" hidden at first; each action button tags itself 666
// and closes the dialog, with no checks.

#include <QDialog>

#include "api_export.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_acc_help : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_acc_help(QWidget* parent = nullptr);

    QLineEdit* edit_bank;
    QDateEdit* date_pay;
    QLineEdit* edit_account_src;
    QLineEdit* edit_fullname_src;
    QDateEdit* selected_date;
    QLineEdit* edit_account_to;
    QLineEdit* edit_fullname_to;
    QPushButton* btn_show_info;
    QLineEdit* edit_payment_owner;
    db::Query* ds_doc_type;
    DbLookupCombo* db_doc_type;
    QLineEdit* edit_ser_doc;
    QLineEdit* edit_num_doc;
    QLineEdit* edit_payment;
    QPlainTextEdit* memo_note;
    QPushButton* btn_go;
    QPushButton* btn_send;
    QPushButton* btn_del;
    QPushButton* btn_undo;
};

}  // namespace api
