#pragma once
// Tfrm_reg_payment "Зарегистрировать платеж": a payment registered by hand — its date, the
// terminal or agent (db_terminal over ds_pay_terminal, which the caller fills), the account,
// the transaction number and the amount. "Добавить" refuses an empty account or amount
// (blanks only count as empty) and otherwise marks itself with the tag 666 and closes; the
// caller reads the fields afterwards. No database work of its own.

#include <QDialog>

#include "api_export.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_reg_payment : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_reg_payment(QWidget* parent = nullptr);

    void btn_goClick();

    QDateEdit* sel_date_payment;
    db::Query* ds_pay_terminal;
    DbLookupCombo* db_terminal;
    QLineEdit* ed_account;
    QLineEdit* ed_ntrans;
    QLineEdit* ed_ammount;
    QPushButton* btn_go;
};

}  // namespace api
