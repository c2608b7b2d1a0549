#pragma once
// The sheet "Счет-перевод": transfers of an amount from one personal account to another.

#include "staff_page.h"

namespace staffdesk {

class TransferPage : public StaffPage {
public:
    explicit TransferPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
