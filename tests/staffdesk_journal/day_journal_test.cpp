// The staff workstation's day journal as the staff account meets it: the month matrix of
// every school building's pay lists, a day refused for every school over the posted days,
// the building lock signed with the duty administrator's name and lifted with nulls, and
// the school a row label names (checked against the schools before it reaches a statement).
// The session is rolled back at the end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTabBar>
#include <QDateEdit>
#include <QInputDialog>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <optional>

#include "app_error.h"
#include "generic_dialogs/Unit_period.h"
#include "widgets/db_grid.h"
#include "duty_administrator.h"
#include "journal_matrix.h"
#include "module_window_test.h"
#include "school_label.h"
#include "server_traffic.h"
#include "user_actions.h"
#include "widgets/db_lookup_combo.h"

namespace {

// Drives the staff window Tfrm_analyst through its day-journal matrix, its period grid and its
// documents tab, and checks each action against rows read back with scalar and column queries.
// SetUp sets the duty administrator and signs in before each test, then finds the latest posted
// pay list of building 001-1. Every matrix test addresses cells by that date's day number as the
// column and the building's label row as the row. Answers to questions and modal dialogs are
// queued before the click that raises them, and messages records what was shown. The label tests
// call the staffdesk label functions directly, the first without the fixture.
class DayJournalTest : public testsupport::ModuleWindowTest {
protected:
    // This runs in SetUp so that a failing ASSERT_EQ below stops the test before any test body
    // uses posted.
    void SetUp() override {
        // The name given here is the one the lock test expects to find in who_blocked; TearDown
        // resets it to empty.
        api::setDutyAdministrator({QStringLiteral("Дежурный Администратор Тестович"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2015, 5, 5), QStringLiteral("ОВД")});
        signIn(QStringLiteral("dorv"));
        // the latest posted pay list of the school's first building
        const QStringList day = column(QStringLiteral(
            "select to_char(p.entry_date, 'YYYY-MM-DD') from school_001.pay_list p "
            "join school_001.ref_corpus c on c.corpus_id = p.corpus where c.note = '001-1' and p.status = 4 "
            "order by p.entry_date desc limit 1"));
        // If the test data has no posted pay list for 001-1, the matrix tests have no day to
        // address, so the setup stops here.
        ASSERT_EQ(day.size(), 1);
        // The to_char pattern matches Qt::ISODate, so a result such as "2031-05-14" parses to 14
        // May 2031.
        posted = QDate::fromString(day.first(), Qt::ISODate);
    }
    void TearDown() override { api::setDutyAdministrator({}); }

    // Row 0 holds the day numbers and column 0 comes before day 1, so building row r on day d is
    // cell (r, d).
    QTableWidget& matrix() { return child<QTableWidget>(QStringLiteral("string_schools")); }

    // The journal shows the month of the posted day.
    void showMonthOfPostedDay() { journaltest::showMonth(window(), posted); }
    int rowOf(const QString& label) { return journaltest::rowOf(matrix(), label); }
    QString code(int row, int column) { return journaltest::code(matrix(), row, column); }

    // A click on the tab of that caption.
    void clickTab(const QString& tabWidget, const QString& caption) {
        auto& tabs = child<QTabWidget>(tabWidget);
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabText(i) == caption) {
                // The click lands at the centre of the tab's rectangle on the bar, so the page
                // changes through the tab bar's own mouse handling, as it does for a user.
                QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(i).center());
                return;
            }
        // This is reached only when no caption matched exactly; the failure is recorded but the
        // test goes on.
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }

    // This is the date of the latest posted pay list of building 001-1, set by SetUp.
    QDate posted;
};

