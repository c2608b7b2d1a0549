/*
 * Defines the module's eight catalogue handles, each pairing a catalogue name with the tag
 * "pkg_staffdesk"; the other files of the workstation build their statements through these
 * constants.
 */
#include "staffdesk_db.h"

namespace staffdesk {

const api::ModuleDb database{QStringLiteral("staffdesk"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb dayJournalDb{QStringLiteral("day_journal"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb schoolReports{QStringLiteral("staffdesk_reports"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb paymentsDb{QStringLiteral("payments"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb moneyDocuments{QStringLiteral("money_documents"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb menusDb{QStringLiteral("menus"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb storedReports{QStringLiteral("stored_reports"), QStringLiteral("pkg_staffdesk")};
const api::ModuleDb refundRequestsDb{QStringLiteral("refund_requests"), QStringLiteral("pkg_staffdesk")};

}  // namespace staffdesk
