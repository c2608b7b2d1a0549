#pragma once
// "Платежи": the money movements on the pupils' extra-education accounts over a period —
// payments through terminals and agents, and refunds (negative, in bold). A payment or a
// refund is registered through the payment dialog; a double click on a row corrects it:
// "Провести" takes it out of the posted state, changes it and posts it again in one
// transaction, "Откатить" leaves it un-posted.

#include "ae_page.h"

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace api { class DbGrid; class Tfrm_ae_payment_reg; }
namespace db { class Query; }

namespace extraedu {

class FilterRow;

class PaymentsPage : public AePage {
public:
    explicit PaymentsPage(QWidget* parent = nullptr);

    // The window opens: the period of the payments.
    void prepare() override;
    void activate() override;

private:
    struct Movement {
        QDate entryDate;
        int payTerminal = 0;
        qint64 accountId = 0;
        QString amount;
        qint64 seqNo = 0;
        int status = 0;
    };

    void readMovements();
    void readAgainAt(qint64 seqNo);
    Movement currentMovement() const;
    bool accountMissing(const QString& account);
    api::Tfrm_ae_payment_reg* newDialog(const QString& caption);
    void setMovementStatus(qint64 seqNo, int status);
    void correctPayment(const Movement& row, const api::Tfrm_ae_payment_reg& dialog);

    void Button12Click();  // register a payment
    void Button13Click();  // register a refund
    void registerMovement(bool refund);
    void gridDblClick();
    void correctPaymentRow(const Movement& row);
    void N19Click();       // correct a refund

    QDateEdit* date_beg_payment = nullptr;
    QDateEdit* date_end_payment = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    db::Query* z_ae_list_payments = nullptr;
    api::DbGrid* grid_payments = nullptr;
    db::Query* z_q_ref_pay_terminal = nullptr;
    QMenu* Popup_payments = nullptr;
    QAction* N13 = nullptr;
    QAction* N19 = nullptr;
    FilterRow* filter_ = nullptr;
};

}  // namespace extraedu
