// The news window as its users work it: the staff write a news item for one school in the
// editor, publish it, and only that school finds it among its unread news (the alert after
// sign-in reads the same list) until it marks it read; the editor's refusals; a school's
// login sees no management and cannot write news on the server either.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "db/query.h"
#include "module_window_test.h"
#include "news/unit_message.h"
#include "scripted_messages.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace {

// Tests the news window from both sides: the dorv login writes and moderates news in a modal
// Tfrm_message editor, and school logins read their unread list, view a text and mark it read. The
// editor is answered through answerEditor before the action that opens it is triggered. Grid
// titles are read from each DbGrid's query, and unread lists are checked in each login's own
// session. Every title starts with the prefix "Тест новостей:", which the destructor, unreadOf and
// the count queries use to find only this test's rows.
const QString kTitle = QStringLiteral("Тест новостей: график питания");

class NewsWindowTest : public testsupport::ModuleWindowTest {
protected:
    // Deletes by title prefix, so every row the tests saved is removed whatever its final title.
    ~NewsWindowTest() override {
        testsupport::superuserExec(QStringLiteral("delete from admin.news where title_news like 'Тест новостей:%'"));
    }

    // Each call opens a new window under the given login with Work::Committed. The 30 ms wait and
    // the event pass let its grids load.
    void openAs(const QString& login) {
        openWindow(login, QStringLiteral("pkg_newsdesk"), QStringLiteral("Tfrm_account_messages"), Work::Committed);
        QTest::qWait(30);
        QCoreApplication::processEvents();
    }
    // The editor answered: addressee, title, type, text, then the buttons pressed in order.
    static void answerEditor(const QString& school, const QString& title, const QString& text,
                             const QStringList& buttons) {
        // A null string, the {} that callers pass, leaves that field as the editor filled it, so
        // an edit can press buttons only. Buttons are clicked in the given order, and an editor
        // still open afterwards is closed as a user would dismiss it.
        testsupport::answerModal<api::Tfrm_message>([=](api::Tfrm_message& editor) {
            if (!school.isNull()) editor.db_list_schools->setKeyValue(school);
            if (!title.isNull()) editor.ed_title->setText(title);
            if (!text.isNull()) editor.memo_text->setPlainText(text);
            for (const QString& button : buttons) testsupport::click(editor, button);
            if (editor.isVisible()) editor.close();
        });
    }
    // Reads the x_title_news field of every record in the grid's query rather than the visible
    // cells, so rows scrolled out of view still count.
    QStringList titles(const char* grid) {
        auto& query = *child<api::DbGrid>(QString::fromLatin1(grid)).query();
        QStringList list;
        for (int r = 0; r < query.recordCount(); ++r)
            list << query.fieldAt(r, query.fieldIndex(QStringLiteral("x_title_news"))).asString();
        return list;
    }
    // Clicks column 1 of the first record whose title matches, which makes it the current row that
    // the edit and mark actions act on. No match fails the test.
    void selectTitle(const char* grid, const QString& title) {
        auto& view = child<api::DbGrid>(QString::fromLatin1(grid));
        auto& query = *view.query();
        for (int r = 0; r < query.recordCount(); ++r)
            if (query.fieldAt(r, query.fieldIndex(QStringLiteral("x_title_news"))).asString() == title) {
                testsupport::clickCell(view, view.model()->index(r, 1));
                return;
            }
        FAIL() << "no row " << title.toStdString();
    }
    void trigger(const char* action) {
        child<QAction>(QString::fromLatin1(action)).trigger();
        QCoreApplication::processEvents();
    }
    // The news addressed to the login that are still unread: what its alert shows (read in
    // the login's own session: nobody reads another login's list).
    static QStringList unreadOf(const QString& login) {
        // The query runs in a session of the login itself. Ordering by title keeps the comparison
        // with a QStringList stable.
        auto own = testsupport::connectAs(login);
        db::Query q(own.get());
        q.setSql(QStringLiteral("select x_title_news from admin.get_actual_news_for_user('%1') "
                                "where x_title_news like 'Тест новостей:%' order by 1").arg(login));
        q.open();
        QStringList titles;
        for (q.first(); !q.eof(); q.next()) titles << q.field(0).asString();
        return titles;
    }
};

