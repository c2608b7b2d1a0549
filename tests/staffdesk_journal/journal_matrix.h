#pragma once
// The day journal's matrix as the tests read and drive it: the row of a building's label, the
// code of a cell, and a month shown as the user asks for it ("Месяц", "Год", "Обновить").

#include <QDate>
#include <QLineEdit>
#include <QTableWidget>

#include "user_actions.h"
#include "widgets/db_lookup_combo.h"

namespace journaltest {

// The row of the label, -1 when the matrix has none.
inline int rowOf(const QTableWidget& matrix, const QString& label) {
    for (int r = 1; r < matrix.rowCount(); ++r)
        if (matrix.item(r, 0) && matrix.item(r, 0)->text() == label) return r;
    return -1;
}

inline QString code(const QTableWidget& matrix, int row, int column) {
    const auto* item = matrix.item(row, column);
    return item ? item->text() : QString();
}

inline void showMonth(QWidget& window, const QDate& month) {
    testsupport::child<api::DbLookupCombo>(window, QStringLiteral("db_months")).setKeyValue(month.month());
    testsupport::child<QLineEdit>(window, QStringLiteral("ed_year")).setText(QString::number(month.year()));
    testsupport::click(window, QStringLiteral("btn_refresh_matrix"));
}

}  // namespace journaltest
