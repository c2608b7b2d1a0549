#pragma once
// The sheet "Счет-справка": account references, a payment re-assigned to another account.
// A reference is made from a payment of the payments sheet; the context menu opens one
// ("Открыть документ  счета-справки"), as does a double click.

#include "money_document_sheet.h"
#include "payment_row.h"

namespace api { class Tfrm_acc_help; }

namespace staffdesk {

class ReferencePage : public MoneyDocumentSheet {
public:
    explicit ReferencePage(QWidget* parent = nullptr);

    // "Счет-справка" of the payments sheet: a new reference re-assigning that payment.
    void createFromPayment(const PaymentRow& payment);
    void openDocument();

protected:
    void layoutGrid() override;
    void openCurrent() override { openDocument(); }

private:
    void attachLookups(api::Tfrm_acc_help& dialog);
    // The dialog's fields after the date, the recipient and the applicant: statement
    // parameters shared by the insert and the update.
    void bindFields(db::Query& q, const api::Tfrm_acc_help& dialog) const;
};

}  // namespace staffdesk
