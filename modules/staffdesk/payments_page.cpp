#include "payments_page.h"

namespace staffdesk {

PaymentsPage::PaymentsPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_payments")); }

}  // namespace staffdesk