TEST_F(NewsWindowTest, ANewsItemForOneSchoolReachesOnlyThatSchoolOnceItIsPublishedAndLeavesItWhenRead) {
    openAs(QStringLiteral("dorv"));
    // The dorv login opens on the moderation tab.
    ASSERT_EQ(child<QTabWidget>(QStringLiteral("page_news")).currentWidget(), &child<QWidget>(QStringLiteral("tab_moderate")));

    // The answer is registered before N_add_news opens the modal editor, which would otherwise
    // wait for input.
    answerEditor(QStringLiteral("school_002"), kTitle, QStringLiteral("С понедельника завтрак в 8:30."), {QStringLiteral("btn_save")});
    trigger("N_add_news");
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    ASSERT_TRUE(titles("grid_news").contains(kTitle));
    // Saving alone stores status 0, dorv as the author and the chosen school, and school_002 does
    // not see the news yet.
    EXPECT_EQ(scalar(QStringLiteral("select autor || '|' || coalesce(school_name, '') || '|' || status from admin.news "
                                    "where title_news = '%1'").arg(kTitle)),
              QStringLiteral("dorv|school_002|0"));
    EXPECT_TRUE(unreadOf(QStringLiteral("school_002")).isEmpty()) << "not published yet";

    selectTitle("grid_news", kTitle);
    // With every field null, only btn_confirm is pressed. That moves the news to status 4 and into
    // school_002's unread list, but not into school_001's.
    answerEditor({}, {}, {}, {QStringLiteral("btn_confirm")});
    trigger("N_edit_news");
    EXPECT_EQ(scalar(QStringLiteral("select status from admin.news where title_news = '%1'").arg(kTitle)), QStringLiteral("4"));
    EXPECT_EQ(unreadOf(QStringLiteral("school_002")), QStringList{kTitle});
    EXPECT_TRUE(unreadOf(QStringLiteral("school_001")).isEmpty()) << "addressed to another school";

    // the school reads it among its unread news and marks it read
    openAs(QStringLiteral("school_002"));
    // Tab 0 is the management tab, and a school starts on the unread list.
    EXPECT_FALSE(child<QTabWidget>(QStringLiteral("page_news")).isTabVisible(0)) << "a school manages no news";
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("radio_actual_news")).isChecked());
    ASSERT_TRUE(titles("grid_pr_news").contains(kTitle));
    selectTitle("grid_pr_news", kTitle);
    // Double-clicking the current row shows one message with the title in its caption and the news
    // text as its body.
    testsupport::doubleClickCell(child<api::DbGrid>(QStringLiteral("grid_pr_news")),
                                 child<api::DbGrid>(QStringLiteral("grid_pr_news")).currentIndex());
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().caption, QStringLiteral("Текст новости ") + kTitle);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("С понедельника завтрак в 8:30."));
    selectTitle("grid_pr_news", kTitle);
    // Marking removes the news from the unread grid and from the alert's list. Switching to the
    // read list and searching finds it there, where the mark button is disabled.
    trigger("N_mark_news");
    EXPECT_FALSE(titles("grid_pr_news").contains(kTitle));
    EXPECT_TRUE(unreadOf(QStringLiteral("school_002")).isEmpty()) << "the alert has nothing more to show";
    child<QRadioButton>(QStringLiteral("radio_non_actual_news")).setChecked(true);
    click(QStringLiteral("btn_find_news"));
    EXPECT_TRUE(titles("grid_pr_news").contains(kTitle));
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("btn_mark_news")).isEnabled()) << "marking is for the unread list";
}

