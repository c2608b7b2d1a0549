// The template report protocol run against stored reports of school_001 made for the test:
// parameters and their dialog, named cells, the data block, the report without a template,
// the account check, and every way a run fails.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "abort.h"
#include "app_error.h"
#include "dates.h"
#include "dialog_tag.h"
#include "generic_dialogs/Paramedit.h"
#include "fixtures.h"
#include "db/query.h"
#include "report_test_env.h"
#include "reports/report_messages.h"
#include "produced_file.h"
#include "reports/dm_api_reports.h"
#include "reports/template_report.h"
#include "reports/word_form.h"
#include "test_cluster.h"

namespace {

using api::TemplateReport;
using api::TemplateReportRequest;
using ooxml::CellType;
namespace msg = api::report_messages;

// These ids match the rows SetUpTestSuite inserts and TearDownTestSuite deletes (9901 to 9907).
constexpr int kTemplated = 9901, kUntemplated = 9902, kAccount = 9903, kNoParameters = 9904, kFailing = 9905,
              kWriting = 9906, kChained = 9907;

// Gives rows_n rows numbered from 1; for g = 2 the day is 2024-03-03 and the amount is 3.0. The
// label comparison holds for any non-null label, so label must be bound but filters nothing. The
// extra column has no line in column_list.
const char* kRowsStatement =
    "select g as n, 'Ученик ' || g as fio, date '2024-03-01' + g as day,\n"
    "       timestamp '2024-03-01 08:15' + g * interval '1 day' as stamp,\n"
    "       cast(g * 1.5 as numeric) as amount, 'не в отчете' as extra\n"
    "from generate_series(1, cast(:rows_n as integer)) g where :label = :label";

// Each param becomes a named cell on the sheet Parametrs, in order from row 2: Name_org is B2 and
// ON_DATE is B8, which are the cells the tests read. The last column's sum puts a totals row under
// the block.
const char* kProtocolTemplate = R"(
title "Тестовый отчет"
line  "{Organization_name}"
param Name_org "Организация"
param CURRENT_DATE "Дата"
param Organization_name "Здание"
param rows_n "Строк"
param label "Подпись"
param show_balance "Свойство"
param ON_DATE "Дата ведомости"
column 5 int - "№"
column 20 text label "Ф.И.О."
column 12 date - "Дата"
column 18 text - "Время"
column 10 money sum "Сумма"
)";

class TemplateReportTest : public reports_test::ReportTest {
protected:
    static void SetUpTestSuite() {
        // Single quotes are doubled so the statement can sit inside an SQL string literal. The
        // newlines in columns become the two characters backslash-n, which the E'' literals turn
        // back into newlines.
        const QString rows = QString::fromUtf8(kRowsStatement).replace(u'\'', QStringLiteral("''"));
        const QString columns = QStringLiteral("n=№\nfio=Ф.И.О.\nday=Дата\nstamp=Время\namount=Сумма");
        // Deleting first lets the insert run again after an earlier run left rows. Report 9901 has
        // the template and 9902 runs the same statement without one; 9903 to 9907 cover the
        // account check, no parameters, division by zero, a write and two chained commands.
        testsupport::superuserExec(QStringLiteral(
            "delete from school_001.sys_report where report_id between 9901 and 9907;\n"
            "insert into school_001.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values\n"
            " (9901, 'Тест: по шаблону', 'protocol.xlt', 1, '%1', E'rows_n=Число строк\\nlabel=Подпись', E'%2'),\n"
            " (9902, 'Тест: без шаблона', null, 1, '%1', E'rows_n=Число строк\\nlabel=Подпись', E'%2'),\n"
            " (9903, 'Тест: счет', null, 1, 'select account_id, last_name from public.human where account_id = cast(:ACCOUNT_ID as integer)',"
            "  'account_id=Номер счета', E'account_id=Счет\\nlast_name=Фамилия'),\n"
            " (9904, 'Тест: без параметров', null, 1, 'select 1 as one', '', 'one=Один'),\n"
            " (9905, 'Тест: ошибка', null, 1, 'select 1 / (cast(:zero as integer)) as x', 'zero=Ноль', 'x=X'),\n"
            " (9906, 'Тест: пишет', null, 1, 'update school_001.ref_property set property_value = ''изменено'' "
            "where name = ''show_balance'' returning name', '', 'name=Имя'),\n"
            " (9907, 'Тест: две команды', null, 1, 'select 1 as one; update school_001.ref_property "
            "set property_value = ''изменено'' where name = ''show_balance''', '', 'one=Один');")
                                         .arg(rows, QString(columns).replace(u'\n', QStringLiteral("\\n"))));
    }
    static void TearDownTestSuite() {
        testsupport::superuserExec(QStringLiteral("delete from school_001.sys_report where report_id between 9901 and 9907;"));
    }

