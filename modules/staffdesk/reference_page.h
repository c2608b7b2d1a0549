#pragma once
// The sheet "Счет-справка": account references, a payment re-assigned to another account.

#include "payment_row.h"
#include "staff_page.h"

namespace staffdesk {

class ReferencePage : public StaffPage {
public:
    explicit ReferencePage(QWidget* parent = nullptr);

    // "Счет-справка" of the payments sheet: a new reference re-assigning that payment.
    void createFromPayment(const PaymentRow& payment);
};

}  // namespace staffdesk
