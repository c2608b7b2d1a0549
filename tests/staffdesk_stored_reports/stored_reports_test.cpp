// The staff workstation's page "Отчеты", used as the staff does: every stored report of the
// organisation's group builds its workbook with its statement's rows, the parents' fund file
// of a small period is the expected file byte for byte, and a report whose statement fails
// or finds nothing ends with a message and leaves nothing in doc/ ("Построить отчет" and
// "Отладка" alike).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "db/query.h"
#include "desktop.h"
#include "generic_dialogs/Paramedit.h"
#include "generic_dialogs/Unit_filter_period.h"
#include "module_window_test.h"
#include "ooxml/sheet_reader.h"
#include "recording_desktop.h"
#include "saved_files.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

constexpr int kStatPage = 11;

class StoredReportsTest : public testsupport::ModuleWindowTest {
protected:
    StoredReportsTest() { previousDesktop_ = api::setDesktopService(desktop); }
    ~StoredReportsTest() override {
        api::setDesktopService(previousDesktop_);
        api::setToday({});
    }

    void openReports() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kStatPage).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(pages.currentIndex(), kStatPage);
    }
    // A click on the report's row of the grid.
    void chooseReport(int reportId) {
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_dorv_reports"));
        auto& list = child<db::Query>(QStringLiteral("z_group_dorv_report"));
        const int column = list.fieldIndex(QStringLiteral("report_id"));
        for (int row = 0; row < list.recordCount(); ++row)
            if (list.fieldAt(row, column).asInteger() == reportId) {
                testsupport::clickCell(grid, grid.model()->index(row, 1));
                return;
            }
        FAIL() << "report " << reportId << " is not listed";
    }
    // The parameter dialog answered with these values, then the run started by `start`.
    void runWith(const QStringList& values, const std::function<void()>& start) {
        if (!values.isEmpty())
            testsupport::answerModal<api::TParamEditForm>([values](api::TParamEditForm& d) {
                for (int i = 0; i < values.size(); ++i) d.setCell(1, i, values[i]);
                QTest::mouseClick(d.OkButton, Qt::LeftButton);
            });
        start();
    }
    // The stored statement's rows with the parameters in their order, counted on the server.
    int statementRows(int reportId, const QStringList& values) {
        QString sql = scalar(QStringLiteral("select sql_text from sys_report where report_id = %1").arg(reportId));
        const QStringList names = column(QStringLiteral(
            "select split_part(l, '=', 1) from regexp_split_to_table((select params from sys_report where report_id = %1), "
            "E'\\n') l where l <> ''").arg(reportId));
        for (int i = 0; i < names.size(); ++i)
            sql.replace(QRegularExpression(QStringLiteral(":%1\\b").arg(names[i])), u'\'' + values.value(i) + u'\'');
        return scalar(QStringLiteral("select count(*) from (") + sql + QStringLiteral(") r")).toInt();
    }
    QStringList docFiles() { return QDir(api::programDir() + QStringLiteral("/doc")).entryList(QDir::Files); }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

struct ReportCase {
    int reportId;
    QStringList values;   // typed into the parameter dialog, in order
    QString header;       // the first caption of the template's header row
    QString lastRowText;  // a text of the statement's last row the block shows
};

class EveryGroupReportTest : public StoredReportsTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(EveryGroupReportTest, BuildsAWorkbookWhoseBlockHoldsItsStatementsRows) {
    const ReportCase& c = GetParam();
    openReports();
    const int expected = statementRows(c.reportId, c.values);
    ASSERT_GT(expected, 0) << "the fixture gives the report rows";
    chooseReport(c.reportId);
    runWith(c.values, [this] { click(QStringLiteral("btn_run_dorv_report")); });
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 1);
    const QStringList rows = testsupport::blockRows(desktop->opened.first(), c.header);
    EXPECT_EQ(rows.size(), expected) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.join(u'\n').contains(c.lastRowText)) << rows.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    GroupOne, EveryGroupReportTest,
    ::testing::Values(ReportCase{1001, {QStringLiteral("2026"), QStringLiteral("10")}, QStringLiteral("Дата"),
                                 QStringLiteral(".10.2026|")},
                      ReportCase{1002, {}, QStringLiteral("Код ОУ"), QStringLiteral("school_001")},
                      ReportCase{1003,
                                 {QStringLiteral("100001793"), QStringLiteral("01.01.2026"), QStringLiteral("31.12.2026")},
                                 QStringLiteral("Дата"), QStringLiteral(".2026|")},
                      ReportCase{1004, {}, QStringLiteral("Код ОУ"), QStringLiteral("school_001")}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return "Report" + std::to_string(info.param.reportId); });

