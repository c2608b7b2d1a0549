// The meal accounting's reports as the catering plant's accountant reads them, built through
// the report protocol with the module's settings over a small fixed month (March 2021,
// accounting_month.sql): every report of the print menus, the journal and the reports tab
// has its rows where the month has data, no cell prints as "###" (its text fits its column),
// no header breaks inside a word, every printed total covers the block and equals the sum
// the database gives, subtotals add up to the totals, and the title block names the report
// and the building it ran for.

#include <QFile>
#include <cmath>
#include <set>

#include "db/query.h"
#include "printed_reports.h"
#include "report_test_env.h"
#include "reports/template_report.h"
#include "test_cluster.h"

namespace {

using api::TemplateReport;
using api::TemplateReportRequest;
using reports_test::PrintedReport;

// What a month report counts: its part of the price, its parallels, a filter of groups.
struct MonthReport {
    int id;
    const char* part;
    int pmin, pmax;
    const char* extra;
};
const MonthReport kMonthReports[] = {
    {1, "s.parent", 1, 32, ""}, {2, "s.dorv", 1, 32, ""}, {3, "s.privilege", 1, 32, ""},
    {4, "s.subsidy", 1, 11, ""}, {5, "s.ovz", 5, 11, ""}, {6, "s.staff", 1, 32, ""},
    {10, "(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)", 1, 32, ""},
    {18, "s.ovz", 1, 4, ""}, {19, "s.junior", 1, 4, ""}, {23, "s.subsidy", 31, 32, ""}, {24, "s.ovz", 31, 32, ""},
    {25, "s.ovz", 1, 11, ""},
    {33, "(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)", 31, 32,
     " and c.name !~* '(туб|сахар|диабет)'"},
    {34, "(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)", 31, 32, " and c.name ~* 'туб'"},
    {35, "(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)", 31, 32,
     " and c.name ~* '(сахар|диабет)'"},
    {36, "(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)", 31, 32, ""},
    {41, "s.mob", 5, 11, ""}, {48, "s.mob", 1, 4, ""}, {49, "s.mob", 5, 11, ""}, {50, "s.fam", 1, 11, ""},
};

// Month reports (id, building, invalid) the fixture has rows for.
const std::set<std::tuple<int, int, int>> kMonthRowsExpected = {
    {1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 1, 3}, {4, 1, 1}, {4, 1, 2}, {5, 1, 3}, {6, 1, 3}, {10, 1, 3},
    {18, 1, 3}, {19, 1, 3}, {25, 1, 3}, {41, 1, 3}, {48, 1, 3}, {49, 1, 3}, {50, 1, 3},
    {1, 2, 3}, {6, 2, 3}, {10, 2, 3}, {23, 2, 3}, {24, 2, 3}, {33, 2, 3}, {34, 2, 3}, {35, 2, 3}, {36, 2, 3},
};

class AccountingReportsTest : public reports_test::ReportTest {
protected:
    static void SetUpTestSuite() { testsupport::superuserExec(reports_test::fixtureText(QStringLiteral("accounting_month.sql"))); }
    static void TearDownTestSuite() { testsupport::superuserExec(reports_test::fixtureText(QStringLiteral("accounting_month_drop.sql"))); }

    double number(const QString& sql) { return openQuery(sql)->field(0).asFloat(); }
    QString textOf(const QString& sql) { return openQuery(sql)->field(0).asString(); }

    int statementRows(int id, const api::NamedValues& presets) {
        db::Query q(&connection());
        q.setSql(textOf(QStringLiteral("select sql_text from sys_report where report_id = %1").arg(id)));
        for (const QString& name : q.paramNames())
            for (const auto& [preset, value] : presets)
                if (preset.compare(name, Qt::CaseInsensitive) == 0) q.param(name).setText(value);
        q.open();
        return q.recordCount();
    }

    static int columnOf(const PrintedReport& r, const std::string& caption) {
        for (const auto& [c, column] : r.columns)
            if (!column.hidden && column.caption == caption) return c;
        return 0;
    }

