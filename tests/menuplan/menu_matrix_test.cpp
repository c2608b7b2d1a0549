// The menu matrix as the technologist and the staff use it: the published menu's address for
// a building and a day, the matrix of a month read from the server's menus, the focus kept on
// a shorter month, a menu_link that is no web address refused, and the technologist held to
// the menus on the server.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "app_error.h"
#include "desktop.h"
#include "menu_link.h"
#include "module_window_test.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_lookup_combo.h"

namespace {

// Tests the menu addresses built from the menu_link property, and the month matrix that the
// technologist and staff windows show. The free tests call api::menuAddress directly. The
// MenuMatrixTest fixture installs a recording desktop and seeds dorv.menu_day rows for 2031, then
// afterwards restores the desktop, deletes those rows and writes kLink back to menu_link. Its
// helpers open a window, pick a month with the year 2031, find a building's row by its label and
// address a cell by its day number. The tests compare the addresses the recording desktop received
// with the expected ones.
const QString kLink = QStringLiteral("https://menu.example.org/all_menu?corpus=");

// One expected address: the inputs to api::menuAddress in the order it takes them, and the string
// it must return.
struct AddressCase {
    const char* link;
    const char* label;
    const char* day;
    int month;
    const char* year;
    const char* address;
};

// The day text passes through as given and the month is printed as a bare number, so 3 gives
// "05.3.2025" and 12 gives "31.12.2024". The last case shows spaces around the link and the year
// being dropped, and labels with Cyrillic letters kept unchanged.
TEST(MenuAddress, IsTheLinkTheLabelAndTheDayWithTheMonthWithoutALeadingZero) {
    const AddressCase cases[] = {
        {"https://menu.example.org/all_menu?corpus=", "001-1", "05", 3, "2025", "https://menu.example.org/all_menu?corpus=001-1&date=05.3.2025"},
        {"https://menu.example.org/all_menu?corpus=", "001-1", "01", 1, "2026", "https://menu.example.org/all_menu?corpus=001-1&date=01.1.2026"},
        {"https://menu.example.org/all_menu?corpus=", "002-1", "31", 12, "2024", "https://menu.example.org/all_menu?corpus=002-1&date=31.12.2024"},
        {"https://menu.example.org/all_menu?corpus=", "001-Д", "09", 10, "2025", "https://menu.example.org/all_menu?corpus=001-Д&date=09.10.2025"},
        {" http://127.0.0.1:8765/all_menu?corpus= ", "С003-1", "28", 2, " 2027", "http://127.0.0.1:8765/all_menu?corpus=С003-1&date=28.2.2027"},
    };
    // Labels and addresses go through fromUtf8 because they hold Cyrillic letters; the day and
    // year are plain ASCII.
    for (const AddressCase& c : cases)
        EXPECT_EQ(api::menuAddress(QString::fromUtf8(c.link), QString::fromUtf8(c.label), QString::fromLatin1(c.day), c.month,
                                   QString::fromLatin1(c.year)),
                  QString::fromUtf8(c.address));
}

// Each of these lacks a usable web scheme or host: empty, blank, no scheme, ftp, file, a scheme
// with nothing after it, and a script pseudo-scheme.
TEST(MenuAddress, AnEmptyOrNonWebLinkIsRefusedWithAMessage) {
    const char* refused[] = {"", "   ", "menu.example.org/all_menu?corpus=", "ftp://menu.example.org/all_menu?corpus=",
                             "file:///tmp/all_menu?corpus=", "https://", "javascript:alert(1)//"};
    for (const char* link : refused) {
        // Reaching ADD_FAILURE means the link was accepted. A refusal must be an AppError whose
        // message names menu_link, the setting the user has to correct.
        try {
            api::menuAddress(QString::fromLatin1(link), QStringLiteral("001-1"), QStringLiteral("05"), 3, QStringLiteral("2025"));
            ADD_FAILURE() << "accepted: " << link;
        } catch (const api::AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("menu_link"))) << e.message().toStdString();
        }
    }
}

// The menus of 2031 (far from the demo's months) for two buildings.
class MenuMatrixTest : public testsupport::ModuleWindowTest {
protected:
    // The recording desktop must be in place before any window opens, because double-clicking a
    // cell hands its address to the desktop service. Five days of 2031 are seeded across two
    // buildings: three in March and one each in November and February, with status 4 or 0.
    MenuMatrixTest() {
        previousDesktop_ = api::setDesktopService(desktop);
        testsupport::superuserExec(QStringLiteral(
            "insert into dorv.menu_day (corpus_note, menu_date, status) values "
            "('001-1', '2031-03-05', 4), ('001-1', '2031-03-06', 0), ('002-1', '2031-03-31', 4), "
            "('001-1', '2031-11-09', 4), ('002-1', '2031-02-28', 4)"));
    }
    // Undoes the constructor and also restores menu_link, which the refusal test overwrites on the
    // server. The whole-year range deletes every seeded row.
    ~MenuMatrixTest() override {
        api::setDesktopService(previousDesktop_);
        testsupport::superuserExec(QStringLiteral("delete from dorv.menu_day where menu_date between '2031-01-01' and '2031-12-31'"));
        testsupport::superuserExec(QStringLiteral("update dorv.ref_property set property_value = '") + kLink +
                                   QStringLiteral("' where name = 'menu_link'"));
    }

