// The unread-news alert after sign-in and the duty administrator of the staff account. The
// main window is put on screen and its staff workstation button clicked, as the user does;
// the dialogs that come up are answered with their buttons.

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/db_grid.h"
#include "frm_main.h"
#include "main_test_env.h"
#include "main_window_on_screen.h"
#include "module_launcher.h"
#include "db/query.h"
#include "Unit_select_desk_admin.h"
#include "unit_view_actual_news.h"

namespace {

// Puts the signed-in main window on screen for the first time: its first activation runs
// the unread-news check, once the activation has been handled.
void showFirstTime(Tmain_form& main) {
    // Both calls come before the wait below, because the check runs on the window's first
    // activation and not at construction.
    main.show_button();
    main.show();
    // qWaitFor keeps the event loop running, so queued activation events are handled while
    // first_run is polled. An ASSERT in a void helper returns only from the helper, so the calling
    // test carries on after a failure here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.first_run == 0; })) << "the news check did not run";
}

// Each test starts with two items dated a day ahead, both with status 4. The tests show that the
// item with id_type 1 reaches the school logins and the one with id_type 2 reaches the service
// logins. The destructor deletes by the title prefix, so items that single tests add are swept up
// too.
class NewsAlertTest : public MainProgramTest {
protected:
    NewsAlertTest() {
        testsupport::superuserExec(QStringLiteral(
            "insert into admin.news (date_news, title_news, text_news, autor, id_type, status) values "
            "(localtimestamp + interval '1 day', 'Тест: для школ', 'Текст для школ', 'dorv', 1, 4), "
            "(localtimestamp + interval '1 day', 'Тест: служебная', 'Текст служебный', 'dorv', 2, 4)"));
    }
    ~NewsAlertTest() override {
        testsupport::superuserExec(QStringLiteral("delete from admin.news where title_news like 'Тест: %'"));
    }
    // Counts only read marks on test-prefixed items, so marks the login holds on other news don't
    // change the result. The login is placed straight into the query text with arg().
    static int readMarks(const QString& user) {
        return adminScalar(QStringLiteral("select count(*) from admin.news_read r join admin.news n using (id_news) "
                                          "where n.title_news like 'Тест: %' and r.user_name = '%1'").arg(user)).toInt();
    }
};

// Each login has its own statement of the check; the technologist's is the schools' text
// (the server gives a service account only service news).
TEST_F(NewsAlertTest, SchoolSeesSchoolNewsAdminOnlyServiceNews) {
    // One expected title and text per login: the two school logins expect the schools' item, and
    // the three service logins expect the service item.
    const struct {
        QString login;
        QString title;
        QString text;
    } cases[] = {{QStringLiteral("school_001"), QStringLiteral("Тест: для школ"), QStringLiteral("Текст для школ")},
                 {QStringLiteral("chgard_003"), QStringLiteral("Тест: для школ"), QStringLiteral("Текст для школ")},
                 {QStringLiteral("admin"), QStringLiteral("Тест: служебная"), QStringLiteral("Текст служебный")},
                 {QStringLiteral("dorv"), QStringLiteral("Тест: служебная"), QStringLiteral("Текст служебный")},
                 {QStringLiteral("dorv_technolog"), QStringLiteral("Тест: служебная"), QStringLiteral("Текст служебный")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        // A new window each time round, since the check runs only on a window's first activation.
        Tmain_form main;
        signIn(main, c.login);
        QString caption, title, text;
        // The handler copies the caption, title and text out of the dialog before closing it with
        // btn_close, because the dialog is gone after the click. The tests read runs as the number
        // of dialogs handled.
        ModalDriver<Tfrm_show_actual_news> closeIt([&](Tfrm_show_actual_news* news) {
            caption = news->windowTitle();
            title = news->lbl_title->text();
            text = news->memo_text_news->toPlainText();
            testsupport::click(*news, QStringLiteral("btn_close"));
        });
        showFirstTime(main);
        EXPECT_EQ(closeIt.runs, 1);
        EXPECT_EQ(main.first_run, 0);
        EXPECT_EQ(caption, QStringLiteral("Уважаемый пользователь, у вас имеется непрочитанная новость"));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(text, c.text);
        // Leaving through btn_close records nothing. Compare btn_view in the next test, where each
        // click adds one mark.
        EXPECT_EQ(readMarks(c.login), 0) << "closing marks nothing";
    }
}

TEST_F(NewsAlertTest, ReadMarksTheItemAndTheNextStartShowsTheNextOne) {
    // The schools' item moves to two days ahead and a second school item is dated one day ahead.
    // The later-dated item is expected first, and the other one on the next start.
    testsupport::superuserExec(QStringLiteral("update admin.news set date_news = localtimestamp + interval '2 days' "
                                              "where title_news = 'Тест: для школ'"));
    testsupport::superuserExec(QStringLiteral(
        "insert into admin.news (date_news, title_news, text_news, autor, id_type, status) values "
        "(localtimestamp + interval '1 day', 'Тест: вторая для школ', '', 'dorv', 1, 4)"));
    QStringList titles;
    // Declared outside the loop, so one handler serves both starts and collects the titles in the
    // order they were shown.
    ModalDriver<Tfrm_show_actual_news> confirm([&](Tfrm_show_actual_news* news) {
        titles << news->lbl_title->text();
        testsupport::click(*news, QStringLiteral("btn_view"));
    });
    for (int start = 0; start < 2; ++start) {
        Tmain_form main;
        signIn(main, QStringLiteral("school_001"));
        showFirstTime(main);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Тест: для школ"), QStringLiteral("Тест: вторая для школ")}))
        << "one item per start";
    // Two marks: one for each btn_view click, one click per start.
    EXPECT_EQ(readMarks(QStringLiteral("school_001")), 2);
}

TEST_F(NewsAlertTest, NewsListButtonOpensTheNewsModuleWithoutMarking) {
    // Without the package, opening the news module ends with its load-failure message. The
    // button's effect can then be checked without a module running.
    QFile::remove(folder.file(QStringLiteral("lib/pkg_newsdesk.so")));
    Tmain_form main;
    signIn(main, QStringLiteral("school_001"));
    ModalDriver<Tfrm_show_actual_news> list(
        [](Tfrm_show_actual_news* news) { testsupport::click(*news, QStringLiteral("btn_show_news")); });

    showFirstTime(main);

    // The dialog still came up once; its btn_show_news led to the load attempt whose message is
    // checked next.
    EXPECT_EQ(list.runs, 1);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ") +
                                                         api::packagePath(QStringLiteral("pkg_newsdesk"))));
    // Opening the news list marks nothing, unlike btn_view.
    EXPECT_EQ(readMarks(QStringLiteral("school_001")), 0);
}

TEST_F(NewsAlertTest, AdministratorWithOnlySchoolNewsUnreadSeesNothing) {
    // every other item counts as read by the administrator for this test (marked by its date)
    testsupport::superuserExec(QStringLiteral(
        "delete from admin.news where title_news = 'Тест: служебная'; "
        "insert into admin.news_read (id_news, user_name, read_date) "
        "select id_news, 'admin', '2001-01-01' from admin.news where title_news not like 'Тест: %' "
        "on conflict do nothing"));
    Tmain_form main;
    signIn(main, QStringLiteral("admin"));
    // Closes any dialog that does come up, so a wrong outcome shows as runs above zero instead of
    // a hang.
    ModalDriver<Tfrm_show_actual_news> any([](Tfrm_show_actual_news* news) { news->close(); });
    showFirstTime(main);
    // Only the marks inserted above carry the 2001-01-01 date, because "on conflict do nothing"
    // left the administrator's earlier marks with their own dates. This delete removes exactly
    // those.
    testsupport::superuserExec(
        QStringLiteral("delete from admin.news_read where user_name = 'admin' and read_date = '2001-01-01'"));
    EXPECT_EQ(any.runs, 0) << "school news never reach the administrator";
}

// The staff workstation's button (tool button 6, "analyst") as the staff account, the only
// login it is offered to; the workstation's package is left out, so the click ends with its
// message after the choice of the duty administrator.
class DutyAdminTest : public MainProgramTest {
protected:
    // The package is removed so every opening of the workstation ends in its load-failure message.
    // Three test administrators are added, one of them with is_blocked set to 1.
    DutyAdminTest() : MainProgramTest(QStringLiteral("dorv")) {
        QFile::remove(folder.file(QStringLiteral("lib/pkg_staffdesk.so")));
        testsupport::superuserExec(QStringLiteral(
            "insert into dorv.ref_admin_desk_men (full_name, pasport_ser, pasport_num, date_released, org_released, "
            "is_blocked) values "
            "('Ааа Тестовый Первый', '4501', '111111', '2010-05-04', 'ОВД Первый', 0), "
            "('Ааа Тестовый Второй', '4502', '222222', '2011-06-05', 'ОВД Второй', 0), "
            "('Ааа Тестовый Блок', '4503', '333333', '2012-07-06', 'ОВД Блок', 1)"));
    }
    ~DutyAdminTest() override {
        testsupport::superuserExec(QStringLiteral("delete from dorv.ref_admin_desk_men where full_name like 'Ааа Тестовый%'"));
    }
    // Expects exactly one message, the package load failure, and prints all texts if the count is
    // wrong. Clearing the messages lets the next opening be counted from zero.
    void clickStaffWorkstation(Tmain_form& main) {
        clickToolButton(main, QStringLiteral("analyst"));
        ASSERT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ") +
                                                             api::packagePath(QStringLiteral("pkg_staffdesk"))));
        messages->clear();
    }
    AnnouncedVersion current{QStringLiteral("2.0.0.327")};
};