TEST_F(DayJournalTest, PostedDaysAreMarkedAndARefusedDayCoversEveryBuilding) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(building, 0);
    // There is one column per day plus column 0: a 31-day month gives 32 columns.
    EXPECT_EQ(matrix().columnCount(), posted.daysInMonth() + 1);
    // Row 0 shows the day number padded to two digits, so day 5 reads "05".
    EXPECT_EQ(code(0, posted.day()), QStringLiteral("%1").arg(posted.day(), 2, 10, QLatin1Char('0')));
    // 4 is the same posted status that the SetUp query selects with status = 4.
    EXPECT_EQ(code(building, posted.day()), QStringLiteral("4"));

    // refused for every school: written over the posted day, in every row
    scalar(QStringLiteral("select dorv.set_refused_paylist_date(date '%1', 'проверка')").arg(posted.toString(Qt::ISODate)));
    // The refusal is written on the server, so the matrix is read again before the cells are
    // checked.
    click(QStringLiteral("btn_refresh_matrix"));
    // The loop starts at row 1 to skip the day-number row. "600" also replaces the "4" that 001-1
    // showed on this day, so a refused day overrides a posted one.
    for (int r = 1; r < matrix().rowCount(); ++r) EXPECT_EQ(code(r, posted.day()), QStringLiteral("600")) << r;
}

TEST_F(DayJournalTest, BuildingLockIsSignedByTheDutyAdministratorAndLiftedWithNulls) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(building, 0);
    // The same cell is used for setting the lock and for lifting it.
    const auto cell = matrix().model()->index(building, posted.day());

    // The right click selects the building, which must fill lbl_school_name before the menu item
    // runs.
    testsupport::contextClick(matrix(), cell);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name")).text().isEmpty(), false);
    // The answer is queued before choose, because the confirmation is raised inside the menu
    // action.
    messages->answer(true);
    choose(QStringLiteral("popup_matrix"), QStringLiteral("N_block_set"));
    // The expected messages are the confirmation question first and the success notice last.
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_TRUE(messages->shown().first().text.startsWith(
        QStringLiteral("Вы действительно хотите заблокировать операции с ведомостями в корпусе \n")));
    EXPECT_EQ(messages->shown().last().text, QStringLiteral("Операция установки блокировки успешно выполнена"));
    EXPECT_EQ(scalar(QStringLiteral("select is_pay_list_blocked || ' ' || who_blocked from school_001.ref_corpus where note = '001-1'")),
              QStringLiteral("1 Дежурный Администратор Тестович"));
    // The matrix code does not change under a lock: the day's posted status is still shown.
    EXPECT_EQ(code(building, posted.day()), QStringLiteral("4")) << "a posted day stays posted under a lock";
    // A count of 1 shows that the lock touched building 001-1 and no other building.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from school_001.ref_corpus where is_pay_list_blocked = 1")), QStringLiteral("1"));

    // The messages are cleared so that last() below can only be the notice of lifting the lock.
    messages->clear();
    testsupport::contextClick(matrix(), cell);
    messages->answer(true);
    choose(QStringLiteral("popup_matrix"), QStringLiteral("N_block_undo"));
    EXPECT_EQ(messages->shown().last().text, QStringLiteral("Операция снятия блокировки успешно выполнена"));
    // In PostgreSQL, concatenating a null gives null, so coalesce is needed to show each column.
    // "null null" proves both columns were set to null, not to 0 or to an empty string.
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(is_pay_list_blocked::text, 'null') || ' ' || coalesce(who_blocked, 'null') "
                                    "from school_001.ref_corpus where note = '001-1'")),
              QStringLiteral("null null"));
}

TEST_F(DayJournalTest, NoChangeWhenTheLockQuestionIsAnsweredNo) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const auto cell = matrix().model()->index(rowOf(QStringLiteral("001-1")), posted.day());
    testsupport::contextClick(matrix(), cell);
    messages->answer(false);
    choose(QStringLiteral("popup_matrix"), QStringLiteral("N_block_set"));
    // Only the question was shown, and no success notice followed.
    EXPECT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from school_001.ref_corpus where is_pay_list_blocked = 1")), QStringLiteral("0"));
}

