#pragma once
// The page "Состояние счетов": the balances of every school's pupils.

#include "staff_page.h"

namespace staffdesk {

class BalancesPage : public StaffPage {
public:
    explicit BalancesPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
