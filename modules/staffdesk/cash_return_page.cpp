#include "cash_return_page.h"

namespace staffdesk {

CashReturnPage::CashReturnPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_account_return")); }

}  // namespace staffdesk