TEST_F(DutyAdminTest, ClosingTheDialogByItsCloseBoxChoosesTheHighlightedRow) {
    Tmain_form main;
    signIn(main, QStringLiteral("dorv"));
    showSignedIn(main);
    QStringList offered;
    // Reads the offered names from the dialog's query, clicks a cell in the row of the first test
    // administrator, and leaves through the close box instead of a button.
    ModalDriver<Tfrm_desk_men> pickSecond([&](Tfrm_desk_men* dialog) {
        db::Query& list = *dialog->z_adm_list;
        for (list.first(); !list.eof(); list.next()) offered << list.field(QStringLiteral("full_name")).asString();
        // indexOf gives -1 when the name is missing; the cast narrows qsizetype to the int that
        // index() takes.
        const int row = int(offered.indexOf(QStringLiteral("Ааа Тестовый Первый")));
        // The row number comes from the query's order, so this relies on the grid showing the
        // query's rows in that same order.
        testsupport::clickCell(*dialog->grid_adm_list, dialog->grid_adm_list->model()->index(row, 1));
        dialog->close();  // the window's close box
    });

    clickStaffWorkstation(main);

    EXPECT_EQ(pickSecond.runs, 1);
    // The row inserted with is_blocked = 1 is not offered.
    EXPECT_FALSE(offered.contains(QStringLiteral("Ааа Тестовый Блок")));
    ASSERT_GE(offered.size(), 2);
    // Both names share a prefix, so their order is set by the last word alone.
    EXPECT_LT(offered.indexOf(QStringLiteral("Ааа Тестовый Второй")), offered.indexOf(QStringLiteral("Ааа Тестовый Первый")))
        << "in alphabetical order";
    // Every field equals the first test administrator's inserted values, so the highlighted row
    // was kept even though the dialog was closed without a button.
    EXPECT_EQ(main.desk_admin_full_name, QStringLiteral("Ааа Тестовый Первый"));
    EXPECT_EQ(main.desk_admin_pasport_ser, QStringLiteral("4501"));
    EXPECT_EQ(main.desk_admin_pasport_num, QStringLiteral("111111"));
    EXPECT_EQ(main.desk_admin_date_released, QDate(2010, 5, 4));
    EXPECT_EQ(main.desk_admin_org_released, QStringLiteral("ОВД Первый"));
}

// The dialog is answered with btn_select_adm at both openings, from the tool button and then from
// the menu item. Two runs show the choice is asked each time.
TEST_F(DutyAdminTest, TheChoiceIsAskedAtEveryOpeningAndTheChosenRowKept) {
    Tmain_form main;
    signIn(main, QStringLiteral("dorv"));
    showSignedIn(main);
    ModalDriver<Tfrm_desk_men> choose(
        [](Tfrm_desk_men* dialog) { testsupport::click(*dialog, QStringLiteral("btn_select_adm")); });
    clickStaffWorkstation(main);
    testsupport::chooseFromMenuBar(main, QStringLiteral("modules"), QStringLiteral("N10"));  // "Рабочее место сотрудника КШП"
    // The second opening also ends with only the load-failure message.
    ASSERT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
    messages->clear();
    EXPECT_EQ(choose.runs, 2);
    EXPECT_FALSE(main.desk_admin_full_name.isEmpty());
}

}  // namespace
