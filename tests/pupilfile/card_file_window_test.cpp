// The card file window as a school's operator uses it: the school's own pupils, the search
// for one pupil in the general card file by full name and birth date or by account, the
// choice among several pupils of one name and birth date, the additions to the school's card
// file; and the work table private to each session.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "db/background_read.h"
#include "db/query.h"
#include "pupil_fixture.h"
#include "test_cluster.h"
#include "pupils/unit_history_move.h"
#include "pupils/unit_pupil_list.h"
#include "test_cluster.h"
#include "today.h"
#include "widgets/db_grid.h"

namespace {

using testsupport::superuserExec;

// Pupils of the general card file that school_001 does not keep: one of them in school_002's
// card file, a namesake of his with another birth date, two pupils of one name and birth
// date, a locked one.
const char* kFixture =
    "insert into public.human (account_id, last_name, first_name, middle_name, birth_day, is_locked) values"
    " (990200001, 'Пробный', 'Игнат', 'Петрович', '2015-02-01', 0),"
    " (990200002, 'Пробный', 'Игнат', 'Петрович', '2016-06-05', 0),"
    " (990200003, 'Двойной', 'Олег', 'Олегович', '2014-03-03', 0),"
    " (990200004, 'Двойной', 'Олег', 'Олегович', '2014-03-03', 0),"
    " (990200005, 'Закрытый', 'Ян', 'Янович', '2014-04-04', 1);"
    "insert into school_002.human_available (account_id, attr) values (990200001, 0);";
// The account range covers all five fixture pupils and every row the tests add to either school's
// card file for them.
const char* kCleanUp =
    "delete from school_002.human_available where account_id between 990200001 and 990200099;"
    "delete from school_001.human_available where account_id between 990200001 and 990200099;"
    "delete from public.human where account_id between 990200001 and 990200099;";

class CardFileWindowTest : public pupilfile_test::PupilFileWindowTest {
protected:
    CardFileWindowTest() : PupilFileWindowTest(kFixture, kCleanUp) {}