// The parameter dialog opens with every parameter the workstation knows preset: the working
// month, and the period of the refund sheet (the lists' period of the working day when the
// sheet was left as it opened). The working day lies outside the stored interval of the lists
// (the fixture's, on the session), so the period is the working day's year.
struct PresetCase {
    int reportId;
    QStringList shown;  // column 1 of the dialog as it opens, line by line
};

class ParameterPresetTest : public StoredReportsTest, public ::testing::WithParamInterface<PresetCase> {
protected:
    // The dialog as it opened, then closed by its window button: nothing runs.
    QStringList openedDialog(int reportId, int lines) {
        QStringList shown;
        testsupport::answerModal<api::TParamEditForm>([&shown, lines](api::TParamEditForm& d) {
            for (int i = 0; i < lines; ++i) shown << d.cell(1, i);
            d.close();
        });
        chooseReport(reportId);
        click(QStringLiteral("btn_run_dorv_report"));
        return shown;
    }
    void openReportsOnAWorkingDayOutsideTheStoredInterval() {
        api::setToday(QDate(2025, 3, 14));
        signIn(QStringLiteral("dorv"));
        column(QStringLiteral("update dorv.ref_property set property_value = case name when 'beg_date_interval' "
                              "then '01.01.2024' else '31.12.2024' end "
                              "where name in ('beg_date_interval', 'end_date_interval') returning name"));
        openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        testsupport::clickTab(*pages.tabBar(), kStatPage);
        QCoreApplication::processEvents();
        ASSERT_EQ(pages.currentIndex(), kStatPage);
    }
};

TEST_P(ParameterPresetTest, TheDialogOpensWithEveryParameterThePageKnows) {
    const PresetCase& c = GetParam();
    openReportsOnAWorkingDayOutsideTheStoredInterval();
    EXPECT_EQ(openedDialog(c.reportId, int(c.shown.size())), c.shown);
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_TRUE(desktop->opened.isEmpty()) << "the dialog was not confirmed";
}

INSTANTIATE_TEST_SUITE_P(
    GroupOne, ParameterPresetTest,
    ::testing::Values(PresetCase{901, {QStringLiteral("01.01.2025 00:00:00"), QStringLiteral("31.12.2025 00:00:00")}},
                      PresetCase{1001, {QStringLiteral("2025"), QStringLiteral("03")}},
                      PresetCase{1003,
                                 {QString(), QStringLiteral("01.01.2025 00:00:00"), QStringLiteral("31.12.2025 00:00:00")}}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return "Report" + std::to_string(info.param.reportId); });

// A period the user chose on the refund sheet ("Период", a month of the period dialog) is the
// period the reports' dialog opens with.
TEST_F(ParameterPresetTest, APeriodChosenOnTheRefundSheetIsThePeriodOfTheReports) {
    openReportsOnAWorkingDayOutsideTheStoredInterval();
    auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
    auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
    testsupport::clickTab(*pages.tabBar(), 0);
    testsupport::clickTab(sheets, child<QWidget>(QStringLiteral("tab_refund_request")));
    testsupport::answerModal<api::Tfrm_filter_period>(
        [](api::Tfrm_filter_period& d) { QTest::mouseClick(d.monthButtons[1], Qt::LeftButton); });  // February
    click(QStringLiteral("btn_period_refund_request"));
    testsupport::clickTab(*pages.tabBar(), kStatPage);
    EXPECT_EQ(openedDialog(901, 2), (QStringList{QStringLiteral("01.02.2025 00:00:00"), QStringLiteral("28.02.2025 00:00:00")}));
    EXPECT_EQ(messages->texts(), QStringList());
}

