#include "pupils_on_roll_page.h"

namespace staffdesk {

PupilsOnRollPage::PupilsOnRollPage(QWidget* parent) : StaffPage(parent) { setObjectName(QStringLiteral("tab_school_struct")); }

}  // namespace staffdesk
