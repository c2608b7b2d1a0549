#pragma once
// The staff workstation's database: one catalogue per group of pages, each statement on
// the main connection, a failure logged with the module's tag "pkg_staffdesk" and raised
// again with the same text.
//   staffdesk.sql        the shell, the shared list conventions, the pupil and account lists
//   day_journal.sql      the day journal of every school's pay lists, building locks, periods
//   staffdesk_reports.sql the stored reports of a school's schema (the template report
//                        protocol's statements, spliced with the school)
//   payments.sql         the payments sheet: its list, the manual registration, the import
//                        (a file's rows travel as one JSON text, checked and written by the
//                        server in one call each: server/57_payments.sql)
//   money_documents.sql  account references, transfers, cash returns (moneyDocuments)
//   menus.sql            the menu matrix of the page "Меню" (menusDb)
//   stored_reports.sql   the organisation's stored reports (storedReports): the page "Отчеты"
//                        and the SMS report of the page "Журнал SMS"
//   staffdesk.sql also holds the contracts page's list, school choice and edit
//   refund_requests.sql  the refund requests' sheet (refundRequestsDb)

#include "module_db.h"

namespace staffdesk {

extern const api::ModuleDb database;
extern const api::ModuleDb dayJournalDb;
extern const api::ModuleDb schoolReports;
extern const api::ModuleDb paymentsDb;
extern const api::ModuleDb moneyDocuments;
extern const api::ModuleDb menusDb;
extern const api::ModuleDb storedReports;
extern const api::ModuleDb refundRequestsDb;

}  // namespace staffdesk