    // Each test writes XLT/protocol.xlsx in its own program folder, and report 9901's template
    // protocol.xlt resolves to that file.
    TemplateReportTest() { makeTemplate(QStringLiteral("protocol"), QString::fromUtf8(kProtocolTemplate)); }

    // LABEL is upper case while the statement says :label, so every run checks that presets match
    // names in any case.
    static TemplateReportRequest request(int reportId, const QString& rows = QStringLiteral("3")) {
        TemplateReportRequest r;
        r.reportId = reportId;
        r.presets = {{QStringLiteral("rows_n"), rows}, {QStringLiteral("LABEL"), QStringLiteral("Март")}};
        return r;
    }
    // The count goes through a separate admin connection. Tests read it before and after a run to
    // see that exactly one row was logged.
    int logged(const QString& module) {
        auto admin = testsupport::connectAs(QStringLiteral("admin"));
        db::Query q(admin.get());
        q.addSql(QStringLiteral("select count(*) from admin.message_log where module_name = :m"));
        q.param(QStringLiteral("m")).setText(module);
        q.open();
        return int(q.field(0).asInteger());
    }
    // Answers the parameter dialog when it comes up: sets the value cells, then confirms or closes it.
    void answerDialog(QStringList values, bool confirm, bool* shown) {
        // singleShot(0) fires once an event loop runs. That is inside the modal loop run opens, or
        // else at the test's processEvents, where no dialog is found and shown stays false.
        QTimer::singleShot(0, [values, confirm, shown] {
            auto* dialog = qobject_cast<api::TParamEditForm*>(QApplication::activeModalWidget());
            if (!dialog) return;
            *shown = true;
            // Row i of column 1 gets values[i]: rows_n first, then label.
            for (int i = 0; i < values.size(); ++i) dialog->setCell(1, i, values[i]);
            // reject closes the dialog; the test expects run to answer that with api::Abort.
            confirm ? dialog->OkButtonClick() : dialog->reject();
        });
    }
};