    // Whether one of the hidden title cells of the first row holds the text.
    static bool titleHolds(const PrintedReport& r, const QString& text) {
        for (const auto& [c, column] : r.columns)
            if (column.hidden && r.grid.sheetCell(r.dataRow, c).text == text.toStdString()) return true;
        return false;
    }

    // The checks every printed report passes; returns the workbook read back.
    PrintedReport built(const TemplateReportRequest& request, int expectedRows) {
        const QString path = TemplateReport::run(reports_test::mealbookSettings(), request);
        PrintedReport r = PrintedReport::read(path.toStdString());
        EXPECT_EQ(r.rows, expectedRows);
        for (const auto& cell : r.overflowingCells()) ADD_FAILURE() << "prints as ###: " << cell;
        for (const auto& caption : r.brokenCaptions()) ADD_FAILURE() << "header breaks inside a word: " << caption;
        for (const auto& [c, formula] : r.totals)
            EXPECT_TRUE(r.total(c).has_value()) << "a total that does not cover the block: " << formula;
        return r;
    }

    static void expectTotal(const PrintedReport& r, const std::string& caption, double expected) {
        const int c = columnOf(r, caption);
        ASSERT_GT(c, 0) << caption;
        const auto total = r.total(c);
        ASSERT_TRUE(total.has_value()) << caption;
        EXPECT_NEAR(*total, expected, 0.005) << caption;
    }

    static TemplateReportRequest monthRequest(int id, int corpus, int invalid) {
        TemplateReportRequest request;
        request.reportId = id;
        request.presets = {{QStringLiteral("year_id"), QStringLiteral("2021")},
                           {QStringLiteral("month_id"), QStringLiteral("3")},
                           {QStringLiteral("corpus_id"), QString::number(corpus)},
                           {QStringLiteral("invalid"), QString::number(invalid)}};
        request.cells = {{QStringLiteral("Organization_name"), QStringLiteral("Здание документов")}};
        return request;
    }

