#pragma once
// The sheet "РКО": cash return orders paying an amount out of a personal account.

#include "staff_page.h"

namespace staffdesk {

class CashReturnPage : public StaffPage {
public:
    explicit CashReturnPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
