#pragma once
// A payment as the payments sheet lists it: what an account reference made from it needs.

#include <QDate>
#include <QString>

namespace staffdesk {

struct PaymentRow {
    QDate entryDate;
    int payTerminal = 0;
    QString transactionId;
    int accountId = 0;
    QString amount;     // as the list shows it, "##0.00"
    QString agentName;  // the terminal's or agent's name
};

}  // namespace staffdesk
