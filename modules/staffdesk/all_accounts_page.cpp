#include "all_accounts_page.h"

namespace staffdesk {

AllAccountsPage::AllAccountsPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_all_accounts")); }

}  // namespace staffdesk
