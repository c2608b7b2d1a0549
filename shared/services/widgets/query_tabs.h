#pragma once
// A tab bar whose tabs are the rows of a query: the parallels or the classes of a building
// above a pay list. Each tab shows one field of its row and keeps another as its data.

#include "api_export.h"

class QString;
class QTabBar;

namespace db { class Query; }

namespace api {

// Replaces the tabs of the bar by one tab per row of the open query: the text of textField,
// the integer of keyField as the tab's data. The bar's signals are not emitted meanwhile.
API_EXPORT void fillTabsFromRows(QTabBar& bar, db::Query& rows, const QString& textField, const QString& keyField);

}  // namespace api
