/*
 * Rebuilds a tab bar from a query's rows, each tab taking its text from one field and its integer
 * data from another.
 */
#include "widgets/query_tabs.h"

#include <QSignalBlocker>
#include <QTabBar>

#include "db/query.h"

namespace api {

void fillTabsFromRows(QTabBar& bar, db::Query& rows, const QString& textField, const QString& keyField) {
    // Blocking the bar's signals keeps tab removal and adding from emitting currentChanged, so
    // listeners hear nothing about the new tabs.
    const QSignalBlocker quiet(&bar);
    while (bar.count() > 0) bar.removeTab(0);
    for (rows.first(); !rows.eof(); rows.next()) {
        const int tab = bar.addTab(rows.field(textField).asString());
        bar.setTabData(tab, int(rows.field(keyField).asInteger()));
    }
}

}  // namespace api