TEST_F(TemplateReportTest, FillsParametersPropertiesExtraCellsAndTheBlock) {
    auto r = request(kTemplated);
    r.cells = {{QStringLiteral("Organization_name"), QStringLiteral("Основное здание")}};
    const QString path = TemplateReport::run(reports_test::mealbookSettings(), r);
    EXPECT_EQ(desktop().opened, QStringList{path});

    // Rows 2 to 8 of column B follow the param lines of kProtocolTemplate.
    const auto parameters = sheet(path, "Parametrs");
    EXPECT_EQ(text(parameters, 2, 2), "МУП «Комбинат школьного питания»");  // from the organisation's properties
    EXPECT_EQ(QString::fromStdString(text(parameters, 3, 2)),
              api::toShortDate(openQuery(QStringLiteral("select current_date"))->field(0).asDate()));
    EXPECT_EQ(text(parameters, 4, 2), "Основное здание");
    EXPECT_EQ(text(parameters, 5, 2), "3");     // parameters as text
    EXPECT_EQ(text(parameters, 6, 2), "Март");  // preset by the statement's parameter name, any case
    // rows_n is numeric in the statement, yet its cell must hold text, not a number.
    EXPECT_EQ(parameters.sheetCell(5, 2).type, CellType::Text);
    EXPECT_EQ(text(parameters, 7, 2), "1");     // ref_property show_balance

    const auto data = sheet(path, "Data");  // DataBeg = A5
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // DataBeg is A5, so record i lands on sheet row 4 + i; for i = 3 that is row 7, with
        // number 3 and amount 4.5.
        EXPECT_EQ(data.sheetCell(4 + i, 1).number, i);
        EXPECT_EQ(text(data, 4 + i, 2), "Ученик " + std::to_string(i));
        EXPECT_EQ(data.sheetCell(4 + i, 3).type, CellType::Date);
        EXPECT_EQ(data.sheetCell(4 + i, 4).type, CellType::Text);
        EXPECT_EQ(data.sheetCell(4 + i, 5).number, 1.5 * i);
        EXPECT_EQ(data.sheetCell(4 + i, 6).type, CellType::Empty);  // column_list has five lines
    }
    EXPECT_EQ(text(data, 5, 3), "02.03.2024");
    EXPECT_EQ(text(data, 5, 4), "02.03.2024 08:15:00");
    // Three records fill rows 5 to 7, so the totals row is row 8.
    EXPECT_EQ(text(data, 8, 2), "Итого");
}

// Signed in as a school, every module's reports carry the organisation's name (a school's
// own ref_property has none).
TEST_F(TemplateReportTest, EveryModuleWritesTheOrganisationName) {
    const QString path = TemplateReport::run(reports_test::mealbookSettings(), request(kTemplated));
    EXPECT_EQ(text(sheet(path, "Parametrs"), 2, 2), "МУП «Комбинат школьного питания»");
}

TEST_F(TemplateReportTest, ExtraCellsAreIgnoredOneByOneOrSkippedTogether) {
    // The test expects the same result for Organization_name either way. With together, the
    // ON_DATE cell from cellsFromParameters stays empty; without it, only the absent CORPUS_NAME
    // is passed over.
    for (bool together : {false, true}) {
        SCOPED_TRACE(together);
        auto r = request(kTemplated);
        r.cells = {{QStringLiteral("Organization_name"), QStringLiteral("Здание")},
                   {QStringLiteral("CORPUS_NAME"), QStringLiteral("нет такой ячейки")}};
        r.cellsFromParameters = [](const api::NamedValues& parameters) {
            // parameters.value(0) is the first parameter, rows_n = "3", so the cell reads "3
            // строки".
            return api::NamedValues{{QStringLiteral("ON_DATE"), parameters.value(0).second + QStringLiteral(" строки")}};
        };
        r.cellsTogether = together;
        const auto parameters = sheet(TemplateReport::run(reports_test::mealbookSettings(), r), "Parametrs");
        EXPECT_EQ(text(parameters, 4, 2), "Здание");
        EXPECT_EQ(text(parameters, 8, 2), together ? "" : "3 строки");
    }
}

TEST_F(TemplateReportTest, WithoutTemplateWritesCaptionsTextColumnsAndRows) {
    const QString path = TemplateReport::run(reports_test::mealbookSettings(), request(kUntemplated, QStringLiteral("2")));
    const auto grid = ooxml::readSheet(path.toStdString());
    // Without a template the sheet has a caption row plus one row per record: 2 records give 3
    // rows and five column_list columns.
    EXPECT_EQ(grid.rowCount, 3);
    EXPECT_EQ(grid.columnCount, 5);
    const char* captions[] = {"№", "Ф.И.О.", "Дата", "Время", "Сумма"};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(text(grid, 1, c), captions[c - 1]);
    EXPECT_EQ(grid.sheetCell(2, 1).type, CellType::Number);
    EXPECT_EQ(text(grid, 2, 2), "Ученик 1");
    EXPECT_EQ(grid.sheetCell(2, 3).type, CellType::Text);  // a date column has the text format
    EXPECT_EQ(text(grid, 2, 3), "02.03.2024");
    EXPECT_EQ(text(grid, 3, 4), "03.03.2024 08:15:00");
    // Row 3 is record 2, whose amount is 2 × 1.5 = 3.
    EXPECT_EQ(grid.sheetCell(3, 5).number, 3);
    const std::string sheetXml = ooxml::test::readPart(path.toStdString(), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("<cols>"), std::string::npos);  // fitted widths
}

