// The staff workstation's page "Все счета" read in the background: the page shows that it is
// reading and then the rows, a visit reads the list again only when the accounts changed,
// "Обновить список" rebuilds and reads it (a second click starting it over), and pupils of one
// name keep their order from one reading to the next. The session is rolled back at the end.

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "db/background_read.h"
#include "db/query.h"
#include "duty_administrator.h"
#include "module_window_test.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

enum { ListSchool = 0, AllAccounts = 5 };

class AllAccountsTest : public testsupport::ModuleWindowTest {
protected:
    AllAccountsTest() {
        api::setDutyAdministrator({QStringLiteral("Смирнова Ольга Петровна"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2012, 5, 14), QStringLiteral("ОВД района Северный")});
    }

    void open() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QTest::qWait(50);  // the opening runs once the window is on screen
        QCoreApplication::processEvents();
        accounts = &child<db::Query>(QStringLiteral("z_all_accounts"));
        reader = &child<db::BackgroundRead>(QStringLiteral("read_all_accounts"));
        progress = &child<QProgressBar>(QStringLiteral("progress_all_accounts"));
    }
    // A click on a tab of the top row.
    void showPage(int index) {
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pages.currentIndex(), index);
    }
    void waitForAccounts() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader->busy(); }, 60000)) << "the list was never read";
    }
    // How often the rows are read from now on.
    std::shared_ptr<int> countReads() {
        auto reads = std::make_shared<int>(0);
        QObject::connect(accounts, &db::Query::stateChanged, accounts, [reads, list = accounts] {
            if (list->state() == db::Query::State::Browse) ++*reads;
        });
        return reads;
    }
    // The accounts of a full name in the order the list shows them.
    QStringList listed(const QString& fullName) {
        QStringList ids;
        for (int r = 0; r < accounts->recordCount(); ++r)
            if (accounts->fieldAt(r, accounts->fieldIndex(QStringLiteral("full_name"))).asString() == fullName)
                ids << accounts->fieldAt(r, 0).asString();
        return ids;
    }
    // New pupils of one full name, in this session.
    void addNamesakes(int count) {
        db::Query insert(&connection());
        insert.setSql(QStringLiteral("insert into public.human (last_name, first_name, middle_name, birth_day) "
                                     "select 'Тёзкин', 'Иван', 'Петрович', date '2015-01-01' + g from generate_series(1, %1) g")
                          .arg(count));
        insert.exec();
    }

    db::Query* accounts = nullptr;
    db::BackgroundRead* reader = nullptr;
    QProgressBar* progress = nullptr;
};

// The first visit shows the reading under way and then the rows; visits after it read nothing
// while the accounts stay as they are, and read again once an account is added.
TEST_F(AllAccountsTest, TheListIsReadInTheBackgroundAndAgainOnlyWhenTheAccountsChanged) {
    open();
    showPage(AllAccounts);
    EXPECT_TRUE(reader->busy());
    EXPECT_TRUE(progress->isVisible()) << "the page shows that it is reading";
    EXPECT_EQ(accounts->recordCount(), 0);
    child<QWidget>(QStringLiteral("ed_all_accounts")).setFocus();  // the page answers meanwhile
    waitForAccounts();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(QString::number(accounts->recordCount()), scalar(QStringLiteral("select count(*) from public.calc_all_accounts")));
    EXPECT_EQ(child<api::DbGrid>(QStringLiteral("grid_all_accounts")).model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Ф.И.О"));

    auto reads = countReads();
    showPage(ListSchool);
    showPage(AllAccounts);
    waitForAccounts();
    EXPECT_EQ(*reads, 0) << "nothing changed, nothing read";

    addNamesakes(1);
    showPage(ListSchool);
    showPage(AllAccounts);
    waitForAccounts();
    EXPECT_EQ(*reads, 1);
    EXPECT_EQ(listed(QStringLiteral("Тёзкин Иван Петрович")).size(), 1);
}

// Pupils of one name are listed by account whenever the list is read; "Обновить список"
// rebuilds it on the server and reads it, and a second click while it runs starts it over.
TEST_F(AllAccountsTest, NamesakesKeepTheirOrderFromOneRefreshToTheNext) {
    open();
    addNamesakes(4);
    showPage(AllAccounts);
    waitForAccounts();
    const QStringList expected =
        column(QStringLiteral("select account_id from public.human where last_name = 'Тёзкин' order by account_id"));
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(listed(QStringLiteral("Тёзкин Иван Петрович")), expected);

    auto reads = countReads();
    for (int refresh = 1; refresh <= 2; ++refresh) {
        SCOPED_TRACE(refresh);
        click(QStringLiteral("btn_all_accounts_refresh"));
        EXPECT_TRUE(progress->isVisible());
        if (refresh == 2) click(QStringLiteral("btn_all_accounts_refresh"));  // while the first runs
        waitForAccounts();
        EXPECT_EQ(listed(QStringLiteral("Тёзкин Иван Петрович")), expected);
    }
    EXPECT_EQ(*reads, 2) << "one reading per refresh, the overtaken one dropped";
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

}  // namespace
