#pragma once
// A payment file as the import sends it: the active sheet's used range of a workbook (.xlsx
// or .xls, told by content), read row by row from its first row with no header (date, agent,
// account, amount, and the agent's transaction number when a fifth column holds one),
// turned into one JSON text of the rows with each row's number:
//   [{"n":1,"d":"2025-09-01","t":"3","a":"100001001","s":"1500.5","r":"A-77"}, ...]
// A date cell travels as yyyy-mm-dd, a text cell as its text; a number cell in the agent and
// account columns as its value, in the amount column as its value with a decimal point
// (what the sheet shows may round it). The server checks every row and
// refuses a payment imported before, whatever row it stands in (server/58_payments.sql).

#include <QString>
#include <functional>

namespace ooxml { struct SheetGrid; }

namespace staffdesk {

// Called after each row with the row's number and the count of rows.
using RowProgress = std::function<void(int row, int rows)>;

QString paymentRowsJson(const ooxml::SheetGrid& sheet, const RowProgress& progress = {});

// What a file holds once the server took it whole: its payments (a row whose cells are all
// empty is none, as the server reads it) and the sum of their amounts in kopecks, each amount
// read by the server's rules (api::parseAmountKopecks).
struct PaymentFileTotal {
    int payments = 0;
    qint64 kopecks = 0;
};
PaymentFileTotal paymentFileTotal(const ooxml::SheetGrid& sheet);

}  // namespace staffdesk
