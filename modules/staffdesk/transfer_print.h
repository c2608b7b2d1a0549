#pragma once
// The printed form of a posted transfer: the template "stattransfer" with the named cells
// of its sheet "Parametrs" filled (doc_no, DATE, account_id_from, full_name_from,
// account_id_to, full_name_to, applicant, ser_doc, num_doc, giveout_date, giveout_org,
// ammount; the date and the amount as the program shows them, "05.03.2024" and "150,25") and
// the table's one row, saved into doc/ and handed to the spreadsheet application (without
// one the user is told where the form was saved).

#include <QDate>
#include <QString>

namespace staffdesk {

struct TransferForm {
    QDate date;
    int accountFrom = 0;
    QString nameFrom;
    int accountTo = 0;
    QString nameTo;
    QString applicant;
    QString series;
    QString number;
    QString giveoutDate;
    QString giveoutOrg;
    QString amount;  // as the dialog shows it
    int docNo = 0;   // the document's number
};

// Returns the saved workbook; a missing template or cell fails with its message.
QString printTransferForm(const TransferForm& form);

}  // namespace staffdesk