    // Types into a field of the window as the user does (the field cleared first).
    void typeInto(const QString& field, const QString& text) {
        // Selecting all and pressing Delete empties the field through key events, as a user would,
        // before the new text is typed.
        auto& edit = child<QLineEdit>(field);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        testsupport::type(edit, text);
    }
    // The single-pupil search: "Очистить", the four fields, "Анализ".
    void analyse(const QString& last, const QString& first, const QString& middle, const QString& birthDay) {
        // "Button2" clears the search fields before they are filled, so a previous search leaves
        // nothing behind.
        click(QStringLiteral("Button2"));
        typeInto(QStringLiteral("ed_last_name"), last);
        typeInto(QStringLiteral("ed_first_name"), first);
        typeInto(QStringLiteral("ed_middle_name"), middle);
        // The birth date goes into a masked field: the cursor is put at its start and the digits
        // are typed over the mask, so "01022015" stands for 01.02.2015, the birth date of account
        // 990200001.
        auto& date = child<QLineEdit>(QStringLiteral("mask_date"));
        date.setFocus();
        date.home(false);
        testsupport::type(date, birthDay);
        click(QStringLiteral("Button1"));
    }
    // typeInto clears the box first, then the account search button is pressed.
    void findAccount(const QString& typed) {
        typeInto(QStringLiteral("ed_find_by_id"), typed);
        click(QStringLiteral("btn_find_by_id"));
    }
    // The result grid's rows as "account:flag" in the grid's order.
    QStringList resultRows() {
        // Read from the query behind the result grid; a row without an account shows as ":flag",
        // e.g. ":2".
        auto& q = child<db::Query>(QStringLiteral("z_single_analys"));
        QStringList rows;
        for (int r = 0; r < q.recordCount(); ++r)
            rows << q.fieldAt(r, q.fieldIndex(QStringLiteral("account_id"))).asString() + u':' +
                        q.fieldAt(r, q.fieldIndex(QStringLiteral("attr"))).asString();
        return rows;
    }
    // The school's list once the search typed has been read (after the pause or Enter).
    void waitForList() {
        auto& pause = child<QTimer>(QStringLiteral("timer_stud_find"));
        auto& reader = child<db::BackgroundRead>(QStringLiteral("read_people_list"));
        // qWaitFor gives up after its default five seconds; both the pause timer and the
        // background read must be idle, since either one still running means the list is not
        // final.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pause.isActive() && !reader.busy(); })) << "the search never ended";
    }
    // How often the school's list is read from now on.
    std::shared_ptr<int> countListReads() {
        // The counter is shared with the connected lambda, which outlives this call; each entry
        // into Browse is one finished read. Earlier counters stay connected, so a new call is
        // needed to count from zero.
        auto reads = std::make_shared<int>(0);
        auto& list = child<db::Query>(QStringLiteral("z_people_list"));
        QObject::connect(&list, &db::Query::stateChanged, &list, [reads, &list] {
            if (list.state() == db::Query::State::Browse) ++*reads;
        });
        return reads;
    }
    // The surnames the school's list holds for a search text, as the server finds them.
    QStringList surnamesBeginning(const QString& text) {
        // The text is put into the LIKE pattern as given and compared with lowercased surnames, so
        // callers pass lowercase text.
        return column(QStringLiteral("select h.last_name from human_available a join public.human h using (account_id) "
                                     "where h.is_locked = 0 and lower(h.last_name) like '%1%' order by h.last_name")
                          .arg(text));
    }
    QStringList listedSurnames() {
        auto& list = child<db::Query>(QStringLiteral("z_people_list"));
        QStringList surnames;
        // Field 1 of the list holds the surname.
        for (int r = 0; r < list.recordCount(); ++r) surnames << list.fieldAt(r, 1).asString();
        return surnames;
    }
    QStringList enabledAddButtons() {
        QStringList on;
        // The order of these names fixes the order of the returned list.
        for (const char* name : {"btn_imprt_new", "btn_imprt_partical_new", "btn_double"})
            if (child<QWidget>(QString::fromLatin1(name)).isEnabled()) on << QString::fromLatin1(name);
        return on;
    }
};

TEST_F(CardFileWindowTest, OpensOnTheSchoolsCardFileWithTheTrackingStateAndSearchesBySurname) {
    open();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Картотека учащихся"));
    auto& list = child<db::Query>(QStringLiteral("z_people_list"));
    // The list starts with every unlocked pupil of the school's card file.
    EXPECT_EQ(QString::number(list.recordCount()), scalar(QStringLiteral(
        "select count(*) from human_available a join public.human h using (account_id) where h.is_locked = 0")));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_list_people"));
    // Column 5 is the tracking state; the three add buttons stay disabled until a search result is
    // chosen.
    EXPECT_EQ(grid.model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Отслеживание"));
    for (const char* off : {"btn_imprt_new", "btn_imprt_partical_new", "btn_double"})
        EXPECT_FALSE(child<QWidget>(QString::fromLatin1(off)).isEnabled()) << off;

    const QString surname = scalar(QStringLiteral(
        "select h.last_name from human_available a join public.human h using (account_id) order by h.account_id limit 1"));
    // The lowercased first three letters of a real surname, so the check covers case-insensitive
    // prefix search.
    typeInto(QStringLiteral("ed_stud_find"), surname.left(3).toLower());
    waitForList();
    ASSERT_GT(list.recordCount(), 0);
    for (int r = 0; r < list.recordCount(); ++r)
        EXPECT_TRUE(list.fieldAt(r, 1).asString().startsWith(surname.left(3))) << list.fieldAt(r, 1).asString().toStdString();
    // The row count matches the server's own count for the same prefix.
    EXPECT_EQ(QString::number(list.recordCount()), scalar(QStringLiteral(
        "select count(*) from human_available a join public.human h using (account_id) where h.is_locked = 0 "
        "and lower(h.last_name) like lower('%1%')").arg(surname.left(3))));
}

// The search box reads the list once typing pauses, not at every key, or at once on Enter;
// the window takes keys while a search is under way, and a search overtaken by more typing
// never shows its rows.
TEST_F(CardFileWindowTest, TheSurnameSearchReadsTheListOncePerPauseOrAtEnter) {
    // Two fixture pupils are added so that "проб" and "дво" each have a known match.
    superuserExec(QStringLiteral("insert into school_001.human_available (account_id, attr) values (990200001, 0), (990200003, 0)"));
    open();
    auto& box = child<QLineEdit>(QStringLiteral("ed_stud_find"));
    auto& pause = child<QTimer>(QStringLiteral("timer_stud_find"));
    auto& reader = child<db::BackgroundRead>(QStringLiteral("read_people_list"));
    box.setFocus();

    auto reads = countListReads();
    testsupport::type(box, QStringLiteral("проб"));
    // While the letters are typed the pause timer runs and no read happens.
    EXPECT_EQ(*reads, 0) << "no read while typing";
    EXPECT_TRUE(pause.isActive());
    waitForList();
    EXPECT_EQ(*reads, 1) << "one read for four letters";
    EXPECT_EQ(listedSurnames(), surnamesBeginning(QStringLiteral("проб")));
    EXPECT_TRUE(listedSurnames().contains(QStringLiteral("Пробный")));

    box.clear();
    // A new counter, so the reads of the second search are counted from zero.
    reads = countListReads();
    testsupport::type(box, QStringLiteral("дв"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(pause.isActive()) << "Enter searches without the pause";
    EXPECT_TRUE(reader.busy());
    // More typing while the read for "дв" runs drops that read.
    testsupport::type(box, QStringLiteral("о"));  // typed while the search for "дв" is under way
    EXPECT_EQ(box.text(), QStringLiteral("дво"));
    EXPECT_FALSE(reader.busy()) << "the search for the older text is dropped";
    QTest::keyClick(&box, Qt::Key_Return);
    waitForList();
    // The dropped read never reached Browse, so only the read for "дво" counts.
    EXPECT_EQ(*reads, 1) << "only the rows of the last text are shown";
    EXPECT_EQ(listedSurnames(), surnamesBeginning(QStringLiteral("дво")));
    EXPECT_TRUE(listedSurnames().contains(QStringLiteral("Двойной")));
}

TEST_F(CardFileWindowTest, RestoringTrackingFromTheListsMenuTracksThePupilAgain) {
    // attr 1 marks a pupil whose tracking was stopped; item N7 of the list's menu sets it back to
    // 0.
    superuserExec(QStringLiteral("insert into school_001.human_available (account_id, attr) values (990200002, 1)"));
    const QString account = QStringLiteral("990200002");
    open();
    auto& list = child<db::Query>(QStringLiteral("z_people_list"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_list_people"));
    int row = -1;
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.fieldAt(r, 0).asString() == account) row = r;
    ASSERT_GE(row, 0);
    // Field 0 holds the account and field 5 the tracking flag.
    EXPECT_EQ(list.fieldAt(row, 5).asInteger(), 1);
    testsupport::contextClick(grid, grid.model()->index(row, 1));
    choose(QStringLiteral("popup_return_show"), QStringLiteral("N7"));
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = ") + account), QStringLiteral("0"));
    // After the list is reread, its current record is again this pupil's.
    EXPECT_EQ(list.field(QStringLiteral("account_id")).asString(), account) << "the cursor goes back to the pupil";
    auto* n10 = window().findChild<QAction*>(QStringLiteral("N10"));
    ASSERT_TRUE(n10);
    // N10 of the same menu stays hidden.
    EXPECT_FALSE(n10->isVisible()) << "the personal-data request stays hidden";
}

// One search after another and what the work table then shows, with the add button the
// first row enables.
TEST_F(CardFileWindowTest, SearchByNameAndBirthDateFlagsNewFullAndPartialMatches) {
    open();
    // Typed in lowercase; the result shows the namesake born in 2016 as a partial row ":2" without
    // account and the exact match 990200001 as ":0".
    analyse(QStringLiteral("пробный"), QStringLiteral("игнат"), QStringLiteral("петрович"), QStringLiteral("01022015"));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    // The surname is written back capitalised.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("ed_last_name")).text(), QStringLiteral("Пробный")) << "capitalised";
    // the namesake of another birth date is told, not shown: no account, no birth date
    EXPECT_EQ(resultRows(), (QStringList{QStringLiteral(":2"), QStringLiteral("990200001:0")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp where birth_day = '2016-06-05' or account_id = 990200002")),
              QStringLiteral("0"));
    // Only the partial add button is enabled, for the first result row.
    EXPECT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_imprt_partical_new")});

    // the same person again: refused, nothing added
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Петрович"), QStringLiteral("01022015"));
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("Ученик с таким Ф.И.О и датой рождения уже присутствует. Исправьте ошибку и повторите попытку."));
    // The refused search leaves the two earlier rows in human_tmp untouched.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("2"));

    // a person of the namesakes' name and a third birth date: new, and the namesakes told as
    // one partial row without an account
    messages->clear();
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Петрович"), QStringLiteral("07072017"));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    // Results accumulate: the earlier ":2" and "990200001:0" stay, and this search adds the new
    // person "none:1" and another namesake row "none:2", giving none:1,none:2,none:2,990200001:0
    // in the query's order.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(coalesce(account_id::text, 'none') || ':' || attr, ',' "
                                    "order by coalesce(account_id, 0), attr) from human_tmp")),
              QStringLiteral("none:1,none:2,none:2,990200001:0"));
}

// "Добавить частично совпавших" on a namesake row: the pupil is not named by the birth date
// typed, so he does not enter the card file; the message says what to do.
TEST_F(CardFileWindowTest, ANamesakeOfAnotherBirthDateIsNotTakenIntoTheCardFile) {
    open();
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Петрович"), QStringLiteral("07072017"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_single"));
    auto& q = child<db::Query>(QStringLiteral("z_single_analys"));
    int partial = -1;
    // attr 2 marks the partial row; clicking its column 2 below makes it current.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldAt(r, q.fieldIndex(QStringLiteral("attr"))).asInteger() == 2) partial = r;
    ASSERT_GE(partial, 0);
    testsupport::clickCell(grid, grid.model()->index(partial, 2));
    ASSERT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_imprt_partical_new")});
    click(QStringLiteral("btn_imprt_partical_new"));
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Учащийся с такими Ф.И.О. записан в общей картотеке с другой датой рождения")))
        << messages->lastText().toStdString();
    // Neither namesake, 990200001 nor 990200002, entered the school's card file.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_available where account_id in (990200001, 990200002)")),
              QStringLiteral("0"));
}