// Every report of the group is one of the cases above, the parents' fund file or a money
// document export (whose own tests cover it).
TEST_F(StoredReportsTest, TheGroupHoldsNoReportWithoutATest) {
    openReports();
    EXPECT_EQ(column(QStringLiteral("select report_id from sys_report where report_group = 1 order by 1")),
              (QStringList{QStringLiteral("901"), QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                           QStringLiteral("1004"), QStringLiteral("1332"), QStringLiteral("1333"), QStringLiteral("1334")}));
}

// The parents' fund file of March 2019: four payments registered by the staff that month
// (two of one account add up; a payment is registered on or before the server's today, so
// a month of the past with no demo payments), the expected file byte for byte; a second run
// the same day overwrites it. The session is rolled back, the payments with it.
TEST_F(StoredReportsTest, TheParentsFundFileOfAPeriodIsTheExpectedFile) {
    api::setToday(QDate(2019, 4, 1));
    openReports();
    for (const char* payment : {"'2019-03-03', 1, 100000001, 'FUND-1', '150'", "'2019-03-20', 1, 100000001, 'FUND-2', '50,50'",
                                "'2019-03-05', 1, 100000004, 'FUND-3', '700'", "'2019-03-31', 1, 100001005, 'FUND-4', '1234.5'"})
        column(QStringLiteral("select dorv.doc_reg_payment_new(%1)").arg(QString::fromLatin1(payment)));
    chooseReport(901);
    for (int run = 0; run < 2; ++run)
        runWith({QStringLiteral("01.03.2019"), QStringLiteral("31.03.2019")},
                [this] { click(QStringLiteral("btn_run_dorv_report")); });
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 2);
    EXPECT_EQ(desktop->opened[0], desktop->opened[1]);
    EXPECT_TRUE(desktop->opened[0].endsWith(QStringLiteral("/doc/report_parent_fund_01.04.2019.txt")))
        << desktop->opened[0].toStdString();
    QFile made(desktop->opened[0]);
    QFile expected(QStringLiteral(EXPECTED_DIR "/parent_fund_2030_03.txt"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(made.readAll()).toStdString(), QString::fromLatin1(expected.readAll()).toStdString());
    made.close();
    QFile::remove(desktop->opened[0]);
}

// A stored report whose statement fails, or finds no rows: a message, no workbook, nothing
// new in doc/; through "Построить отчет" and through "Отладка".
class BrokenReportTest : public StoredReportsTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, const char*, bool>> {
protected:
    BrokenReportTest() {
        testsupport::superuserExec(QStringLiteral(
            "insert into dorv.sys_report (report_id, name, template, report_group, sql_text, params, column_list) "
            "values (9901, 'Проверка', 'balances_by_school.xlt', 1, '%1', '', 'a=A')").arg(QString::fromUtf8(std::get<0>(GetParam()))));
    }
    ~BrokenReportTest() override { testsupport::superuserExec(QStringLiteral("delete from dorv.sys_report where report_id = 9901")); }
};

TEST_P(BrokenReportTest, EndsWithAMessageAndLeavesNothingInDoc) {
    const bool debug = std::get<2>(GetParam());
    const char* message = std::get<1>(GetParam());
    openReports();
    const QStringList before = docFiles();
    chooseReport(9901);
    if (debug) {
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_dorv_reports"));
        testsupport::contextClick(grid, grid.currentIndex());
        choose(QStringLiteral("popup_dorv_reports"), QStringLiteral("N_debug_report"));
    } else {
        click(QStringLiteral("btn_run_dorv_report"));
    }
    EXPECT_TRUE(desktop->opened.isEmpty());
    EXPECT_EQ(docFiles(), before);
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_TRUE(messages->lastText().contains(QString::fromUtf8(message))) << messages->lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    FailingOrEmpty, BrokenReportTest,
    ::testing::Values(std::make_tuple("select a from no_such_table", "no_such_table", false),
                      std::make_tuple("select a from no_such_table", "no_such_table", true),
                      std::make_tuple("select 1 as a where false", "По указанным параметрам нет данных для отчета", false),
                      std::make_tuple("select 1 as a where false", "По указанным параметрам нет данных для отчета", true)),
    [](const ::testing::TestParamInfo<BrokenReportTest::ParamType>& info) {
        return std::string(info.index < 2 ? "Failing" : "Empty") + (std::get<2>(info.param) ? "Debug" : "Run");
    });

}  // namespace