    QString corpusName(int corpus) {
        return textOf(QStringLiteral("select name from ref_corpus where corpus_id = %1").arg(corpus));
    }
};

// The month reports of the print menus and the journal, for both buildings: the rows, the
// sum and the days against the pay lists, each row's sum = days x price with a mark on each
// of its days, report 36's age-group subtotals, and the title naming the report and the
// building it ran for (not the building another tab shows).
TEST_F(AccountingReportsTest, MonthReportsPrintWhatTheyCount) {
    for (const MonthReport& m : kMonthReports)
        for (const int corpus : {1, 2})
            for (const int invalid : m.id == 4 ? std::vector<int>{3, 1, 2} : std::vector<int>{3}) {
                SCOPED_TRACE(testing::Message() << "report " << m.id << ", building " << corpus << ", invalid " << invalid);
                TemplateReportRequest request = monthRequest(m.id, corpus, invalid);
                // A kindergarten building's month report is printed on the kindergarten's
                // template, whose group column holds a group's name.
                if (corpus == 2) request.templateName = QStringLiteral("payreport_chgard.xlt");
                const int rows = statementRows(m.id, request.presets);
                if (kMonthRowsExpected.count({m.id, corpus, invalid})) {
                    EXPECT_GT(rows, 0);
                }
                const PrintedReport r = built(request, rows);
                const QString lines = QStringLiteral(
                    "from pay_list p join pay_list_sp s on s.doc_no = p.doc_no join ref_class c on c.class_id = s.class "
                    "join public.human h on h.account_id = s.account_id "
                    "where p.note = 'accounting-month' and p.status = 4 and s.attr = 1 and %1 > 0 and p.corpus = %2 "
                    "and s.paralel between %3 and %4%5 and (%6 = 3 or (%6 = 1 and h.is_invalid = 1) "
                    "or (%6 = 2 and h.is_invalid is distinct from 1))")
                    .arg(QString::fromUtf8(m.part)).arg(corpus).arg(m.pmin).arg(m.pmax).arg(QString::fromUtf8(m.extra)).arg(invalid);
                expectTotal(r, "Сумма, руб.", number(QStringLiteral("select coalesce(sum(%1), 0) ").arg(QString::fromUtf8(m.part)) + lines));
                expectTotal(r, "Дней", number(QStringLiteral("select count(*) ") + lines));
                const int price = columnOf(r, "Цена, руб."), days = columnOf(r, "Дней"), sum = columnOf(r, "Сумма, руб.");
                for (int row = r.dataRow; row < r.dataRow + r.rows; ++row) {
                    if (!r.counted(row)) continue;
                    int marks = 0;
                    for (int c = price + 1; c < days; ++c) marks += int(r.grid.sheetCell(row, c).number);
                    EXPECT_EQ(marks, int(r.grid.sheetCell(row, days).number)) << "row " << row;
                    EXPECT_NEAR(r.grid.sheetCell(row, days).number * r.grid.sheetCell(row, price).number,
                                r.grid.sheetCell(row, sum).number, 0.005) << "row " << row;
                }
                if (m.id == 36 && rows > 0) {
                    EXPECT_NEAR(r.subtotalSum(sum), *r.total(sum), 0.005);
                    EXPECT_TRUE(r.grid.sheetCell(r.dataRow + r.rows - 1, 4).text.find("Итого: Сад") != std::string::npos);
                }
                if (rows > 0) {
                    EXPECT_TRUE(titleHolds(r, textOf(QStringLiteral("select name from sys_report where report_id = %1").arg(m.id))));
                    EXPECT_TRUE(titleHolds(r, corpusName(corpus)));
                }
            }
}

// The pay-list prints of the documents tab: every payer's total and "Итого" equal the
// posted parts of the document's meals eaten, "Питался" counts those who ate, the class
// subtotals add up to the totals, and the document's number, date and state are printed.
TEST_F(AccountingReportsTest, PayListPrintsAddUpAndCountWhoAte) {
    struct Print {
        TemplateReportRequest::Source source;
        int corpus;
        int id;
        const char* lines;
    };
    const Print prints[] = {{TemplateReportRequest::Source::PupilsPayList, 1, 8, "s.staff = 0"},
                            {TemplateReportRequest::Source::PupilsPayList, 2, 9, "s.staff = 0"},
                            {TemplateReportRequest::Source::StaffPayList, 2, 12, "s.staff > 0"}};
    const std::pair<const char*, const char*> parts[] = {
        {"СЗП", "parent"}, {"КШП", "dorv"}, {"Л", "privilege"}, {"Б", "subsidy"}, {"ОВЗ", "ovz"},
        {"ПС", "staff"}, {"ПМК", "junior"}, {"Моб", "mob"}, {"Мдет", "fam"},
        {"Итого", "parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam"}};
    for (const Print& print : prints) {
        SCOPED_TRACE(print.id);
        const int doc = int(number(QStringLiteral(
            "select doc_no from pay_list where note = 'accounting-month' and corpus = %1 and entry_date = '2021-03-03'").arg(print.corpus)));
        TemplateReportRequest request;
        request.source = print.source;
        request.corpusId = print.corpus;
        request.presets = {{QStringLiteral("doc_no"), QString::number(doc)}};
        request.cells = {{QStringLiteral("CORPUS_NAME"), corpusName(print.corpus)},
                         {QStringLiteral("ON_DATE"), QStringLiteral("03.03.2021")},
                         {QStringLiteral("DOC_NO"), QString::number(doc)}};
        const int rows = statementRows(print.id, request.presets);
        EXPECT_GT(rows, 0);
        const PrintedReport r = built(request, rows);
        const QString lines = QStringLiteral("from pay_list_sp s where s.doc_no = %1 and %2").arg(doc).arg(QString::fromUtf8(print.lines));
        for (const auto& [caption, part] : parts)
            expectTotal(r, caption, number(QStringLiteral("select coalesce(sum(s.attr * (s.%1)), 0) ").arg(QString::fromUtf8(part)) + lines));
        expectTotal(r, "Питался", number(QStringLiteral("select sum(s.attr) ") + lines));
        const int total = columnOf(r, "Итого");
        EXPECT_NEAR(r.subtotalSum(total), *r.total(total), 0.005);
        EXPECT_TRUE(titleHolds(r, QStringLiteral("Ведомость № %1 от 03.03.2021, проведен").arg(doc)));
        EXPECT_TRUE(titleHolds(r, corpusName(print.corpus)));
    }
}

// The quarantine, balance and account-detail reports: rows, totals against the database,
// subtotals of those on the roll and those who left, and the closing balance.
TEST_F(AccountingReportsTest, QuarantineBalanceAndAccountReportsAddUp) {
    for (const int id : {21, 22})
        for (const int corpus : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "report " << id << ", building " << corpus);
            TemplateReportRequest request = monthRequest(id, corpus, 3);
            const int rows = statementRows(id, request.presets);
            if (id == 21 || corpus == 1) {
                EXPECT_GT(rows, 0);
            }
            const PrintedReport r = built(request, rows);
            const QString part = id == 21 ? QStringLiteral("s.subsidy") : QStringLiteral("s.ovz");
            expectTotal(r, "Сумма, руб.", number(QStringLiteral(
                "select coalesce(sum(%1), 0) from pay_list p join pay_list_sp s on s.doc_no = p.doc_no "
                "where p.note = 'accounting-month' and p.status = 4 and s.attr = 0 and %1 > 0 and p.corpus = %2").arg(part).arg(corpus)));
        }
    for (const int id : {104, 105, 106}) {
        SCOPED_TRACE(id);
        TemplateReportRequest request;
        request.reportId = id;
        request.presets = {{QStringLiteral("corpus_note"), QStringLiteral("0")}};
        const int rows = statementRows(id, request.presets);
        EXPECT_GT(rows, 0);
        const PrintedReport r = built(request, rows);
        const QString condition = id == 104 ? QStringLiteral(" and debt < 0") : id == 105 ? QStringLiteral(" and debt > 0") : QString();
        expectTotal(r, "Баланс, руб.", number(QStringLiteral(
            "select coalesce(sum(debt), 0) from public.calc_current_debt where edu_org = 'school_001'") + condition));
        const int balance = columnOf(r, "Баланс, руб.");
        EXPECT_NEAR(r.subtotalSum(balance), *r.total(balance), 0.005);
    }
    const QString account = QString::number(number(QStringLiteral(
        "select min(d.account_id) from public.calc_current_debt d where d.edu_org = 'school_001' and d.debt <> 0")), 'f', 0);
    TemplateReportRequest request;
    request.reportId = 11;
    request.presets = {{QStringLiteral("account_id"), account}};
    const int rows = statementRows(11, request.presets);
    const PrintedReport r = built(request, rows);
    const QString detail = QStringLiteral(" from public.get_account_detail(%1)").arg(account);
    EXPECT_EQ(rows, 1 + int(number(QStringLiteral("select count(*)") + detail + QStringLiteral(" where x_income <> 0 or x_expense <> 0"))));
    expectTotal(r, "Поступило, руб.", number(QStringLiteral("select coalesce(sum(x_income), 0)") + detail));
    expectTotal(r, "Списано, руб.", number(QStringLiteral("select coalesce(sum(x_expense), 0)") + detail));
    const int balance = columnOf(r, "Остаток, руб.");
    EXPECT_NEAR(r.grid.sheetCell(r.dataRow + r.rows - 1, balance).number,
                number(QStringLiteral("select debt from public.calc_current_debt where account_id = ") + account), 0.005);
}

// The parameter dialog presets a line by the statement's parameter in the same position, so
// every report lists its parameters in the order its text first uses them (a title column
// that used a parameter early shifted the month into the year's line).
TEST_F(AccountingReportsTest, ReportsListTheirParametersInTheOrderTheTextUsesThem) {
    auto rows = openQuery(QStringLiteral("select report_id, sql_text, params from sys_report order by report_id"));
    for (rows->first(); !rows->eof(); rows->next()) {
        SCOPED_TRACE(rows->field(QStringLiteral("report_id")).asString().toStdString());
        db::Query q(&connection());
        q.setSql(rows->field(QStringLiteral("sql_text")).asString());
        QStringList lines;
        for (const QString& line : rows->field(QStringLiteral("params")).asString().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(u'=', 0, 0).trimmed();
        EXPECT_EQ(q.paramNames(), lines);
    }
}

}  // namespace
