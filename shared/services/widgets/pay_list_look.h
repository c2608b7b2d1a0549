#pragma once
// How a pay-list grid looks wherever a pay list is shown (the school's meal accounting, the
// staff's read-only view): the "ate" mark, the bold name of a pupil with a disability, the
// allowance colours, the bold negative balance with two decimals, the hint of each column
// title, and the titles, widths and hidden columns of the list's fields.

#include "api_export.h"

class QString;

namespace api {

class DbGrid;

// Installs the cell delegate and the title hints on the grid; the grid's query is the
// pay list with its fields named as the list statements name them.
API_EXPORT void installPayListLook(DbGrid* grid);

// Titles, widths and hidden columns of the pay list, in the order of its fields; the balance
// column shown or not.
API_EXPORT void layOutPayList(DbGrid* grid, bool showBalance);

// The hint over a column title; empty where no hint is shown.
API_EXPORT QString payListTitleHint(const QString& fieldName);

}  // namespace api
