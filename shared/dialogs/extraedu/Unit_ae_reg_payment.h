#pragma once
// Tfrm_ae_payment_reg: the values of a payment or a refund on a pupil's extra-education
// account — the date, the terminal (db_terminal over ds_pay_terminal, which the caller
// fills), the account and the amount. "Добавить" and "Провести" refuse an empty account, an
// account that is not exactly nine characters, an empty amount (blanks count as empty) and
// an amount api::parseAmountKopecks does not read (a minus only when the caller set
// amountSign), then mark themselves with the tag 666 and close; "Откатить" marks itself and
// closes without checks. The caller sets the caption, fills the fields, chooses which buttons are enabled
// and reads the pressed button's tag afterwards. No database work of its own.

#include <QDialog>

#include "amount_text.h"
#include "api_export.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_ae_payment_reg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ae_payment_reg(QWidget* parent = nullptr);

    void btn_goClick();
    void btn_acceptClick();
    void btn_undoClick();

    QDateEdit* sel_date_payment;
    db::Query* ds_pay_terminal;
    DbLookupCombo* db_terminal;
    QLineEdit* ed_account;
    QLineEdit* ed_ammount;
    QPushButton* btn_go;
    QPushButton* btn_accept;
    QPushButton* btn_undo;
    AmountSign amountSign = AmountSign::NotNegative;  // a refund's amount may be typed with its minus

private:
    bool valuesAccepted();
    void closeWith(QPushButton* button);
};

}  // namespace api
