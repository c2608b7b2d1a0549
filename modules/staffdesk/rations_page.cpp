#include "rations_page.h"

namespace staffdesk {

RationsPage::RationsPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_avallible_rations")); }

}  // namespace staffdesk
