#include "reference_page.h"

namespace staffdesk {

ReferencePage::ReferencePage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_reference")); }

void ReferencePage::createFromPayment(const PaymentRow&) {}

}  // namespace staffdesk