TEST_F(DayJournalTest, PeriodsAreToggledForAReasonTheJournalKeepsAndAddedOncePerRange) {
    // These two calls create March 2031 and then close it, which writes the journal rows "->0" and
    // "0>1" that the later checks expect first.
    scalar(QStringLiteral("select dorv.insert_manual_period('Март 2031', date '2031-03-01', date '2031-03-31')"));
    scalar(QStringLiteral("select dorv.set_period_status(1, period_id, 'Отчет сдан') from dorv.ref_period where begin_date = date '2031-03-01'"));
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    clickTab(QStringLiteral("page_analyst"), QStringLiteral("Период"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_period"));
    ASSERT_GT(grid.model()->rowCount(), 0);
    // attr is the period state: 1 is closed and 0 is open, as the toggles below show.
    const auto marchState = [&] { return scalar(QStringLiteral("select attr from dorv.ref_period where begin_date = date '2031-03-01'")); };
    const auto marchJournal = [&] {
        // Each journal row is written as old>new, then the reason and the user. A null old state
        // becomes "-", so the period's creation reads "->0 Период добавлен dorv".
        return scalar(QStringLiteral("select string_agg(format('%s>%s %s %s', coalesce(j.old_attr::text, '-'), j.new_attr, j.reason, j.changed_by), "
                                     "' / ' order by j.journal_id) from dorv.period_journal j join dorv.ref_period p using (period_id) "
                                     "where p.begin_date = date '2031-03-01'"));
    };
    // a double click on the state: the question, then the reason asked for; the answer
    // is given to the dialog that asks
    QString asked;
    // Each call queues a yes to the question and an answer for the reason dialog, then
    // double-clicks the state cell of row 0.
    const auto toggle = [&](const std::optional<QString>& reason) {
        messages->answer(true);
        // asked records the dialog's name and label, so the test can check whether opening or
        // closing was asked for.
        testsupport::answerModal<QInputDialog>([&asked, reason](QInputDialog& dialog) {
            asked = dialog.objectName() + QStringLiteral(": ") + dialog.labelText();
            // An empty optional cancels the dialog, as the user would.
            if (!reason) return dialog.reject();
            dialog.setTextValue(*reason);
            dialog.accept();
        });
        // the newest period first: March 2031
        testsupport::doubleClickCell(grid, grid.model()->index(0, grid.columnOf(QStringLiteral("attr"))));
    };

    // the reason dialog cancelled or left blank: the period stays closed, nothing journalled
    messages->clear();
    // A cancelled reason shows only the question, with no refusal and no change.
    toggle(std::nullopt);
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Вы действительно хотите изменить статус периода \nМарт 2031 ?"));
    EXPECT_EQ(asked, QStringLiteral("dlg_period_reason: Причина открытия периода Март 2031:"));
    EXPECT_EQ(messages->shown().size(), 1);
    messages->clear();
    // A reason made only of spaces counts as blank and gets its own refusal message.
    toggle(QStringLiteral("   "));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("Вы действительно хотите изменить статус периода \nМарт 2031 ?"),
                                              QStringLiteral("Укажите причину, по которой период открывается или закрывается")}));
    EXPECT_EQ(marchState(), QStringLiteral("1"));
    // Neither refused attempt added a row to the journal.
    EXPECT_EQ(marchJournal(), QStringLiteral("->0 Период добавлен dorv / 0>1 Отчет сдан dorv"));

    // opened, then closed again, each for its reason
    messages->clear();
    // Opening changes the state from 1 to 0; the next toggle closes it again and asks for a
    // closing reason.
    toggle(QStringLiteral("Исправление платежа"));
    EXPECT_EQ(marchState(), QStringLiteral("0"));
    toggle(QStringLiteral("Исправление внесено"));
    EXPECT_EQ(asked, QStringLiteral("dlg_period_reason: Причина закрытия периода Март 2031:"));
    EXPECT_EQ(marchState(), QStringLiteral("1"));
    // Two messages are expected because the clear before the first toggle covers both toggles.
    EXPECT_EQ(messages->shown().size(), 2) << "the two questions, no refusal";
    EXPECT_EQ(marchJournal(), QStringLiteral("->0 Период добавлен dorv / 0>1 Отчет сдан dorv / 1>0 Исправление платежа dorv / "
                                             "0>1 Исправление внесено dorv"));

    // a new period through the dialog; the same dates a second time are refused
    const auto addApril = [&] {
        // The dialog is given the April dates and name, then submitted with btn_create.
        testsupport::answerModal<api::Tfrm_period>([](api::Tfrm_period& dialog) {
            dialog.date_beg_period->setDate(QDate(2031, 4, 1));
            dialog.date_end_period->setDate(QDate(2031, 4, 30));
            dialog.ed_period_name->setText(QStringLiteral("Апрель 2031"));
            testsupport::click(dialog, QStringLiteral("btn_create"));
        });
        // The right click on the grid's first cell opens popup_period.
        testsupport::contextClick(grid, grid.model()->index(0, 0));
        choose(QStringLiteral("popup_period"), QStringLiteral("N_add_period"));
    };
    messages->clear();
    addApril();
    EXPECT_TRUE(messages->shown().isEmpty());
    // A new period is added open, with attr 0.
    EXPECT_EQ(scalar(QStringLiteral("select name || ' ' || attr from dorv.ref_period where begin_date = date '2031-04-01'")),
              QStringLiteral("Апрель 2031 0"));
    addApril();
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Указанный период уже существует"));
    // The refused second add left exactly one April period.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.ref_period where begin_date = date '2031-04-01'")), QStringLiteral("1"));
}

