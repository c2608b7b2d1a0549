#include "balances_page.h"

namespace staffdesk {

BalancesPage::BalancesPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_debt")); }

}  // namespace staffdesk
