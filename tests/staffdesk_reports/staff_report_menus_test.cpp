// The report menus of the staff workstation on a school chosen in the day journal: a month
// report or a day's pay list built there is the very workbook the school builds in its own
// meal accounting; the print menu of the pay-list view takes the view's month but the
// journal's for the items that say so, and offers the staff list and the quarantine reports
// only where they exist and are allowed. Every session is rolled back.

#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "desktop.h"
#include "module_window_test.h"
#include "ooxml/sheet_reader.h"
#include "recording_desktop.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_lookup_combo.h"

namespace {

// Every cell's text of a sheet, row by row ("" for a workbook without that sheet).
std::string sheetText(const QString& path, const std::string& sheet) {
    ooxml::SheetGrid grid;
    try {
        grid = sheet.empty() ? ooxml::readSheet(path.toStdString()) : ooxml::readSheet(path.toStdString(), sheet);
    } catch (const std::exception&) {
        return {};
    }
    std::string text;
    for (int r = 1; r <= grid.rowCount; ++r) {
        for (int c = 1; c <= grid.columnCount; ++c) text += grid.at(r, c).text + '\t';
        text += '\n';
    }
    return text;
}

// A parameter's value as the workbook's "Parametrs" sheet holds it.
QString parameter(const QString& path, const QString& caption) {
    const ooxml::SheetGrid grid = ooxml::readSheet(path.toStdString(), "Parametrs");
    for (int r = 1; r <= grid.rowCount; ++r)
        if (QString::fromStdString(grid.sheetCell(r, 1).text) == caption) return QString::fromStdString(grid.sheetCell(r, 2).text);
    return {};
}

// The item of a menu or of its submenus with that caption.
QAction* itemByCaption(QMenu& menu, const QString& caption) {
    for (QAction* a : menu.findChildren<QAction*>())
        if (a->text() == caption) return a;
    return nullptr;
}

class StaffReportMenusTest : public testsupport::ModuleWindowTest {
protected:
    StaffReportMenusTest() { previous_ = api::setDesktopService(desktop); }
    ~StaffReportMenusTest() override {
        api::setDesktopService(previous_);
        // the switches as the demo has them
        testsupport::superuserExec(QStringLiteral("update admin.acl_sch_func set status = (func_name = 'ovz_report_gamma_all')::integer "
                                                  "where func_name in ('quarantine_report', 'ovz_report_gamma_all')"));
    }

    void SetUp() override {
        signIn(QStringLiteral("dorv"));
        // the latest day both buildings of the school posted
        const QString day = scalar(QStringLiteral(
            "select to_char(max(p.entry_date), 'YYYY-MM-DD') from school_001.pay_list p where p.status = 4 "
            "and (select count(distinct corpus) from school_001.pay_list q where q.entry_date = p.entry_date and q.status = 4) = 2"));
        posted = QDate::fromString(day, Qt::ISODate);
        ASSERT_TRUE(posted.isValid());
    }

    // The workstation with the journal on the month of `month` and the focus on the day's cell
    // of the building's row.
    QTableWidget& openJournal(const QString& label, const QDate& day) {
        openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();
        child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(day.month());
        child<QLineEdit>(QStringLiteral("ed_year")).setText(QString::number(day.year()));
        click(QStringLiteral("btn_refresh_matrix"));
        auto& matrix = child<QTableWidget>(QStringLiteral("string_schools"));
        int row = -1;
        for (int r = 1; r < matrix.rowCount(); ++r)
            if (matrix.item(r, 0) && matrix.item(r, 0)->text() == label) row = r;
        EXPECT_GT(row, 0) << label.toStdString();
        testsupport::clickCell(matrix, matrix.model()->index(row, day.day()));
        return matrix;
    }
    // The right button on the focused cell of the matrix and an item of its menu.
    void chooseInMatrix(const QString& item) {
        auto& matrix = child<QTableWidget>(QStringLiteral("string_schools"));
        testsupport::contextClick(matrix, matrix.currentIndex());
        choose(QStringLiteral("popup_matrix"), item);
    }
    // "Печать" of the pay-list view and an item of its menu.
    void chooseInPrintMenu(const QString& item) {
        click(QStringLiteral("btn_print"));
        choose(QStringLiteral("popup_print_pay_list"), item);
    }
    // The newest workbook handed to the spreadsheet application, after no message at all.
    QString lastWorkbook() {
        EXPECT_EQ(messages->texts().join(u'\n').toStdString(), "");
        messages->clear();
        return desktop->opened.isEmpty() ? QString() : desktop->opened.last();
    }

