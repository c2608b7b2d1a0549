// The meal accounting window used as the school's staff use it, on the pay list of the
// first building for Monday 03.09.2035 (a date of no demo history: the window creates it):
// a ration chosen for a pupil leaves the allowance the operator did not touch, and a
// posted list shows the prices it was posted with after the price list changed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include "connection.h"
#include "dialogs/db_lookup_combo.h"
#include "messages.h"
#include "module_launcher.h"
#include "query.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "widgets/db_grid.h"

namespace {

using testsupport::superuserExec;

const QDate kDay(2035, 9, 3);

// The day's pay lists, the test's allowance periods, week plans and prices go again; a
// posted list is rolled back first (its entries are reversed, never deleted).
const char* kCleanUp =
    "update school_001.pay_list set status = 0 where entry_date = '2035-09-03' and status = 4;"
    "delete from school_001.pay_list where entry_date = '2035-09-03';"
    "delete from school_001.human_ration_plan where date_beg between '2035-09-01' and '2035-09-30';"
    "delete from public.human_privilege_period where date_beg = '2035-08-20';"
    "delete from public.mealref_price where actual_date = '2035-09-02';";

QString serverText(const QString& login, const QString& sql) {
    auto connection = testsupport::connectAs(login);
    db::Query query(connection.get());
    query.setSql(sql);
    query.open();
    return query.recordCount() ? query.field(0).asString() : QStringLiteral("<none>");
}
QString schoolText(const QString& sql) { return serverText(QStringLiteral("school_001"), sql); }

class MealbookDayTest : public ::testing::Test {
protected:
    MealbookDayTest() {
        superuserExec(QString::fromUtf8(kCleanUp));
        api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR));
        previous_ = api::setMessageService(messages);
        connection_ = testsupport::connectAs(QStringLiteral("school_001"));
        api::setConnection(connection_.get());
        api::load_module(api::packagePath(QStringLiteral("mealbook")));
        window_ = api::createByClassName(QStringLiteral("tfrm_mealbook"));
        if (!window_) throw std::runtime_error("Tfrm_mealbook is not registered");
    }
    ~MealbookDayTest() override {
        delete window_;
        api::setConnection(nullptr);
        api::setMessageService(previous_);
        superuserExec(QString::fromUtf8(kCleanUp));
        EXPECT_EQ(serverText(QStringLiteral("admin"), QStringLiteral("select count(*) from admin.check_books()")),
                  QStringLiteral("0"))
            << "the books reconcile";
    }

    template <class T>
    T& child(const char* name) {
        auto* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found) throw std::runtime_error(std::string(name) + " not found");
        return *found;
    }
    db::Query& payList() { return child<db::Query>("z_pay_list"); }
    api::DbGrid& grid() { return child<api::DbGrid>("grid_pay_list"); }

    // Opens the window (declining today's list, whatever today is), then types the day into
    // the calendar and agrees to create its pay list.
    void openTheDay() {
        window_->resize(1200, 800);
        window_->show();
        QApplication::processEvents();
        auto& calendar = child<QDateEdit>("food_calendar");
        calendar.setDate(kDay);
        messages->answer(true);
        emit calendar.editingFinished();
        messages->clear();
        ASSERT_EQ(schoolText(QStringLiteral("select status from pay_list where corpus = 1 and entry_date = '2035-09-03'")),
                  QStringLiteral("0"))
            << "the day's list is made";
        ASSERT_GT(payList().recordCount(), 0);
    }
    // Clicks the pupil's row in the grid.
    void clickPupil(int account) {
        db::Query& q = payList();
        int row = 0;
        while (row < q.recordCount() && q.fieldAt(row, q.fieldIndex(QStringLiteral("account_id"))).asInteger() != account) ++row;
        ASSERT_LT(row, q.recordCount()) << account;
        const QModelIndex cell = grid().model()->index(row, grid().columnOf(QStringLiteral("fio")));
        grid().scrollTo(cell);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(cell).center());
        ASSERT_EQ(q.field(QStringLiteral("account_id")).asInteger(), account);
    }
    // The first pupil of the class shown whose ration has a parents' part.
    int pupilWithParentsPart() {
        db::Query& q = payList();
        for (q.first(); !q.eof(); q.next())
            if (q.field(QStringLiteral("ovz")).asFloat() > 0) return int(q.field(QStringLiteral("account_id")).asInteger());
        return 0;
    }
    // Reloads the list as a click on another class tab and back does.
    void reloadByClassTabs() {
        auto& classes = child<QTabBar>("food_page_class_liter");
        ASSERT_GT(classes.count(), 1);
        const int shown = classes.currentIndex();
        classes.setCurrentIndex(shown == 0 ? 1 : 0);
        classes.setCurrentIndex(shown);
    }

    std::shared_ptr<api::ScriptedMessages> messages = std::make_shared<api::ScriptedMessages>();
    QWidget* window_ = nullptr;

