// The day journal's matrix over a school of the tests' own (school_000, made as the loader
// makes a school and removed again): the code and the painted colour of each state of a
// building's day, a refused day over every row, and the school's schema dropped while the
// matrix is open. The fixture's month is its own (March 2031), so the tests do not depend on
// the day they run. The staff's work is committed (the school is dropped on another session
// while the window is open); the fixture removes everything it made.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "duty_administrator.h"
#include "journal_matrix.h"
#include "module_window_test.h"
#include "test_cluster.h"
#include "user_actions.h"

namespace {

const QDate kMonth(2031, 3, 1);

// The test school and the refused day of the fixture, removed with everything that hangs on
// them (the role's grants and row policies go with "drop owned").
const char* kDropTestSchool =
    "delete from dorv.refused_paylist_date where note = 'day journal fixture';"
    "drop schema if exists school_000 cascade;"
    "delete from admin.user_rights where user_name = 'school_000';"
    "delete from public.ref_edu_org where org_id = 'school_000';"
    "do $$ begin if exists (select from pg_roles where rolname = 'school_000') then "
    "execute 'drop owned by school_000'; execute 'drop role school_000'; end if; end $$;";

// Building 000-1: posted on the 10th, not posted on the 11th, nothing on the 12th, posted on
// the 13th (refused for every school); building 000-2, locked: posted on the 10th, not posted
// on the 11th.
const char* kMakeTestSchool =
    "select admin.create_school('000', 'school', 'Школа проверки журнала');"
    "insert into school_000.ref_corpus (corpus_id, name, note) values "
    "  (1, 'Школа проверки журнала, корпус 1', '000-1'), (2, 'Школа проверки журнала, корпус 2', '000-2');"
    "insert into school_000.pay_list (entry_date, corpus, status) values "
    "  ('2031-03-10', 1, 4), ('2031-03-11', 1, 0), ('2031-03-13', 1, 4), ('2031-03-10', 2, 4), ('2031-03-11', 2, 0);"
    "update school_000.ref_corpus set is_pay_list_blocked = 1, who_blocked = 'Проверка' where corpus_id = 2;"
    "insert into dorv.refused_paylist_date (entry_date, note) values ('2031-03-13', 'day journal fixture');";

class MatrixStatesTest : public testsupport::ModuleWindowTest {
protected:
    MatrixStatesTest() {
        api::setDutyAdministrator({QStringLiteral("Дежурный Администратор Тестович"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2015, 5, 5), QStringLiteral("ОВД")});
        testsupport::superuserExec(QString::fromUtf8(kDropTestSchool));
        testsupport::superuserExec(QString::fromUtf8(kMakeTestSchool));
    }
    ~MatrixStatesTest() override {
        try {
            delete &window();  // before the school goes
        } catch (const std::exception&) {
        }
        testsupport::superuserExec(QString::fromUtf8(kDropTestSchool));
        api::setDutyAdministrator({});
    }

    void openJournal() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"), Work::Committed);
        window().resize(1600, 900);
    }
    QTableWidget& matrix() { return child<QTableWidget>(QStringLiteral("string_schools")); }
    void showMonth(const QDate& month) { journaltest::showMonth(window(), month); }
    int rowOf(const QString& label) { return journaltest::rowOf(matrix(), label); }
    QString code(int row, int column) { return journaltest::code(matrix(), row, column); }
    // The colour the grid paints inside the cell (off its border and text).
    QColor painted(int row, int column) {
        const QModelIndex cell = matrix().model()->index(row, column);
        matrix().scrollTo(cell);
        QApplication::processEvents();
        const QImage image = matrix().viewport()->grab().toImage();
        const QRect rect = matrix().visualRect(cell);
        return image.pixelColor(rect.left() + 3, rect.top() + 3);
    }
};

