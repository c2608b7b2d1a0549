#pragma once
// The sheet "Счет-перевод": transfers of an amount from one personal account to another.

#include <QString>

#include "staff_page.h"

namespace staffdesk {

class TransferPage : public StaffPage {
public:
    explicit TransferPage(QWidget* parent = nullptr);

    // "Счет-перевод" of the account list: a new transfer from that account, the applicant
    // preset from the duty administrator.
    void createFromAccount(int accountId, const QString& fullName);
};

}  // namespace staffdesk
