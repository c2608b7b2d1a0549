#pragma once
// The staff workstation's database: one catalogue per group of pages, each statement on
// the main connection, a failure logged with the module's tag "pkg_staffdesk" and raised
// again with the same text.
//   staffdesk.sql        the shell, the shared list conventions, the pupil and account lists
//   day_journal.sql      the day journal of every school's pay lists, building locks, periods
//   money_documents.sql  account references, transfers, cash returns (moneyDocuments)

#include "module_db.h"

namespace staffdesk {

extern const api::ModuleDb database;
extern const api::ModuleDb dayJournalDb;
extern const api::ModuleDb moneyDocuments;

}  // namespace staffdesk
