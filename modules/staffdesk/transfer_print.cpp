#include "transfer_print.h"

#include <chrono>
#include <string>

#include "amount_text.h"
#include "app_error.h"
#include "dm_api.h"
#include "ooxml/error.h"
#include "ooxml/workbook.h"
#include "reports/dm_api_reports.h"
#include "reports/report_files.h"
#include "staffdesk_db.h"

namespace staffdesk {

namespace {
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }
}  // namespace

QString printTransferForm(const TransferForm& form) {
    api::Tapi_dm_reports::requireSpreadsheetApplication();
    return moneyDocuments.run([&] {
        try {
            const QString templateName = QStringLiteral("stattransfer.xlt");
            ooxml::Workbook book = ooxml::Workbook::openTemplate(utf8(api::resolveTemplate(templateName)));
            const ooxml::Date date{std::chrono::year(form.date.year()), std::chrono::month(unsigned(form.date.month())),
                                   std::chrono::day(unsigned(form.date.day()))};
            book.setNamedCell("DATE", date);
            book.setNamedCell("account_id_from", std::int64_t(form.accountFrom));
            book.setNamedCell("full_name_from", utf8(form.nameFrom));
            book.setNamedCell("account_id_to", std::int64_t(form.accountTo));
            book.setNamedCell("full_name_to", utf8(form.nameTo));
            book.setNamedCell("applicant", utf8(form.applicant));
            book.setNamedCell("ser_doc", utf8(form.series));
            book.setNamedCell("num_doc", utf8(form.number));
            book.setNamedCell("giveout_date", utf8(form.giveoutDate));
            book.setNamedCell("giveout_org", utf8(form.giveoutOrg));
            // a number cell of the amount in kopecks, exact to the kopeck
            const double amount = double(api::amountKopecks(form.amount)) / 100;
            book.setNamedCell("ammount", amount);
            if (book.hasName("Name_org")) book.setNamedCell("Name_org", utf8(api::Tapi_dm::get_dorv_org_name()));
            // the transfer itself, one row of the form's table
            bool written = false;
            book.writeBlock(book.dataBlockOrigin(), 5, [&](std::vector<ooxml::CellValue>& row) {
                if (written) return false;
                row = {std::int64_t(form.accountFrom), utf8(form.nameFrom), std::int64_t(form.accountTo), utf8(form.nameTo),
                       amount};
                written = true;
                return true;
            });
            return api::handOverWorkbook(book, api::reportBaseName(templateName));
        } catch (const ooxml::Error& e) {
            throw api::AppError(QString::fromUtf8(e.what()));
        }
    });
}

}  // namespace staffdesk
