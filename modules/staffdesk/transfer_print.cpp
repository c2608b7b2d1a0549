/*
 * Fills the named cells of the spreadsheet template "stattransfer.xlt" from a TransferForm, writes
 * the transfer as the single row of the template's data block and hands the workbook over,
 * returning the path it was saved to. The work runs inside moneyDocuments.run, and any
 * ooxml::Error raised while the template is opened or filled becomes an api::AppError carrying the
 * same message.
 */
#include "transfer_print.h"

#include <string>

#include "amount_text.h"
#include "app_error.h"
#include "dates.h"
#include "dm_api.h"
#include "ooxml/error.h"
#include "ooxml/workbook.h"
#include "reports/report_files.h"
#include "staffdesk_db.h"

namespace staffdesk {

namespace {
// The ooxml workbook takes std::string, so every QString goes through this UTF-8 conversion first.
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }
}  // namespace

QString printTransferForm(const TransferForm& form) {
    return moneyDocuments.run([&] {
        try {
            const QString templateName = QStringLiteral("stattransfer.xlt");
            ooxml::Workbook book = ooxml::Workbook::openTemplate(utf8(api::resolveTemplate(templateName)));
            // The amount text is converted once to whole kopecks, so the amount in the sentence
            // and the one in the table come from the same value.
            const qint64 kopecks = api::amountKopecks(form.amount);
            book.setNamedCell("doc_no", std::int64_t(form.docNo));
            book.setNamedCell("DATE", utf8(api::toShortDate(form.date)));
            book.setNamedCell("account_id_from", std::int64_t(form.accountFrom));
            book.setNamedCell("full_name_from", utf8(form.nameFrom));
            book.setNamedCell("account_id_to", std::int64_t(form.accountTo));
            book.setNamedCell("full_name_to", utf8(form.nameTo));
            book.setNamedCell("applicant", utf8(form.applicant));
            book.setNamedCell("ser_doc", utf8(form.series));
            book.setNamedCell("num_doc", utf8(form.number));
            book.setNamedCell("giveout_date", utf8(form.giveoutDate));
            book.setNamedCell("giveout_org", utf8(form.giveoutOrg));
            // the sentence's amount as the program shows money; the table's as a number cell
            book.setNamedCell("ammount", utf8(api::amountShown(kopecks)));
            // Only templates that define the name "Name_org" get the organisation name; without
            // this check, setting an absent name would fail the whole print.
            if (book.hasName("Name_org")) book.setNamedCell("Name_org", utf8(api::Tapi_dm::get_dorv_org_name()));
            // the transfer itself, one row of the form's table (a number exact to the kopeck)
            const double amount = double(kopecks) / 100;
            bool written = false;
            // The writer calls the lambda once per row until it returns false; the written flag
            // makes it supply exactly one row of five values, one for each of the block's five
            // columns.
            book.writeBlock(book.dataBlockOrigin(), 5, [&](std::vector<ooxml::CellValue>& row) {
                if (written) return false;
                row = {std::int64_t(form.accountFrom), utf8(form.nameFrom), std::int64_t(form.accountTo), utf8(form.nameTo),
                       amount};
                written = true;
                return true;
            });
            // The path of the workbook that was handed over is the function's result.
            return api::handOverWorkbook(book, api::reportBaseName(templateName)).path;
        } catch (const ooxml::Error& e) {
            throw api::AppError(QString::fromUtf8(e.what()));
        }
    });
}

}  // namespace staffdesk
