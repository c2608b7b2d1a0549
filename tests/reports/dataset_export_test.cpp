// The dataset export into a template (xlTransmitDataset), the checks of the export buttons and
// the report window, read back from the produced workbooks.

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <unistd.h>

#include "abort.h"
#include "app_error.h"
#include "dates.h"
#include "widgets/db_lookup_combo.h"
#include "fixtures.h"
#include "db/query.h"
#include "registry.h"
#include "report_test_env.h"
#include "reports/Unit_frm_report.h"
#include "reports/dm_api_reports.h"
#include "reports/report_messages.h"
#include "widgets/db_grid.h"

namespace {

using api::Tapi_dm_reports;
using ooxml::CellType;
namespace msg = api::report_messages;

class DatasetExportTest : public reports_test::ReportTest {
protected:
    // A template as a person makes it: "Name_org" Parametrs!B2, "CURRENT_DATE" B3, "DataBeg"
    // Data!C5, a totals footer, a note beside the block at H5.
    void makeFixtureTemplate(const QString& name, const ooxml::test::TemplateShape& shape = {}) {
        // Writes the workbook at xltFile(name), while the tests then ask the export for the same
        // base name with ".xlt"; every export test here relies on the export finding the workbook
        // written under the ".xlsx" name.
        ooxml::test::makeTemplate(xltFile(name).toStdString(), shape);
    }
    // Takes the date from the database server rather than the local clock, and formats it with the
    // same toShortDate used for display, so it can be compared as text with Parametrs!B3.
    QString serverDate() { return api::toShortDate(openQuery(QStringLiteral("select current_date"))->field(0).asDate()); }
};

// Three records of four columns (integer, text, date, timestamp), ordered by n so they land on
// consecutive rows. Record 2 has a null name and a timestamp at midnight; record 3 has a null date
// and a null timestamp.
const char* kThreeByFour =
    "select * from (values (1, 'Иванов Пётр'::text, date '2023-02-01', timestamp '2023-02-01 14:30'),"
    " (2, null, date '2023-03-15', timestamp '2023-03-15 00:00'),"
    " (3, 'Ёлкина', null, null)) v(n, name, day, stamp) order by n";

TEST_F(DatasetExportTest, WritesEveryRowAndFieldAtDataBegWithTheirTypes) {
    makeFixtureTemplate(QStringLiteral("block.xlsx"));
    auto q = openQuery(QString::fromUtf8(kThreeByFour));
    const QString path = Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral("block.xlt"));

    // desktop() records each file handed to the desktop; a successful export opens exactly one,
    // the path it returns.
    EXPECT_EQ(desktop().opened, QStringList{path});
    // The result is saved under the program folder's "doc" subfolder.
    EXPECT_EQ(QFileInfo(path).dir().absolutePath(), QDir(programDir() + QStringLiteral("/doc")).absolutePath());
    const auto data = sheet(path, "Data");
    // 3 records x 4 fields fill C5:F7: numbers and dates native, strings and date-times text.
    EXPECT_EQ(data.sheetCell(5, 3).type, CellType::Number);
    EXPECT_EQ(data.sheetCell(5, 3).number, 1);
    EXPECT_EQ(text(data, 5, 4), "Иванов Пётр");
    EXPECT_EQ(data.sheetCell(5, 5).type, CellType::Date);
    EXPECT_EQ(text(data, 5, 5), "01.02.2023");
    EXPECT_EQ(data.sheetCell(5, 6).type, CellType::Text);
    EXPECT_EQ(text(data, 5, 6), "01.02.2023 14:30:00");
    EXPECT_EQ(data.sheetCell(6, 4).type, CellType::Empty);  // null
    EXPECT_EQ(text(data, 6, 6), "15.03.2023");             // a date-time at midnight shows its date
    EXPECT_EQ(data.sheetCell(7, 3).number, 3);
    EXPECT_EQ(text(data, 7, 4), "Ёлкина");
    EXPECT_EQ(data.sheetCell(7, 5).type, CellType::Empty);
    EXPECT_EQ(data.sheetCell(5, 7).type, CellType::Empty);  // nothing beyond the fields
    EXPECT_EQ(text(data, 5, 8), "справа");                  // the template's own cells survive
    EXPECT_EQ(text(data, 8, 4), "Итого");                   // the footer right under the block

    // Name_org (B2) gets the organisation's name and CURRENT_DATE (B3) the server's date as short
    // text.
    const auto parameters = sheet(path, "Parametrs");
    EXPECT_EQ(text(parameters, 2, 2), "МУП «Комбинат школьного питания»");
    EXPECT_EQ(QString::fromStdString(text(parameters, 3, 2)), serverDate());
    // The export leaves the dataset on its first record.
    EXPECT_EQ(q->recNo(), 0);
}