    // The school's own meal accounting, signed in as the school: its journal's "Печать" on the
    // building and month, the item of that caption (a submenu's item after its submenu's).
    QString schoolMonthReport(int corpus, const QDate& month, const QString& submenu, const QString& caption) {
        signIn(QStringLiteral("school_001"));
        messages->answer(false);  // no document of today
        openWindow(QStringLiteral("mealbook"), QStringLiteral("tfrm_mealbook"));
        messages->clear();
        auto& pages = child<QTabWidget>(QStringLiteral("accounting_page"));
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(1).center());
        child<api::DbLookupCombo>(QStringLiteral("db_journal_corpus")).setKeyValue(corpus);
        child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(month.month());
        child<QLineEdit>(QStringLiteral("ed_year")).setText(QString::number(month.year()));
        click(QStringLiteral("bnt_print_journal"));
        auto& menu = child<QMenu>(QStringLiteral("popup_journal"));
        QMenu* in = &menu;
        if (!submenu.isEmpty()) {
            QAction* sub = itemByCaption(menu, submenu);
            EXPECT_NE(sub, nullptr) << submenu.toStdString();
            if (sub) in = sub->menu();
        }
        QAction* item = nullptr;
        for (QAction* a : in->actions())
            if (a->text() == caption) item = a;
        testsupport::choose(menu, item);
        return lastWorkbook();
    }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();
    QDate posted;

private:
    std::shared_ptr<api::DesktopService> previous_;
};

// A month report of the matrix's menu for a school's building and for its kindergarten's
// (whose month reports have the kindergarten's template): the workbook the school builds for
// the same building and month, sheet for sheet, cell for cell.
TEST_F(StaffReportMenusTest, AMonthReportOfTheMatrixIsTheSchoolsOwnWorkbook) {
    struct Case {
        const char* label;
        int corpus;
        const char* item;     // of the staff's menu
        const char* submenu;  // of the school's journal menu
        const char* caption;
    };
    for (const Case& c : {Case{"001-1", 1, "N_month_1_3", "", "Отчет о питании за месяц (Родительская часть)"},
                          Case{"001-1", 1, "N_month_4_2", "Отчет о питании за месяц (Бесплатное питание)", "Без инвалидности"},
                          Case{"001-Д", 2, "N_month_1_3", "", "Отчет о питании за месяц (Родительская часть)"}}) {
        SCOPED_TRACE(std::string(c.label) + " " + c.item);
        signIn(QStringLiteral("dorv"));
        openJournal(QString::fromUtf8(c.label), posted);
        chooseInMatrix(QString::fromLatin1(c.item));
        const QString staff = lastWorkbook();
        ASSERT_FALSE(staff.isEmpty());
        const QString school = schoolMonthReport(c.corpus, posted, QString::fromUtf8(c.submenu), QString::fromUtf8(c.caption));
        ASSERT_FALSE(school.isEmpty());
        const std::string rows = sheetText(staff, "");
        EXPECT_GT(std::count(rows.begin(), rows.end(), '\n'), 5) << "the report has the month's rows";
        EXPECT_EQ(rows, sheetText(school, ""));
        EXPECT_EQ(sheetText(staff, "Parametrs"), sheetText(school, "Parametrs"));
        EXPECT_EQ(parameter(staff, QStringLiteral("Месяц")), QString::number(posted.month()));
    }
}