    // The short wait and event pass let the window finish loading before a test reads its widgets.
    void openTechnologist() {
        openWindow(QStringLiteral("dorv_technolog"), QStringLiteral("pkg_menuplan"), QStringLiteral("Tfrm_technolog"));
        QTest::qWait(50);
        QCoreApplication::processEvents();
    }
    QTableWidget& grid() { return child<QTableWidget>(QStringLiteral("string_schools_menu")); }
    // Chooses the month and types the year, then "Обновить" (the button's name differs).
    void showMonth(int month, const QString& refresh) {
        auto& months = child<api::DbLookupCombo>(QStringLiteral("db_menu_months"));
        auto& year = child<QLineEdit>(QStringLiteral("ed_menu_year"));
        year.clear();
        // keyClicks sends real key events, so the edit reacts as it would to a user's typing,
        // which a plain setText would not reproduce.
        QTest::keyClicks(&year, QStringLiteral("2031"));
        months.setKeyValue(month);
        click(refresh);
        QCoreApplication::processEvents();
    }
    // Row 0 holds the day numbers (column 5 reads "05"), so the search starts at row 1. A result
    // of -1 means the label is not in the matrix.
    int rowOf(const QString& label) {
        for (int r = 1; r < grid().rowCount(); ++r)
            if (grid().item(r, 0) && grid().item(r, 0)->text() == label) return r;
        return -1;
    }
    // Column 0 is the building label and column d is day d. A missing item, including one looked
    // up for an unknown label with row -1, reads as an empty string, which is how a day without a
    // menu looks.
    QString cell(const QString& label, int day) {
        auto* item = grid().item(rowOf(label), day);
        return item ? item->text() : QString();
    }
    void doubleClick(const QString& label, int day) {
        testsupport::doubleClickCell(grid(), grid().model()->index(rowOf(label), day));
        QCoreApplication::processEvents();
    }