TEST_F(DatasetExportTest, TemplatesWithoutOptionalNamesStillExport) {
    struct Case {
        const char* what;
        ooxml::test::TemplateShape shape;
        int row, column;  // where the block starts
    };
    // Without DataBeg the block starts at A1 of Data, and every other shape keeps C5. A missing
    // Name_org, or one naming a sheet that does not exist, must not stop the export.
    const Case cases[] = {
        {"no Name_org", {.nameOrg = false, .extraName = {}, .extraReference = {}}, 5, 3},
        {"no DataBeg: A1 of Data", {.dataBeg = false, .totals = false, .extraName = {}, .extraReference = {}}, 1, 1},
        {"Name_org on a sheet that does not exist", {.nameOrg = false, .extraName = "Name_org",
                                                     .extraReference = "=Missing!$B$2"}, 5, 3},
        {"a template (.xltx) file", {.xltx = true, .extraName = {}, .extraReference = {}}, 5, 3},
    };
    // Each case writes its own file, variant1 to variant4, so no case reads a workbook left by an
    // earlier one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("variant%1").arg(++n);
        makeFixtureTemplate(name + QStringLiteral(".xlsx"), c.shape);
        auto q = openQuery(QString::fromUtf8(kThreeByFour));
        const QString path = Tapi_dm_reports::xlTransmitDataset(q.get(), name + QStringLiteral(".xlt"));
        const auto data = sheet(path, "Data");
        // The first record's n sits at the block's origin, and the third record's name two rows
        // down and one column right; for C5 these are C5 and D7.
        EXPECT_EQ(data.sheetCell(c.row, c.column).number, 1);
        EXPECT_EQ(text(data, c.row + 2, c.column + 1), "Ёлкина");
    }
}

TEST_F(DatasetExportTest, BadInputGivesAClearMessageAndLeavesNoFile) {
    makeFixtureTemplate(QStringLiteral("good.xlsx"));
    // This file exists but holds plain text, so the template name resolves and only the workbook
    // parsing can fail.
    ooxml::test::writeFile(xltFile(QStringLiteral("notabook.xlsx")).toStdString(), "это не книга");
    auto q = openQuery(QString::fromUtf8(kThreeByFour));
    // A query with no records gives the same kNoData message as a null dataset.
    auto empty = openQuery(QStringLiteral("select 1 as n where false"));
    struct Case {
        const char* what;
        std::function<void()> run;
        QString message;
    };
    const std::vector<Case> cases = {
        {"no dataset", [&] { Tapi_dm_reports::xlTransmitDataset(nullptr, QStringLiteral("good.xlt")); }, msg::kNoData},
        {"no records", [&] { Tapi_dm_reports::xlTransmitDataset(empty.get(), QStringLiteral("good.xlt")); }, msg::kNoData},
        {"no template name", [&] { Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral(" ")); }, msg::kNoTemplate},
        {"missing template", [&] { Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral("nothere.xlt")); },
         QStringLiteral("Файл шаблона не найден: XLT/nothere.xlt")},
        {"not a workbook", [&] { Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral("notabook.xlt")); },
         QStringLiteral("Файл не является книгой Excel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each failing case must report its exact message, and nothing may reach the desktop.
        expectFailure(c.run, c.message);
        EXPECT_TRUE(desktop().opened.isEmpty());
    }
}

TEST_F(DatasetExportTest, ADocFolderThatCannotBeWrittenFailsTheSaveAndLeavesNothing) {
    makeFixtureTemplate(QStringLiteral("good.xlsx"));
    auto q = openQuery(QString::fromUtf8(kThreeByFour));
    const QString doc = programDir() + QStringLiteral("/doc");
    // The first half makes doc read-only and expects an AppError with no document left behind.
    // Write permission is restored before checking, so the folder can still be removed afterwards.
    if (geteuid() != 0) {  // permissions do not stop the superuser
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral("good.xlt")), api::AppError);
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(documents().isEmpty());
    }
    // A file where the folder should be.
    ASSERT_TRUE(QDir(doc).removeRecursively());
    ooxml::test::writeFile(doc.toStdString(), "");
    try {
        Tapi_dm_reports::xlTransmitDataset(q.get(), QStringLiteral("good.xlt"));
        ADD_FAILURE() << "saved into a file";
    } catch (const api::AppError& e) {
        // Only the start of the message is fixed, and the full message is printed when it does not
        // match.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Не удалось сохранить файл"))) << e.message().toStdString();
    }
    EXPECT_TRUE(desktop().opened.isEmpty());
}