TEST_F(TemplateReportTest, TheDialogIsShownWhenAskedAndTheRunNeedsItsConfirmation) {
    struct Case {
        const char* what;
        int report;
        bool confirm;
        bool expectShown;
        bool expectRun;
    };
    const Case cases[] = {
        {"confirmed", kUntemplated, true, true, true},
        {"closed", kUntemplated, false, true, false},
        {"no parameters: not shown", kNoParameters, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop().opened.clear();
        bool shown = false;
        // The answer is armed before run, because run blocks in the dialog's modal loop until the
        // timer acts.
        answerDialog({QStringLiteral("4"), QStringLiteral("x")}, c.confirm, &shown);
        auto r = request(c.report);
        r.showDialog = true;
        if (c.expectRun) {
            const QString path = TemplateReport::run(reports_test::mealbookSettings(), r);
            if (c.report == kUntemplated) {
                // The dialog set rows_n to 4, so the sheet has the caption row plus four rows.
                EXPECT_EQ(ooxml::readSheet(path.toStdString()).rowCount, 5);  // 4 typed rows
            }
        } else {
            EXPECT_THROW(TemplateReport::run(reports_test::mealbookSettings(), r), api::Abort);
            EXPECT_TRUE(desktop().opened.isEmpty());
        }
        // This lets a timer still pending when run opened no dialog fire, so shown is checked only
        // after every timer has run.
        QApplication::processEvents();
        EXPECT_EQ(shown, c.expectShown);
    }
}

TEST_F(TemplateReportTest, AnAccountNumberThatDoesNotExistStopsTheRun) {
    const int existing = scalar(QStringLiteral("select min(account_id) from human_available"));
    struct Case {
        QString number;
        bool check;
        bool runs;
    };
    const Case cases[] = {
        {QStringLiteral("123"), true, false},
        {QStringLiteral("не число"), true, false},
        {QString::number(existing), true, true},
        {QStringLiteral("123"), false, true},  // modules without the check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        messages().clear();
        TemplateReportRequest r;
        r.reportId = kAccount;
        r.presets = {{QStringLiteral("account_id"), c.number}};
        // A copy, so changing checkAccount leaves the shared static settings untouched.
        auto settings = reports_test::mealbookSettings();
        settings.checkAccount = c.check;
        if (c.runs) {
            const auto grid = ooxml::readSheet(TemplateReport::run(settings, r).toStdString());
            // An existing account gives the caption row plus its one record. "123" with the check
            // off runs and returns only the caption row.
            EXPECT_EQ(grid.rowCount, c.number == QString::number(existing) ? 2 : 1);
            continue;
        }
        EXPECT_THROW(TemplateReport::run(settings, r), api::Abort);
        // The expected text is matched character for character, as the message reads.
        EXPECT_EQ(messages().lastText(), QStringLiteral("Указаный номер счета ") + c.number + QStringLiteral(" не существует"));
        EXPECT_EQ(messages().shown().last().icon, api::MessageIcon::Warning);
    }
}

TEST_F(TemplateReportTest, FailuresGoThroughTheErrorPathAndLeaveNothing) {
    // The label param line is removed, so the template has no cell for a parameter the statement
    // needs.
    makeTemplate(QStringLiteral("without_label"),
                 QString::fromUtf8(kProtocolTemplate).replace(QStringLiteral("param label \"Подпись\"\n"), QString()));
    // A named cell for rows_n that refers to a sheet the workbook does not have.
    ooxml::test::makeTemplate(xltFile(QStringLiteral("missing_sheet.xlsx")).toStdString(),
                              {.extraName = "rows_n", .extraReference = "=Missing!$B$2"});
    // The zip signature followed by junk, so the file is recognised as a workbook but cannot be
    // read.
    ooxml::test::writeFile(xltFile(QStringLiteral("broken.xlsx")).toStdString(), "PK\x03\x04 обрезан");
    struct Case {
        const char* what;
        int report;
        QString templateName;  // empty: the row's
        QString message;
    };
    const Case cases[] = {
        {"no cell for a parameter", kTemplated, QStringLiteral("without_label.xlt"), QStringLiteral("label")},
        {"a parameter's cell on a missing sheet", kTemplated, QStringLiteral("missing_sheet.xlt"),
         QStringLiteral("отсутствующий лист")},
        {"missing template", kTemplated, QStringLiteral("nothere.xlt"), QStringLiteral("Файл шаблона не найден")},
        {"damaged template", kTemplated, QStringLiteral("broken.xlt"), QStringLiteral("broken")},
        {"no such report", 99999, QString(), QStringLiteral("Отчет с номером 99999 не найден")},
        {"the statement fails", kFailing, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = logged(QStringLiteral("mealbook"));
        auto r = request(c.report);
        // zero = 0 makes report 9905 divide by zero; the other reports have no such parameter.
        r.presets += {QStringLiteral("zero"), QStringLiteral("0")};
        // An empty name keeps the template stored in the report's row.
        if (!c.templateName.isEmpty()) r.templateName = c.templateName;
        expectFailure([&] { TemplateReport::run(reports_test::mealbookSettings(), r); }, c.message);
        EXPECT_TRUE(desktop().opened.isEmpty());
        // Each failure, whatever its cause, adds exactly one message_log row under mealbook.
        EXPECT_EQ(logged(QStringLiteral("mealbook")), before + 1);
    }
}

// A stored text runs read-only and as one statement, whoever opens it: a text that writes
// (the school may change its properties) or chains a second command is refused with its
// message, changes nothing, and the session goes on as it was (in a transaction or not).
TEST_F(TemplateReportTest, AStoredTextThatWritesOrChainsCommandsIsRefused) {
    struct Case {
        const char* what;
        int report;
        QString message;
    };
    const Case cases[] = {
        {"writes", kWriting, msg::kReportWrites},
        {"chains a second command", kChained, msg::kReportChained},
    };
    for (bool inTransaction : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inTransaction ? " inside a transaction" : ""));
            // The transaction is opened on the test's own connection, the same one run uses.
            if (inTransaction) connection().execute(QStringLiteral("begin"));
            expectFailure([&] { TemplateReport::run(reports_test::mealbookSettings(), request(c.report)); }, c.message);
            // Zero means neither the update of 9906 nor the second command of 9907 took effect.
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from ref_property where property_value = 'изменено'")), 0);
            if (inTransaction) {
                // the transaction is still the caller's and may still write
                connection().execute(QStringLiteral("update ref_property set note = note where name = 'show_balance'"));
                connection().execute(QStringLiteral("rollback"));
            }
        }
    }
}

