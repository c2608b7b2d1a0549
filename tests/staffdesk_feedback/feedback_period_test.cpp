// The period of the page "Отзывы" as the staff choose it: "Выбрать период" opens the period
// dialog of the document lists, a month chosen there becomes the pickers' period and the list
// of that month is read at once; closing the dialog without a choice changes nothing. The
// fixture's messages are of May 2031, committed by the cluster's owner and removed at the end.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "db/query.h"
#include "generic_dialogs/Unit_filter_period.h"
#include "module_window_test.h"
#include "scripted_messages.h"
#include "test_cluster.h"
#include "today.h"
#include "user_actions.h"

namespace {

class FeedbackPeriodTest : public testsupport::ModuleWindowTest {
protected:
    FeedbackPeriodTest() {
        api::setToday(QDate(2031, 6, 3));
        testsupport::superuserExec(QStringLiteral(
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status, account_id) values "
            "(900011, '2031-05-02 09:00', 'Орлова Нина Павловна', '+79000000011', 'a@example.org', 'school_001', '2А', "
            "'В начале месяца', 0, 100001005), "
            "(900012, '2031-05-31 18:00', 'Попов Илья Ильич', '+79000000012', 'b@example.org', 'school_001', '4Б', "
            "'В конце месяца', 4, 100000001), "
            "(900013, '2031-06-01 08:00', 'Попов Илья Ильич', '+79000000012', 'b@example.org', 'school_001', '4Б', "
            "'Уже июнь', 0, 100000001)"));
    }
    ~FeedbackPeriodTest() override {
        endSession();
        api::setToday(QDate());
        testsupport::superuserExec(QStringLiteral("delete from lk.feedback where id in (900011, 900012, 900013)"));
    }

    void openFeedback() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();  // the workstation opens through the event loop
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        testsupport::clickTab(pages, child<QWidget>(QStringLiteral("tab_feedback")));
    }
    QStringList listedIds() {
        auto& list = child<db::Query>(QStringLiteral("z_feedback"));
        QStringList ids;
        for (int r = 0; r < list.recordCount(); ++r)
            ids << list.fieldAt(r, list.fieldIndex(QStringLiteral("x_feedback_id"))).asString();
        return ids;
    }
    QString period() {
        return child<QDateEdit>(QStringLiteral("feedback_beg_date")).date().toString(Qt::ISODate) + u' ' +
               child<QDateEdit>(QStringLiteral("feedback_end_date")).date().toString(Qt::ISODate);
    }
};

TEST_F(FeedbackPeriodTest, AMonthChosenInThePeriodDialogIsReadAtOnceAndNoChoiceChangesNothing) {
    openFeedback();
    const QString opened = period();
    const QStringList first = listedIds();

    // the dialog closed by its window button
    testsupport::answerModal<api::Tfrm_filter_period>([](api::Tfrm_filter_period& d) { d.close(); });
    click(QStringLiteral("btn_feedback_period"));
    EXPECT_EQ(period(), opened);
    EXPECT_EQ(listedIds(), first);

    // May of the dialog's year, which opens on the working day's
    QString year;
    testsupport::answerModal<api::Tfrm_filter_period>([&year](api::Tfrm_filter_period& d) {
        year = d.ed_year->text();
        QTest::mouseClick(d.monthButtons[4], Qt::LeftButton);
    });
    click(QStringLiteral("btn_feedback_period"));
    EXPECT_EQ(year, QStringLiteral("2031"));
    EXPECT_EQ(period(), QStringLiteral("2031-05-01 2031-05-31"));
    const QStringList ids = listedIds();
    EXPECT_TRUE(ids.contains(QStringLiteral("900011")) && ids.contains(QStringLiteral("900012"))) << "the first and last day";
    EXPECT_FALSE(ids.contains(QStringLiteral("900013"))) << "June is not May";
    EXPECT_EQ(messages->texts(), QStringList());
}

}  // namespace
