#include "transfer_page.h"

namespace staffdesk {

TransferPage::TransferPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_transfer")); }

void TransferPage::createFromAccount(int, const QString&) {}

}  // namespace staffdesk