TEST_F(CardFileWindowTest, ATypedPupilCorrectedInTheResultGridIsFlaggedAgain) {
    open();
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Иванович"), QStringLiteral("01022015"));
    // With the middle name Иванович nobody matches, so the single row is new: flag 1, no account.
    ASSERT_EQ(resultRows(), QStringList{QStringLiteral(":1")});
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_single"));
    testsupport::typeIntoCell(grid, grid.model()->index(0, grid.columnOf(QStringLiteral("middle_name"))),
                              QStringLiteral("Петрович"));
    testsupport::click(child<QWidget>(QStringLiteral("nav_single")), QStringLiteral("nav_post"));
    // Lets the work after the post finish before human_tmp is checked.
    QCoreApplication::processEvents();
    // After the post the row is matched again: flag 0 and the account of the exact match.
    EXPECT_EQ(scalar(QStringLiteral("select middle_name || ':' || attr || ':' || account_id from human_tmp")),
              QStringLiteral("Петрович:0:990200001"))
        << "the corrected person is in the general card file";
    // Now an exact match of an existing pupil, so only "btn_double" is enabled.
    EXPECT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_double")});
}

TEST_F(CardFileWindowTest, ANewPupilIsAddedToTheGeneralAndTheSchoolsCardFile) {
    open();
    analyse(QStringLiteral("Новенький"), QStringLiteral("Павел"), QStringLiteral("Павлович"), QStringLiteral("01012016"));
    EXPECT_EQ(resultRows(), QStringList{QStringLiteral(":1")});
    EXPECT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_imprt_new")});
    // The add gives the pupil a new account in public.human and a row in the school's card file
    // with attr 0.
    click(QStringLiteral("btn_imprt_new"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Записи успешно добавлены."));
    const QString account = scalar(QStringLiteral(
        "select account_id from public.human where last_name = 'Новенький' and first_name = 'Павел' and birth_day = '2016-01-01'"));
    ASSERT_FALSE(account.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = ") + account), QStringLiteral("0"));
    // The result row is updated to carry the account just created.
    EXPECT_EQ(resultRows(), QStringList{account + QStringLiteral(":0")}) << "the row shows its new account";
}

// A pupil of another school is found by his full name and birth date (not by his account,
// which finds only the school's own pupils) and enters the school's card file, not the general one.
TEST_F(CardFileWindowTest, APupilOfAnotherSchoolIsFoundByNameNotByAccountAndAddedToTheSchoolsCardFileOnly) {
    open();
    // Counts general card file entries of this name and birth date, before and after, to show no
    // account is created.
    const auto humans =
        QStringLiteral("select count(*) from public.card_file_namesakes('Пробный', 'Игнат', 'Петрович', '2015-02-01')");
    const QString before = scalar(humans);
    // 990200001 is only in school_002's card file, so search by account does not find it here.
    findAccount(QStringLiteral("990200001"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Лицевой счет 990200001 не найден в базе, возможно, вы допустили ошибку при "
                                                   "вводе номера счета."))
        << "another school's pupil is not found by trying his account";
    messages->clear();
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Петрович"), QStringLiteral("01022015"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_single"));
    auto& q = child<db::Query>(QStringLiteral("z_single_analys"));
    // Makes the row of account 990200001 current, which enables only the "btn_double" add.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldAt(r, q.fieldIndex(QStringLiteral("account_id"))).asString() == QStringLiteral("990200001"))
            testsupport::clickCell(grid, grid.model()->index(r, 2));
    EXPECT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_double")});
    click(QStringLiteral("btn_double"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Запись успешно добавлена."));
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = 990200001")), QStringLiteral("0"));
    // The pupil joined with his existing account.
    EXPECT_EQ(scalar(humans), before) << "no new account";
    messages->clear();
    findAccount(QStringLiteral("990200001"));
    // Once added to school_001's card file, the same account is found.
    EXPECT_EQ(resultRows(), QStringList{QStringLiteral("990200001:0")}) << "now the school's own: found by account";
    auto& list = child<db::Query>(QStringLiteral("z_people_list"));
    bool listed = false;
    for (int r = 0; r < list.recordCount(); ++r) listed |= list.fieldAt(r, 0).asString() == QStringLiteral("990200001");
    EXPECT_TRUE(listed) << "the school's list shows the pupil";
}

TEST_F(CardFileWindowTest, SearchByAccountRefusesAnEmptyBoxAndAnUnknownLockedOrMistypedAccount) {
    open();
    struct Case {
        const char* typed;
        QString message;
    };
    const auto notFound = [](const char* typed) {
        return QStringLiteral("Лицевой счет ") + QString::fromUtf8(typed) +
               QStringLiteral(" не найден в базе, возможно, вы допустили ошибку при вводе номера счета.");
    };
    // Empty and blank boxes get one message; the locked pupil 990200005, the unknown 990200099 and
    // "99O200001" with a letter O all get the not-found message quoting the typed text.
    for (const Case& c : {Case{"", QStringLiteral("Не заполнено поле № счета, заполните поле и повторите попытку.")},
                          Case{"  ", QStringLiteral("Не заполнено поле № счета, заполните поле и повторите попытку.")},
                          Case{"990200005", notFound("990200005")}, Case{"990200099", notFound("990200099")},
                          Case{"99O200001", notFound("99O200001")}}) {
        messages->clear();
        findAccount(QString::fromUtf8(c.typed));
        EXPECT_EQ(messages->texts(), QStringList{c.message}) << c.typed;
    }
    // None of the refused searches wrote to human_tmp.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
}

// Answers the pupil choice once it is up: picks the row of that account and "Выбрать".
void answerPupilList(const QString& account, QString* caption) {
    // Must be called before the action that opens the dialog; the handler picks the row whose
    // column 0 holds the account, then presses "btn_save". The caller's caption must outlive the
    // dialog.
    testsupport::answerModal<api::Tfrm_pupil_list>([account, caption](api::Tfrm_pupil_list& dialog) {
        *caption = dialog.windowTitle();
        auto& grid = *dialog.grid_pupil_list;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            if (grid.model()->index(r, 0).data().toString() == account)
                testsupport::clickCell(grid, grid.model()->index(r, 1));
        testsupport::click(dialog, QStringLiteral("btn_save"));
    });
}

TEST_F(CardFileWindowTest, SeveralPupilsOfOneNameAndBirthDateAreChosenFromAList) {
    open();
    QString caption;
    // 990200003 and 990200004 share name and birth date, so the search asks which one; only the
    // chosen one becomes a result row.
    answerPupilList(QStringLiteral("990200003"), &caption);
    analyse(QStringLiteral("Двойной"), QStringLiteral("Олег"), QStringLiteral("Олегович"), QStringLiteral("03032014"));
    EXPECT_EQ(caption, QStringLiteral("Список учащихся, удовлетворяющих критерию поиска"));
    EXPECT_EQ(resultRows(), QStringList{QStringLiteral("990200003:0")});
    EXPECT_EQ(enabledAddButtons(), QStringList{QStringLiteral("btn_double")});
}

TEST_F(CardFileWindowTest, RemovingAResultRowAsksFirstAndRemovesOnlyThatRow) {
    open();
    analyse(QStringLiteral("Пробный"), QStringLiteral("Игнат"), QStringLiteral("Петрович"), QStringLiteral("01022015"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_single"));
    auto& nav = child<QWidget>(QStringLiteral("nav_single"));
    // Row 1 is 990200001, after the namesake row ":2".
    testsupport::clickCell(grid, grid.model()->index(1, 2));  // 990200001
    // The first delete is answered no: the question is shown and both rows stay.
    messages->answer(false);
    testsupport::click(nav, QStringLiteral("nav_delete"));
    // The question names the pupil on a second line.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вы действительно хотите удалить \nПробный Игнат Петрович ?"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("2"));
    testsupport::clickCell(grid, grid.model()->index(1, 2));
    messages->answer(true);
    testsupport::click(nav, QStringLiteral("nav_delete"));
    QCoreApplication::processEvents();
    // Only the chosen row is deleted; the account-less namesake row remains.
    EXPECT_EQ(column(QStringLiteral("select coalesce(account_id::text, 'none') from human_tmp")),
              QStringList{QStringLiteral("none")}) << "the namesake's row stays";
    EXPECT_EQ(child<db::Query>(QStringLiteral("z_single_analys")).recordCount(), 1);

    // Item N4 of the result grid's menu clears all remaining rows.
    testsupport::contextClick(grid, grid.model()->index(0, 1));
    choose(QStringLiteral("popup_single"), QStringLiteral("N4"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
}

TEST_F(CardFileWindowTest, EveryNameCheckShowsItsMessageThroughTheWindowAndWritesNothing) {
    open();
    // contactTail comes from the base fixture; every expected message but the date one ends with
    // it.
    const QString tail = contactTail();
    const QString disputed = QStringLiteral("\nДля импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");
    struct Case {
        const char* last;
        const char* first;
        const char* middle;
        const char* date;
        QString message;
    };
    // Each case breaks one rule: an empty middle name, a one-letter first name, a hyphen, Latin
    // letters, a digit, and a birth date later than today.
    const QList<Case> cases = {
        {"Иванов", "Иван", "", "01092015",
         QStringLiteral("Не заполнено одно из обязательных полей.\nДля импорта по неполным сведеньям свяжитесь с работником комбината по телефону ") + tail},
        {"Иванов", "И", "Иванович", "01092015", QStringLiteral("ФИО не может содержать меньше 2 символов.") + disputed + tail},
        {"Петров-Водкин", "Иван", "Иванович", "01092015", QStringLiteral("В поле фамилия обнаружены недопустимые символы.") + disputed + tail},
        {"Иванов", "Ivan", "Иванович", "01092015", QStringLiteral("В поле имя обнаружены недопустимые символы.") + disputed + tail},
        {"Иванов", "Иван", "Иванович2", "01092015", QStringLiteral("В поле отчество обнаружены недопустимые символы.") + disputed + tail},
        {"Иванов", "Иван", "Иванович", "03112026",
         QStringLiteral("Дата рождение не может быть больше теккущей. Исправьте ошибку и повторите попытку.")},
    };
    for (const Case& c : cases) {
        messages->clear();
        analyse(QString::fromUtf8(c.last), QString::fromUtf8(c.first), QString::fromUtf8(c.middle), QString::fromUtf8(c.date));
        EXPECT_EQ(messages->texts(), QStringList{c.message}) << c.last << " " << c.first << " " << c.middle;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));

    // Ё typed in a name field is replaced by Е.
    typeInto(QStringLiteral("ed_first_name"), QStringLiteral("Семён"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("ed_first_name")).text(), QStringLiteral("Семен")) << "Ё is typed as Е";
}

// Two operators of one school at once: each session sees, flags and clears only its own rows.
TEST(HumanTmpTest, TwoSessionsOfOneSchoolNeverSeeOrClearEachOthersRows) {
    // Two connections of the same login stand for two operators of one school.
    auto first = testsupport::connectAs(QStringLiteral("school_001"));
    auto second = testsupport::connectAs(QStringLiteral("school_001"));
    const auto rows = [](db::Connection& c) {
        db::Query q(&c);
        q.setSql(QStringLiteral("select coalesce(string_agg(last_name || ':' || coalesce(attr::text, ''), ',' order by id), '') as r "
                                "from human_tmp"));
        q.open();
        return q.field(QStringLiteral("r")).asString();
    };
    // Both sessions start with empty work tables.
    first->execute(QStringLiteral("delete from human_tmp"));
    second->execute(QStringLiteral("delete from human_tmp"));
    // the import numbers its rows from 1 in both sessions
    first->execute(QStringLiteral("insert into human_tmp (last_name,first_name,middle_name,birth_day,id) values "
                                  "('Первый', 'Иван','Иванович', '01.09.2015','1')"));
    second->execute(QStringLiteral("insert into human_tmp (last_name,first_name,middle_name,birth_day,id) values "
                                   "('Второй', 'Иван','Иванович', '01.09.2015','1')"));
    // set_flag_v2 in the first session flags only its own row; the second session's attr stays
    // null, shown as empty after the colon.
    first->execute(QStringLiteral("select * from set_flag_v2()"));
    EXPECT_EQ(rows(*first), QStringLiteral("Первый:1"));
    EXPECT_EQ(rows(*second), QStringLiteral("Второй:")) << "the other session's flags are not set";
    // Deleting all rows in the second session leaves the first session's row in place.
    second->execute(QStringLiteral("delete from human_tmp"));
    EXPECT_EQ(rows(*first), QStringLiteral("Первый:1"));
    // With no rows string_agg gives null, which coalesce turns into an empty text.
    EXPECT_EQ(rows(*second), QString());
    first->execute(QStringLiteral("delete from human_tmp"));
}

}  // namespace

namespace {

// "История движения учащегося" of the list's menu shows the pupil's movement across the
// schools in the shared history dialog, with nothing there to cancel.
TEST_F(CardFileWindowTest, HistoryOfAPupilOpensFromTheListsMenu) {
    open();
    auto& list = child<db::Query>(QStringLiteral("z_people_list"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_list_people"));
    ASSERT_GT(list.recordCount(), 0);
    const QString account = list.fieldAt(0, 0).asString();
    QString caption;
    int rows = -1;
    bool cancellable = true;
    // Set up before the menu click that opens the dialog; it records the title, the row count and
    // whether del_doc is enabled, then closes the dialog.
    testsupport::answerModal<api::Tfrm_history_move>([&](api::Tfrm_history_move& dialog) {
        caption = dialog.windowTitle();
        rows = dialog.z_history->recordCount();
        cancellable = dialog.del_doc->isEnabled();
        dialog.close();
    });
    testsupport::contextClick(grid, grid.model()->index(0, 1));
    // Item N9 of the list's menu opens the history dialog, and no error is shown.
    choose(QStringLiteral("popup_return_show"), QStringLiteral("N9"));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("История движения"));
    // The dialog shows exactly the rows the server's history function gives for the first listed
    // pupil.
    EXPECT_EQ(rows, scalar(QStringLiteral("select count(*) from public.get_global_history_move_pupil(") + account + u')').toInt());
    EXPECT_FALSE(cancellable);
}

}  // namespace