private:
    std::unique_ptr<db::Connection> connection_;
    std::shared_ptr<api::MessageService> previous_;
};

// The pupil holds an allowance from 20.08 to 30.09; a ration chosen from the grid's menu,
// fixed for the week or not, changes the line and leaves the allowance as it was.
TEST_F(MealbookDayTest, ARationChosenFromTheMenuLeavesTheAllowance) {
    openTheDay();
    for (const bool forTheWeek : {false, true}) {
        SCOPED_TRACE(forTheWeek ? "for the week" : "for the day");
        payList().first();
        const int pupil = int(payList().field(QStringLiteral("account_id")).asInteger());
        superuserExec(QStringLiteral("delete from public.human_privilege_period where date_beg = '2035-08-20';"
                                     "insert into public.human_privilege_period (account_id, date_beg, date_end, entry_date)"
                                     " values (%1, '2035-08-20', '2035-09-30', '2035-08-20')")
                          .arg(pupil));
        clickPupil(pupil);
        const QString ration = payList().field(QStringLiteral("name")).asString();

        emit grid().customContextMenuRequested(grid().visualRect(grid().currentIndex()).center());
        auto& menu = child<QMenu>("popup_food");
        menu.hide();
        QAction* other = nullptr;
        for (QAction* action : child<QMenu>("change_type").actions())
            if (!action->isSeparator() && action->text() != ration) other = other ? other : action;
        ASSERT_NE(other, nullptr) << "another ration in the menu";
        messages->answer(forTheWeek);
        other->trigger();

        EXPECT_EQ(schoolText(QStringLiteral("select r.name from pay_list_sp s join public.ref_daily_ration r "
                                            "on r.daily_ration_id = s.daily_ration where s.account_id = %1 "
                                            "and s.entry_date = '2035-09-03'")
                                 .arg(pupil)),
                  other->text());
        EXPECT_EQ(schoolText(QStringLiteral("select string_agg(date_beg || '..' || date_end, ', ') from "
                                            "public.human_privilege_period where account_id = %1 and date_end >= '2035-01-01'")
                                 .arg(pupil))
                      .toStdString(),
                  "2035-08-20..2035-09-30");
    }
}

// Posted at the prices in force, the list keeps them in the grid after the price list
// changed under it; the total is the sum of the parts shown.
TEST_F(MealbookDayTest, APostedListShowsThePricesItWasPostedWith) {
    openTheDay();
    const int pupil = pupilWithParentsPart();
    ASSERT_NE(pupil, 0);
    clickPupil(pupil);
    const double parentsPart = payList().field(QStringLiteral("ovz")).asFloat();
    const double total = payList().field(QStringLiteral("total")).asFloat();
    {
        auto school = testsupport::connectAs(QStringLiteral("school_001"));
        db::Query post(school.get());
        post.setSql(QStringLiteral("update pay_list_sp set attr = 1 where entry_date = '2035-09-03' and account_id = %1;"
                                   "update pay_list set status = 4 where corpus = 1 and entry_date = '2035-09-03'")
                        .arg(pupil));
        post.exec();
    }
    // from the day before, every meal type of the pupil's ration costs the parents 1000 more
    superuserExec(QStringLiteral(
        "insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max, parent, dorv, privilege,"
        "  subsidy, ovz, staff, junior, mob, fam)"
        " select distinct on (p.food_type) date '2035-09-02', p.food_type, 1, 32, p.parent + 1000, p.dorv, p.privilege,"
        "  p.subsidy, p.ovz, p.staff, p.junior, p.mob, p.fam"
        " from public.mealref_price p join public.ref_daily_ration_sp r on r.food_type = p.food_type"
        " join school_001.pay_list_sp s on s.daily_ration = r.daily_ration"
        " where s.account_id = %1 and s.entry_date = '2035-09-03' and p.actual_date < '2035-09-02'"
        " order by p.food_type, p.actual_date desc")
                       .arg(pupil));

    reloadByClassTabs();
    clickPupil(pupil);
    EXPECT_NEAR(payList().field(QStringLiteral("ovz")).asFloat(), parentsPart, 0.001);
    EXPECT_NEAR(payList().field(QStringLiteral("total")).asFloat(), total, 0.001);
    EXPECT_EQ(serverText(QStringLiteral("dorv"), QStringLiteral("select -sum(ammount) from dorv.sys_entry where doc_class = 1 and "
                                        "edu_org = 'school_001' and account_id = %1 and entry_date = '2035-09-03'")
                             .arg(pupil))
                  .toDouble(),
              parentsPart)
        << "posted what the grid shows";
}

}  // namespace
