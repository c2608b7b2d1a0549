#include "staffdesk_db.h"

namespace staffdesk {

const api::ModuleDb database{QStringLiteral("staffdesk"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb payments{QStringLiteral("payments"), QStringLiteral("pkg_staffdesk")};

}  // namespace staffdesk