TEST_F(NewsWindowTest, SavingAndPublishingInOneEditorAppliesBothAndWithdrawingHidesIt) {
    openAs(QStringLiteral("dorv"));
    // The school key "0" addresses no single school: the news is stored with a null school_name,
    // which the check prints as "все", and every school's login sees it.
    answerEditor(QStringLiteral("0"), kTitle, QStringLiteral("Первый текст"), {QStringLiteral("btn_save")});
    trigger("N_add_news");
    selectTitle("grid_news", kTitle);
    // Both buttons are pressed in one editor, so the new title and text are saved and the news is
    // published with them.
    answerEditor({}, kTitle + QStringLiteral(" (исправлено)"), QStringLiteral("Второй текст"),
                 {QStringLiteral("btn_save"), QStringLiteral("btn_confirm")});
    trigger("N_edit_news");
    const QString edited = kTitle + QStringLiteral(" (исправлено)");
    EXPECT_EQ(scalar(QStringLiteral("select text_news || '|' || status || '|' || coalesce(school_name, 'все') from admin.news "
                                    "where title_news = '%1'").arg(edited)),
              QStringLiteral("Второй текст|4|все"));
    EXPECT_EQ(unreadOf(QStringLiteral("school_001")), QStringList{edited}) << "every school";
    EXPECT_EQ(unreadOf(QStringLiteral("chgard_003")), QStringList{edited});

    selectTitle("grid_news", edited);
    // btn_unconfirm withdraws the news from the unread lists.
    answerEditor({}, {}, {}, {QStringLiteral("btn_unconfirm")});
    trigger("N_edit_news");
    EXPECT_TRUE(unreadOf(QStringLiteral("school_001")).isEmpty()) << "withdrawn";

    // an editor closed without a button changes nothing
    selectTitle("grid_news", edited);
    // Only the title is changed and no button is pressed. A count of 1 shows that no second row
    // appeared.
    answerEditor({}, QStringLiteral("Тест новостей: не сохранять"), {}, {});
    trigger("N_edit_news");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.news where title_news like 'Тест новостей:%'")), QStringLiteral("1"));
}

TEST_F(NewsWindowTest, TheEditorRefusesAMissingTitleOrTextAndATextTheListsCannotShow) {
    openAs(QStringLiteral("dorv"));
    // Each bad input must give exactly the listed message and save nothing. The long title is the
    // 15-character prefix "Тест новостей: " plus 200 letters, 215 in all, reported against the 200
    // limit; the text case reports 100000 against 4000.
    const struct {
        QString title;
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("Текст"), QStringLiteral("Не указан заголовок новости. ")},
        {kTitle, QStringLiteral("  "), QStringLiteral("Не указан текст новости. ")},
        {kTitle, QString(100000, u'я'), QStringLiteral("Текст новости длиннее 4000 символов (100000). Сократите его.")},
        {QStringLiteral("Тест новостей: ") + QString(200, u'з'), QStringLiteral("Текст"),
         QStringLiteral("Заголовок новости длиннее 200 символов (215). Сократите его.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages->clear();
        answerEditor(QStringLiteral("0"), c.title, c.text, {QStringLiteral("btn_save")});
        trigger("N_add_news");
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.news where title_news like 'Тест новостей:%'")),
                  QStringLiteral("0"));
    }
    // a title emptied after "Сохранить" is refused when the editor closes: nothing is saved
    messages->clear();
    // Here the editor saves and then has its title cleared before closing, so the check on close
    // must refuse with the missing-title message.
    testsupport::answerModal<api::Tfrm_message>([](api::Tfrm_message& editor) {
        editor.ed_title->setText(kTitle);
        editor.memo_text->setPlainText(QStringLiteral("Текст"));
        testsupport::click(editor, QStringLiteral("btn_save"));
        editor.ed_title->clear();
        editor.close();
    });
    trigger("N_add_news");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Не указан заголовок новости. ")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.news where title_news like 'Тест новостей:%'")), QStringLiteral("0"));

    // the server keeps to the same limits whatever a client sends
    EXPECT_ANY_THROW(column(QStringLiteral("select admin.add_news_factory('Тест новостей: длинная', repeat('я', 100000), "
                                           "'dorv', 1, '0')")));
}

// A school login sees no management tab, and each of these calls, the direct insert and the read
// of the full news list must throw on the server.
TEST_F(NewsWindowTest, ASchoolsLoginCannotWriteOrPublishNewsOnTheServer) {
    openAs(QStringLiteral("school_001"));
    EXPECT_FALSE(child<QTabWidget>(QStringLiteral("page_news")).isTabVisible(0));
    const char* refused[] = {
        "select admin.add_news_factory('Тест новостей: от школы', 'Текст', 'school_001', 1, '0')",
        "select admin.set_status_news(1, 4)",
        "select admin.update_data_news(1, 'Тест новостей: чужая', 'Текст', 1, '0')",
        "insert into admin.news (title_news, text_news, id_type, status) values ('Тест новостей: прямо', 'Текст', 1, 4)",
        "select count(*) from admin.get_news_list()",
    };
    for (const char* sql : refused) EXPECT_ANY_THROW(column(QString::fromLatin1(sql))) << sql;
}

}  // namespace