TEST_F(DayJournalTest, ADoubleClickShowsTheDaysPayListWhoseNoteAloneTheStaffChange) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(building, 0);
    // A double-click on a day that has a pay list switches the window to that day's document.
    testsupport::doubleClickCell(matrix(), matrix().model()->index(building, posted.day()));
    // If an unexpected message appears, its text is printed with the failure.
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->shown().value(0).text.toStdString();
    auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
    ASSERT_EQ(pages.currentWidget()->objectName(), QStringLiteral("tab_documents"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_status_pay_list")).text(), QStringLiteral("проведена"));
    const QString number = scalar(QStringLiteral(
        "select p.doc_no from school_001.pay_list p join school_001.ref_corpus c on c.corpus_id = p.corpus "
        "where c.note = '001-1' and p.entry_date = date '%1'").arg(posted.toString(Qt::ISODate)));
    // The document number is shown after a leading space.
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_no")).text(), QStringLiteral(" ") + number);
    auto& grid = child<api::DbGrid>(QStringLiteral("Grid_analyst_p_list"));
    EXPECT_GT(grid.model()->rowCount(), 0);
    // every line shown is a line of that day's document, of the class on the tabs
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from school_001.pay_list_sp s where s.doc_no = %1 and s.class = %2")
                         .arg(number)
                         .arg(child<QTabBar>(QStringLiteral("analyst_page_class_liter")).tabData(0).toInt())),
              QString::number(grid.model()->rowCount()));

    // The note is set in the memo and saved; the test then reads it back from pay_list.
    child<QPlainTextEdit>(QStringLiteral("analyst_note_memo")).setPlainText(QStringLiteral("Проверено КШП"));
    click(QStringLiteral("btn_save_note"));
    EXPECT_EQ(scalar(QStringLiteral("select note from school_001.pay_list where doc_no = %1").arg(number)),
              QStringLiteral("Проверено КШП"));
}