TEST_F(MatrixStatesTest, EveryStateOfABuildingsDayHasItsCodeAndColour) {
    openJournal();
    showMonth(kMonth);
    const int first = rowOf(QStringLiteral("000-1"));
    const int second = rowOf(QStringLiteral("000-2"));
    ASSERT_GT(first, 0);
    ASSERT_EQ(second, first + 1);
    const QColor normal = matrix().viewport()->palette().color(QPalette::Base);
    struct Case {
        int row;
        int day;
        const char* code;
        QColor colour;
    };
    const Case cases[] = {
        {first, 10, "4", QColor(192, 220, 192)},   // posted
        {first, 11, "0", QColor(Qt::red)},         // not posted
        {second, 10, "4", QColor(192, 220, 192)},  // posted, in a locked building
        {second, 11, "667", QColor(128, 128, 128)},  // not posted, in a locked building
        {first, 12, "", normal},                   // no pay list
        {second, 12, "", normal},
    };
    // the focus rests elsewhere: the focused cell is painted white
    matrix().setCurrentCell(second, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", day " << c.day);
        EXPECT_EQ(code(c.row, c.day), QString::fromLatin1(c.code));
        EXPECT_EQ(painted(c.row, c.day), c.colour);
    }
    // the refused 13th: every row of its column, the posted day of 000-1 among them
    for (int r = 1; r < matrix().rowCount(); ++r) {
        EXPECT_EQ(code(r, 13), QStringLiteral("600")) << r;
        EXPECT_EQ(painted(r, 13), QColor(120, 70, 150)) << r;
    }
    EXPECT_EQ(painted(second, 20), QColor(Qt::white)) << "the focused cell";
    EXPECT_EQ(code(0, 13), QStringLiteral("13"));
    EXPECT_EQ(matrix().columnCount(), 32);
}

// The school's schema is dropped while the matrix shows it: a double click on its stale row
// says the school is not found, a double click on another school's stale row still opens that
// building's own day (the server numbers the rows without the dropped school), and the next
// refresh shows the matrix without it.
TEST_F(MatrixStatesTest, ASchoolDroppedWhileTheMatrixIsOpenIsReportedAndLeftOut) {
    signIn(QStringLiteral("dorv"), Work::Committed);
    const QStringList latest = column(QStringLiteral(
        "select to_char(p.entry_date, 'YYYY-MM-DD') from school_001.pay_list p "
        "join school_001.ref_corpus c on c.corpus_id = p.corpus where c.note = '001-1' and p.status = 4 "
        "order by p.entry_date desc limit 1"));
    ASSERT_EQ(latest.size(), 1);
    const QDate posted = QDate::fromString(latest.first(), Qt::ISODate);
    testsupport::superuserExec(QStringLiteral("insert into school_000.pay_list (entry_date, corpus, status) values ('%1', 1, 0)")
                                   .arg(posted.toString(Qt::ISODate)));
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    window().resize(1600, 900);
    showMonth(posted);
    const int dropped = rowOf(QStringLiteral("000-1"));
    const int other = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(dropped, 0);
    ASSERT_GT(other, dropped) << "the test school's rows come first";
    ASSERT_EQ(code(dropped, posted.day()), QStringLiteral("0"));
    const int rows = matrix().rowCount();

    testsupport::superuserExec(QStringLiteral("drop schema school_000 cascade"));

    messages->clear();
    testsupport::doubleClickCell(matrix(), matrix().model()->index(dropped, posted.day()));
    ASSERT_FALSE(messages->shown().isEmpty());
    for (const auto& shown : messages->shown())
        EXPECT_EQ(shown.text, QStringLiteral("Образовательное учреждение school_000 не найдено"));
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("page_analyst")).currentWidget()->objectName(), QStringLiteral("tab_list_school"));

    messages->clear();
    testsupport::doubleClickCell(matrix(), matrix().model()->index(other, posted.day()));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->lastText().toStdString();
    ASSERT_EQ(child<QTabWidget>(QStringLiteral("page_analyst")).currentWidget()->objectName(), QStringLiteral("tab_documents"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_no")).text(),
              QStringLiteral(" ") + scalar(QStringLiteral(
                                        "select p.doc_no from school_001.pay_list p join school_001.ref_corpus c on c.corpus_id = p.corpus "
                                        "where c.note = '001-1' and p.entry_date = date '%1'").arg(posted.toString(Qt::ISODate))));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_status_pay_list")).text(), QStringLiteral("проведена"));

    auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(0).center());
    messages->clear();
    click(QStringLiteral("btn_refresh_matrix"));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->lastText().toStdString();
    EXPECT_EQ(matrix().rowCount(), rows - 2);
    EXPECT_EQ(rowOf(QStringLiteral("000-1")), -1);
    EXPECT_EQ(code(rowOf(QStringLiteral("001-1")), posted.day()), QStringLiteral("4"));
}

}  // namespace