// Creates the report window by its class name and wires its pay agent lookup, its period and its
// report query to the test connection before each test.
class ReportWindowTest : public DatasetExportTest {
protected:
    ReportWindowTest() {
        // qobject_cast yields null if the created object is not a Tfrm_report; window_ owns the
        // window from here on.
        window_.reset(qobject_cast<api::Tfrm_report*>(api::createByClassName(QStringLiteral("tfrm_report"))));
        window_->z_ref_pay_agents->setConnection(&connection());
        window_->z_ref_pay_agents->setSql(QStringLiteral("select 1 as id, 'Почта России' as name"));
        window_->z_ref_pay_agents->open();
        // The lookup shows name by id; selecting key 1 makes "Почта России" the pay agent that the
        // export writes to Parametrs B4.
        window_->db_pay_agents->setQuery(window_->z_ref_pay_agents, QStringLiteral("id"), QStringLiteral("name"));
        window_->db_pay_agents->setKeyValue(1);
        // These dates reach Parametrs B5 and B6 as 01.03.2024 and 31.03.2024.
        window_->date_beg->setDate(QDate(2024, 3, 1));
        window_->date_end->setDate(QDate(2024, 3, 31));
        window_->z_report->setConnection(&connection());
    }
    // Opens a report of rows records, where record g has entry_date 2024-03-01 + g % 31 and
    // ammount g * 10.5. It then moves to the last record, so the export has to rewind. Example: g
    // = 1 gives 02.03.2024 and 10.5; g = 65500 gives 687750.
    void fillReport(int rows) {
        window_->z_report->setSql(QStringLiteral(
            "select date '2024-03-01' + g % 31 as entry_date, cast(g * 10.5 as numeric) as ammount "
            "from generate_series(1, %1) g order by g").arg(rows));
        window_->z_report->open();
        window_->z_report->last();
    }
    std::unique_ptr<api::Tfrm_report> window_;
};

TEST_F(ReportWindowTest, ExportButtonRefusesBeforeAnyTransfer) {
    struct Case {
        const char* what;
        int rows;  // -1: z_report not opened
        QString message;
    };
    // 65501 is one record over the limit; the next test shows that exactly 65500 is accepted.
    const Case cases[] = {
        {"no data fetched yet", -1, msg::kGetDataFirst},
        {"empty list", 0, msg::kEmptyList},
        {"more than 65500 rows", 65501, msg::kTooManyRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing first leaves z_report unopened for the -1 case and drops the previous case's
        // records.
        window_->z_report->close();
        if (c.rows >= 0) fillReport(c.rows);
        // Cleared so that the single shown message is this click's warning.
        messages().clear();
        // The button stops with Abort after one warning and transfers nothing.
        EXPECT_THROW(window_->SpeedButton1Click(), api::Abort);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().shown().last().icon, api::MessageIcon::Warning);
        EXPECT_TRUE(documents().isEmpty());
        EXPECT_TRUE(desktop().opened.isEmpty());
    }
}

TEST_F(ReportWindowTest, ExportsAFullSheetOf65500RowsWithTheWindowsCells) {
    fillReport(65500);
    window_->SpeedButton1Click();
    EXPECT_TRUE(messages().shown().isEmpty());
    ASSERT_EQ(desktop().opened.size(), 1);
    // The produced file's name starts with payreport_v2_.
    EXPECT_TRUE(QFileInfo(desktop().opened[0]).fileName().startsWith(QStringLiteral("payreport_v2_")));
    const auto parameters = sheet(desktop().opened[0], "Parametrs");
    EXPECT_EQ(text(parameters, 4, 2), "Почта России");  // pay_agent
    EXPECT_EQ(text(parameters, 5, 2), "01.03.2024");    // beg_date
    EXPECT_EQ(text(parameters, 6, 2), "31.03.2024");    // end_date
    const auto data = sheet(desktop().opened[0], "Data");
    const int first = 7;  // DataBeg of payreport_v2
    // The first record is g = 1, so its date is 2024-03-01 plus one day.
    EXPECT_EQ(text(data, first, 1), "02.03.2024");
    // The last record, g = 65500, sits on row 7 + 65499 = 65506, with ammount 65500 * 10.5 =
    // 687750.
    EXPECT_EQ(data.sheetCell(first + 65499, 2).number, 65500 * 10.5);
    // With 65500 records starting at row 7, the totals row lands on row 65507.
    EXPECT_EQ(text(data, first + 65500, 1), "Итого");  // the totals row right under the block
    // The grid is attached again and the first record is current.
    EXPECT_TRUE(window_->grid_report->updatesEnabled());
    // The dataset is back on its first record, although fillReport left it on the last.
    EXPECT_EQ(window_->z_report->recNo(), 0);
}

}  // namespace