// The pay list's date is read once the user has typed it whole: nothing is sent digit by digit.
TEST_F(DayJournalTest, AnotherDayTypedIntoThePayListIsReadOnceItIsWhole) {
    // This finds the posted day before the posted date, with its number, written as "DDMMYYYY
    // doc_no", for example "14052031 123".
    const QStringList earlier = column(QStringLiteral(
        "select to_char(p.entry_date, 'DDMMYYYY') || ' ' || p.doc_no from school_001.pay_list p "
        "join school_001.ref_corpus c on c.corpus_id = p.corpus where c.note = '001-1' and p.status = 4 "
        "and p.entry_date < date '%1' order by p.entry_date desc limit 1").arg(posted.toString(Qt::ISODate)));
    ASSERT_EQ(earlier.size(), 1);
    // The first part is typed as digits, and the second part is the number the label must show
    // afterwards.
    const QString typed = earlier.first().section(u' ', 0, 0);
    const QString number = earlier.first().section(u' ', 1, 1);
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    testsupport::doubleClickCell(matrix(), matrix().model()->index(rowOf(QStringLiteral("001-1")), posted.day()));
    ASSERT_EQ(child<QTabWidget>(QStringLiteral("page_analyst")).currentWidget()->objectName(),
              QStringLiteral("tab_documents"));
    messages->clear();

    auto& field = child<QDateEdit>(QStringLiteral("analyst_calendar"));
    // Traffic on the session's connection is counted only from this point on.
    testsupport::ServerTraffic traffic(connection());
    // The field gets focus the way the Tab key gives it, before any digit is typed.
    testsupport::tabInto(field);
    testsupport::typeDigits(field, typed);
    QCoreApplication::processEvents();
    // Zero bytes while typing means the partial dates were not sent to the server.
    EXPECT_EQ(traffic.bytes(), 0u) << "something was sent while typing";
    EXPECT_EQ(messages->texts(), QStringList{});
    // Return marks the date as complete, and only then is the pay list read.
    QTest::keyClick(&field, Qt::Key_Return);
    QCoreApplication::processEvents();
    // "14052031" with the pattern ddMMyyyy gives 14 May 2031.
    EXPECT_EQ(field.date(), QDate::fromString(typed, QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_no")).text(), QStringLiteral(" ") + number);
    EXPECT_EQ(messages->texts(), QStringList{});
}

TEST_F(DayJournalTest, ADayWithoutAPayListIsReportedAndNothingOpens) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("002-1"));  // the second school keeps no pay lists in the test data
    ASSERT_GT(building, 0);
    // An empty code shows that this building has no pay list on the day.
    ASSERT_EQ(code(building, posted.day()), QString());
    testsupport::doubleClickCell(matrix(), matrix().model()->index(building, posted.day()));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Ведомость на эту дату еще не была создана."));
    // The window stays on the list of schools.
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("page_analyst")).currentWidget()->objectName(), QStringLiteral("tab_list_school"));
}

// The school and building a row label names (the table of the label rules).
TEST(SchoolLabel, DerivesTheSchemaAndTheBuildingNote) {
    struct Case {
        const char* label;
        const char* schema;
        const char* note;
    };
    // The schema comes from the digits and from a leading letter: none gives school_, while the
    // first letters of the second and third labels lead to chgard_ and school_ch_. A long label
    // keeps only its first ten characters in the note.
    const Case cases[] = {
        {"045-1", "school_045", "045-1"},
        {"С012-1", "chgard_012", "С012-1"},
        {"S012-2", "school_ch_012", "S012-2"},
        {"001-1234567890", "school_001", "001-123456"},
    };
    for (const Case& c : cases) {
        const staffdesk::SchoolBuilding school = staffdesk::schoolOfLabel(QString::fromUtf8(c.label));
        EXPECT_EQ(school.schema, QString::fromUtf8(c.schema)) << c.label;
        EXPECT_EQ(school.note, QString::fromUtf8(c.note)) << c.label;
    }
}

TEST_F(DayJournalTest, ALabelOfNoSchoolIsRefusedBeforeAnyStatementUsesIt) {
    EXPECT_EQ(staffdesk::existingSchoolOfLabel(QStringLiteral("001-1")).schema, QStringLiteral("school_001"));
    EXPECT_EQ(staffdesk::existingSchoolOfLabel(QStringLiteral("С003-1")).schema, QStringLiteral("chgard_003"));
    // Each of these labels names no school, whether by an unknown number, a semicolon or too few
    // digits, and each must raise AppError.
    for (const QString& label : {QStringLiteral("999-1"), QStringLiteral("0;1-1"), QStringLiteral("S00-1")}) {
        try {
            staffdesk::existingSchoolOfLabel(label);
            // This line is reached only when no exception was thrown.
            ADD_FAILURE() << label.toStdString() << " was taken for a school";
        } catch (const api::AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Образовательное учреждение "))) << e.message().toStdString();
        }
    }
}

}  // namespace