// The view's "Печать": the day's pupils' list is the school's own print of that day; the
// month reports take the month of the view's date, those marked for the journal the journal's
// month, both for the building of the journal's row.
TEST_F(StaffReportMenusTest, ThePrintMenuOfTheViewTakesTheViewsDayAndTheJournalsMonthWhereItSaysSo) {
    auto& matrix = openJournal(QStringLiteral("001-Д"), posted);
    testsupport::doubleClickCell(matrix, matrix.currentIndex());
    ASSERT_EQ(child<QTabWidget>(QStringLiteral("page_analyst")).currentWidget()->objectName(), QStringLiteral("tab_documents"));
    ASSERT_EQ(child<QDateEdit>(QStringLiteral("analyst_calendar")).date(), posted);

    chooseInPrintMenu(QStringLiteral("children_pay_list"));
    const QString pupils = lastWorkbook();
    ASSERT_FALSE(pupils.isEmpty());

    // the journal shows another month now; the view keeps its day
    const QDate other = posted.addMonths(-1);
    child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(other.month());
    child<QLineEdit>(QStringLiteral("ed_year")).setText(QString::number(other.year()));
    chooseInPrintMenu(QStringLiteral("P_month_1_3"));
    const QString ofView = lastWorkbook();
    chooseInPrintMenu(QStringLiteral("P_month_23_3"));
    const QString ofJournal = lastWorkbook();
    ASSERT_FALSE(ofView.isEmpty());
    ASSERT_FALSE(ofJournal.isEmpty());
    EXPECT_EQ(parameter(ofView, QStringLiteral("Месяц")), QString::number(posted.month()));
    EXPECT_EQ(parameter(ofJournal, QStringLiteral("Месяц")), QString::number(other.month()));
    EXPECT_EQ(parameter(ofJournal, QStringLiteral("Год")), QString::number(other.year()));
    for (const QString& path : {ofView, ofJournal}) EXPECT_EQ(parameter(path, QStringLiteral("Корпус (код)")), QStringLiteral("2")) << sheetText(path, "Parametrs");

    // the school prints the same day's list of the building
    signIn(QStringLiteral("school_001"));
    messages->answer(false);
    openWindow(QStringLiteral("mealbook"), QStringLiteral("tfrm_mealbook"));
    messages->clear();
    child<api::DbLookupCombo>(QStringLiteral("food_combo_corpus")).setKeyValue(2);
    auto& calendar = child<QDateEdit>(QStringLiteral("food_calendar"));
    calendar.setDate(posted);
    QCoreApplication::processEvents();
    messages->clear();
    click(QStringLiteral("btn_print"));
    auto& menu = child<QMenu>(QStringLiteral("popup_print_pay_list"));
    testsupport::choose(menu, itemByCaption(menu, QStringLiteral("Ведомость питания учащихся")));
    const QString school = lastWorkbook();
    ASSERT_FALSE(school.isEmpty());
    EXPECT_EQ(sheetText(pupils, ""), sheetText(school, ""));
}

// The staff list only for a building that has one; the quarantine reports of the print menu
// only with their switch (those of the matrix always); "Все с 1 по 11" only with its switch.
TEST_F(StaffReportMenusTest, ItemsFollowTheBuildingAndTheSwitches) {
    for (const auto& [label, staffList] : {std::pair{"001-1", false}, std::pair{"001-Д", true}}) {
        SCOPED_TRACE(label);
        signIn(QStringLiteral("dorv"));
        auto& matrix = openJournal(QString::fromUtf8(label), posted);
        testsupport::doubleClickCell(matrix, matrix.currentIndex());
        for (const bool switchedOn : {false, true}) {
            const QString status = switchedOn ? QStringLiteral("1") : QStringLiteral("0");
            testsupport::superuserExec(QStringLiteral("update admin.acl_sch_func set status = %1 "
                                                      "where func_name in ('quarantine_report', 'ovz_report_gamma_all')").arg(status));
            click(QStringLiteral("btn_print"));
            auto& menu = child<QMenu>(QStringLiteral("popup_print_pay_list"));
            EXPECT_EQ(child<QAction>(QStringLiteral("staff_pay_list")).isVisible(), staffList);
            EXPECT_EQ(child<QAction>(QStringLiteral("P_quarantine_21")).isVisible(), switchedOn);
            EXPECT_EQ(child<QAction>(QStringLiteral("P_month_25_3")).isVisible(), switchedOn);
            menu.close();

            testsupport::contextClick(matrix, matrix.currentIndex());
            auto& popup = child<QMenu>(QStringLiteral("popup_matrix"));
            EXPECT_TRUE(child<QAction>(QStringLiteral("N_quarantine_21")).isVisible());
            EXPECT_EQ(child<QAction>(QStringLiteral("N_month_25_3")).isVisible(), switchedOn);
            popup.close();
        }
    }
}

}  // namespace