TEST_F(TemplateReportTest, RefusalsShowTheirMessageAndStopSilently) {
    TemplateReportRequest staffPayList;
    staffPayList.source = TemplateReportRequest::Source::StaffPayList;
    staffPayList.corpusId = 1;  // the main building has no staff pay list
    struct Case {
        const char* what;
        TemplateReportRequest request;
        QString message;
        api::MessageIcon icon;
    };
    const Case cases[] = {
        {"no pay-list report for the building", staffPayList, msg::kNoReportText, api::MessageIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        EXPECT_THROW(TemplateReport::run(reports_test::mealbookSettings(), c.request), api::Abort);
        // One box only: the refusal's own message, with no second error box after it.
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().shown().last().icon, c.icon);
        // Nothing was written to doc/ before the refusal.
        EXPECT_TRUE(documents().isEmpty());
    }
}

// Every file the program makes for the user is saved whether or not the desktop has a program
// for it: with one, the file is handed to it and nothing is said; without one, one box names
// what is missing and where the file is, and its button "Открыть папку" hands doc/ to the
// desktop (nothing is opened when the box is only closed).
TEST_F(TemplateReportTest, AFileNoProgramTakesIsSavedAndTheBoxNamesItAndOffersItsFolder) {
    struct Case {
        const char* what;
        QString type;     // the MIME type the desktop has no program for
        QString missing;  // how the box begins
        std::function<QString()> produce;  // makes the file as the program does; returns it
    };
    const Case cases[] = {
        {"a stored report", api::kSpreadsheetMimeType, msg::kNoSpreadsheet,
         [] { return TemplateReport::run(reports_test::mealbookSettings(), request(kTemplated)); }},
        {"a list export", api::kSpreadsheetMimeType, msg::kNoSpreadsheet,
         [this] {
             auto rows = openQuery(QStringLiteral("select 1 as n, 'Иванов' as fio"));
             return api::Tapi_dm_reports::exportDataset(*rows, QStringLiteral("dorvpupildebt.xlt"));
         }},
        {"a printed Word form", api::kWordDocumentMimeType, msg::kNoWordProcessor,
         [] { return api::printWordForm(QStringLiteral("feedback.dot"), {{QStringLiteral("text"), QStringLiteral("Спасибо")}}).path; }},
        {"a plain-text file", QStringLiteral("text/plain"), msg::kNoProgramFor.arg(QStringLiteral(".txt")),
         [this] {
             // The file is written straight into doc/ and handed to showProducedFile, the path a
             // plain-text writer takes.
             const QString path = programDir() + QStringLiteral("/doc/report_parent_fund_01.03.2024.txt");
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write("1 100000001  150.00\r\n");
             file.close();
             api::showProducedFile(path);
             return path;
         }},
    };
    const QString doc = programDir() + QStringLiteral("/doc");
    for (const Case& c : cases) {
        for (const bool openFolder : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (openFolder ? ", the folder opened" : ", the box closed"));
            // The recording desktop reports no program for this MIME type, which makes the box
            // appear.
            desktop().typesWithoutApplication = {c.type};
            desktop().opened.clear();
            messages().clear();
            // The scripted answer for the next box: true presses "Открыть папку", false closes the
            // box.
            messages().answer(openFolder);
            const QString path = c.produce();
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            // Whatever produced the file, it must be saved in doc/.
            EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(doc).absoluteFilePath());
            ASSERT_EQ(messages().shown().size(), 1) << messages().texts().join(u'\n').toStdString();
            const auto& box = messages().shown().first();
            EXPECT_TRUE(box.text.startsWith(c.missing)) << box.text.toStdString();
            // The path appears with native separators, as the user's system writes it.
            EXPECT_TRUE(box.text.contains(QStringLiteral("Файл сохранен: ") + QDir::toNativeSeparators(path)))
                << box.text.toStdString();
            EXPECT_EQ(box.action, QStringLiteral("Открыть папку"));
            EXPECT_EQ(box.icon, api::MessageIcon::Warning);
            EXPECT_EQ(desktop().opened, openFolder ? QStringList{QFileInfo(path).absolutePath()} : QStringList());

            // Second pass with a program present: the same case must show no box and open the file
            // itself.
            desktop().typesWithoutApplication.clear();
            desktop().opened.clear();
            messages().clear();
            const QString shown = c.produce();
            EXPECT_TRUE(messages().shown().isEmpty()) << messages().texts().join(u'\n').toStdString();
            EXPECT_EQ(desktop().opened, QStringList{shown}) << "with a program the file is opened as before";
        }
    }
}

}  // namespace