    // Kept reachable by the tests so they can clear and read the addresses the window asked to
    // open.
    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    // The service installed before the test, which the destructor puts back.
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

TEST_F(MenuMatrixTest, TheTechnologistSeesTheMonthsMenusAndOpensTheMenuOfABuildingAndDay) {
    openTechnologist();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Рабочее место технолога"));
    showMonth(3, QStringLiteral("Button1"));
    // March has 31 days, so 1 label column plus 31 day columns gives 32.
    ASSERT_EQ(grid().columnCount(), 32);
    EXPECT_EQ(grid().item(0, 5)->text(), QStringLiteral("05"));
    EXPECT_EQ(cell(QStringLiteral("001-1"), 5), QStringLiteral("4"));
    EXPECT_EQ(cell(QStringLiteral("001-1"), 6), QStringLiteral("0"));
    EXPECT_EQ(cell(QStringLiteral("001-1"), 7), QString()) << "a day without a menu is empty";
    EXPECT_EQ(cell(QStringLiteral("002-1"), 31), QStringLiteral("4"));

    // Each case shows its own month first, because the matrix holds only the shown month's days.
    // Clearing opened before the double-click leaves exactly the one address that click produced.
    struct Case { int month; const char* label; int day; const char* address; };
    const Case cases[] = {
        {3, "001-1", 5, "https://menu.example.org/all_menu?corpus=001-1&date=05.3.2031"},
        {3, "002-1", 31, "https://menu.example.org/all_menu?corpus=002-1&date=31.3.2031"},
        {11, "001-1", 9, "https://menu.example.org/all_menu?corpus=001-1&date=09.11.2031"},
        {2, "002-1", 28, "https://menu.example.org/all_menu?corpus=002-1&date=28.2.2031"},
    };
    for (const Case& c : cases) {
        showMonth(c.month, QStringLiteral("Button1"));
        desktop->opened.clear();
        doubleClick(QString::fromUtf8(c.label), c.day);
        EXPECT_EQ(desktop->opened, QStringList{QString::fromUtf8(c.address)});
        EXPECT_EQ(grid().currentRow(), rowOf(QString::fromUtf8(c.label)));
    }
    // No message box may appear at any point in the run.
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// With day 31 of 002-1 focused in March, switching to February 2031 (28 days, so 29 columns) must
// keep the row and clamp the column to 28, the last day. The label must show that building's name
// as stored in its school's ref_corpus.
TEST_F(MenuMatrixTest, AShorterMonthMovesTheFocusFromDay31ToTheLastDayAndNamesTheBuilding) {
    openTechnologist();
    showMonth(3, QStringLiteral("Button1"));
    testsupport::clickCell(grid(), grid().model()->index(rowOf(QStringLiteral("002-1")), 31));
    showMonth(2, QStringLiteral("Button1"));
    EXPECT_EQ(grid().columnCount(), 29);
    EXPECT_EQ(grid().currentColumn(), 28);
    EXPECT_EQ(grid().currentRow(), rowOf(QStringLiteral("002-1")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name_menu")).text(),
              scalar(QStringLiteral("select name from school_002.ref_corpus where note = '002-1'")));
}

TEST_F(MenuMatrixTest, AMenuLinkThatIsNoWebAddressIsRefusedAndNothingOpens) {
    openTechnologist();
    showMonth(3, QStringLiteral("Button1"));
    // The link is changed on the server after the matrix is shown, so a refusal here shows it is
    // read when a cell is double-clicked. Each bad link must open nothing and show exactly one
    // message naming menu_link.
    for (const char* link : {"", "menu.example.org/all_menu?corpus="}) {
        testsupport::superuserExec(QStringLiteral("update dorv.ref_property set property_value = '%1' where name = 'menu_link'")
                                       .arg(QString::fromLatin1(link)));
        messages->clear();
        doubleClick(QStringLiteral("001-1"), 5);
        EXPECT_TRUE(desktop->opened.isEmpty());
        ASSERT_EQ(messages->shown().size(), 1) << link;
        EXPECT_TRUE(messages->lastText().contains(QStringLiteral("menu_link"))) << messages->lastText().toStdString();
    }
}

// The staff window, opened as dorv, shows the same matrix on its tab_menu page with its own
// refresh button. The second half checks that a building picked there carries over to the journal
// tab.
TEST_F(MenuMatrixTest, TheStaffMenuPageIsTheSameMatrix) {
    openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
    pages.setCurrentWidget(&child<QWidget>(QStringLiteral("tab_menu")));
    QCoreApplication::processEvents();
    showMonth(3, QStringLiteral("btn_refresh_menu"));
    EXPECT_EQ(cell(QStringLiteral("001-1"), 5), QStringLiteral("4"));
    doubleClick(QStringLiteral("001-1"), 5);
    EXPECT_EQ(desktop->opened, QStringList{QStringLiteral("https://menu.example.org/all_menu?corpus=001-1&date=05.3.2031")});

    // a building chosen in the menu matrix is the workstation's current building, and the
    // journal's "Обновить" returns to the menu's cell
    testsupport::clickCell(grid(), grid().model()->index(rowOf(QStringLiteral("002-1")), 9));
    QCoreApplication::processEvents();
    const QString building = scalar(QStringLiteral("select name from school_002.ref_corpus where note = '002-1'"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name_menu")).text(), building);
    pages.setCurrentWidget(&child<QWidget>(QStringLiteral("tab_list_school")));
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name")).text(), building);
    click(QStringLiteral("btn_refresh_matrix"));
    QCoreApplication::processEvents();
    auto& journal = child<QTableWidget>(QStringLiteral("string_schools"));
    // Refreshing the journal must land on the 002-1 row at day 9, the cell picked in the menu
    // matrix. Row 0 is the header, hence the check that the row is above 0.
    ASSERT_GT(journal.currentRow(), 0);
    EXPECT_EQ(journal.item(journal.currentRow(), 0)->text(), QStringLiteral("002-1"));
    EXPECT_EQ(journal.currentColumn(), 9);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name")).text(), building);
}

TEST_F(MenuMatrixTest, TheTechnologistReachesNothingButTheMenusOnTheServer) {
    signIn(QStringLiteral("dorv_technolog"));
    // March 2031 has three seeded rows (001-1 on days 5 and 6, 002-1 on day 31), so the function
    // returns 3 rows for this login.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.get_statistic_matrix_menu(3, '2031')")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("select property_value from dorv.ref_property where name = 'menu_link'")), kLink);
    // Each statement must throw for the technologist: direct reads or writes of menu_day, the
    // other matrix function, and tables in other schemas.
    const char* refused[] = {
        "select count(*) from dorv.menu_day",
        "insert into dorv.menu_day values ('001-1', '2031-03-07', 4)",
        "select count(*) from dorv.get_statistic_matrix(3, 2031)",
        "select count(*) from dorv.ledger_entry",
        "select count(*) from public.human",
        "select count(*) from school_001.pay_list",
        "select count(*) from sms.sms_log",
    };
    for (const char* sql : refused) EXPECT_ANY_THROW(column(QString::fromLatin1(sql))) << sql;
}

}  // namespace
