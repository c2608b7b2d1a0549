// The report templates as the build generates them: each is a workbook with the cells its
// callers write, and the description format refuses what it cannot build.

#include <QDir>

#include "fixtures.h"
#include "ooxml/workbook.h"
#include "db/query.h"
#include "report_test_env.h"
#include "xlt_description.h"

namespace {

class TemplatesTest : public reports_test::ReportTest {};

// Every template a sys_report row of school_001 names has a cell for each of the row's
// parameters, "CURRENT_DATE", and its data block on the sheet "Data".
TEST_F(TemplatesTest, StoredReportTemplatesHaveTheCellsTheProtocolWrites) {
    auto rows = openQuery(QStringLiteral("select report_id, template, params from sys_report where template is not null"));
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString name = rows->field(QStringLiteral("template")).asString();
        SCOPED_TRACE(name.toStdString());
        const QString file = xltFile(QFileInfo(name).completeBaseName() + QStringLiteral(".xlsx"));
        ASSERT_TRUE(QFileInfo::exists(file));
        const auto book = ooxml::Workbook::openTemplate(file.toStdString());
        EXPECT_TRUE(book.hasName("CURRENT_DATE"));
        EXPECT_TRUE(book.hasName("Name_org"));
        EXPECT_TRUE(book.hasName("DataBeg"));
        EXPECT_EQ(book.dataBlockOrigin().sheet, "Data");
        const int id = int(rows->field(QStringLiteral("report_id")).asInteger());
        if (id == 8 || id == 9 || id == 12) {  // the pay-list prints write these instead of parameters
            for (const char* cell : {"CORPUS_NAME", "ON_DATE", "DOC_NO"}) EXPECT_TRUE(book.hasName(cell)) << cell;
            continue;
        }
        for (const QString& line : rows->field(QStringLiteral("params")).asString().split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(book.hasName(line.section(u'=', 0, 0).trimmed().toStdString())) << line.toStdString();
    }
}

TEST_F(TemplatesTest, ExportTemplatesOfTheListsExist) {
    for (const char* name : {"dorvpupillistondate", "dorvpupildebt", "dorvpupillist_short", "dorv_contracts", "payreport_v2"}) {
        SCOPED_TRACE(name);
        const auto book = ooxml::Workbook::openTemplate(xltFile(QString::fromUtf8(name) + QStringLiteral(".xlsx")).toStdString());
        EXPECT_TRUE(book.hasName("Name_org"));
        EXPECT_TRUE(book.hasName("DataBeg"));
    }
}

TEST_F(TemplatesTest, DescriptionsWithMistakesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"title \"x\"\n", "no columns"},
        {"column 5 int - \"a\"\nfrobnicate 1\n", "t:2: unknown directive \"frobnicate\""},
        {"column 5 percent - \"a\"\n", "t:1: unknown format \"percent\""},
        {"column 0 int - \"a\"\n", "t:1: a positive number expected"},
        {"column 5 int - \"a\n", "t:1: unclosed quote"},
        {"param DataBeg \"x\"\ncolumn 5 int - \"a\"\n", "DataBeg is not a parameter"},
        {"hidden t\ncolumn 5 int - \"a\"\n", "hidden columns come after the printed ones"},
        {"subtotals 1\ncolumn 5 int - \"a\"\n", "t:1: \"subtotals\" takes 0 arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            xlt::parseDescription(c.text, "t");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(TemplatesTest, LinesShowParameterCellsThroughFormulas) {
    makeTemplate(QStringLiteral("lines"), QStringLiteral(
        "title \"Отчет\"\nline \"Месяц: {month_id}.{year_id}\"\nparam year_id \"Год\"\nparam month_id \"Месяц\"\n"
        "column 5 int sum \"a\"\nfooter \"Итог \\\"{year_id}\\\"\"\n"));
    const std::string sheet = ooxml::test::readPart(xltFile(QStringLiteral("lines.xlsx")).toStdString(),
                                                    "xl/worksheets/sheet2.xml");
    EXPECT_NE(sheet.find("\"Месяц: \"&amp;Parametrs!$B$3&amp;\".\"&amp;Parametrs!$B$2"), std::string::npos);
    EXPECT_NE(sheet.find("SUM(A5:A5)"), std::string::npos);
    EXPECT_NE(sheet.find("\"Итог \"\"\"&amp;Parametrs!$B$2&amp;\"\"\"\""), std::string::npos);
}

// The title block of a stored report: hidden columns after the printed ones hold the
// statement's title values, lines show them from the first data row (with a fallback for an
// empty report) and a month number by its name; with subtotal rows the totals add only the
// numbered rows; the day columns 29-31 show their caption only in a month that has the day;
// the parameters sheet is hidden and the pages are numbered.
TEST_F(TemplatesTest, TitleBlockComesFromHiddenColumnsAndTheParameters) {
    makeTemplate(QStringLiteral("title"), QStringLiteral(
        "title \"{#report_title|'Отчет'}\"\nline \"Здание: {#building|Organization_name}\"\nline \"за {month_id:month} {year_id} г.\"\n"
        "line \"{#filter}\"\nparam Organization_name \"Здание\"\nparam year_id \"Год\"\nparam month_id \"Месяц\"\n"
        "subtotals\nmonthdays year_id month_id\ncolumn 5 int - \"№\"\ncolumns 31 4 mark sum \"%d\"\n"
        "hidden report_title\nhidden building\nhidden filter\n"));
    const std::string path = xltFile(QStringLiteral("title.xlsx")).toStdString();
    const std::string data = ooxml::test::readPart(path, "xl/worksheets/sheet2.xml");
    const std::string book = ooxml::test::readPart(path, "xl/workbook.xml");
    // report_title is column AG (after "№" and 31 days), the first data row is 7
    EXPECT_NE(data.find("IF(Data!$AG$7=\"\",\"Отчет\",Data!$AG$7)"), std::string::npos);
    EXPECT_NE(data.find("\"Здание: \"&amp;IF(Data!$AH$7=\"\",Parametrs!$B$2,Data!$AH$7)"), std::string::npos);
    EXPECT_NE(data.find("CHOOSE(VALUE(Parametrs!$B$4),\"январь\""), std::string::npos);
    EXPECT_NE(data.find("Data!$AI$7&amp;\"\""), std::string::npos);
    EXPECT_NE(data.find("SUMIF($A7:$A7,\"&gt;0\",B7:B7)"), std::string::npos);
    EXPECT_NE(data.find("DATE(VALUE(Parametrs!$B$3),VALUE(Parametrs!$B$4)+1,0))&gt;=31"), std::string::npos);
    EXPECT_NE(data.find("hidden=\"1\""), std::string::npos);
    EXPECT_NE(data.find("Страница &amp;P из &amp;N"), std::string::npos);
    EXPECT_NE(book.find("state=\"hidden\""), std::string::npos);
}

}  // namespace
