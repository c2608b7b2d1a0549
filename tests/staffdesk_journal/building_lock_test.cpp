// A building lock set by the staff in the day journal, met by the school in its own meal
// accounting window: the staff lock building 001-1 from the matrix's menu, the school's
// posting and rollback of the day's pay list are refused with the duty administrator's
// name, and once the staff lift the lock the school posts and rolls back again. Each side
// signs in with its own login and its work is committed, as in the program; the day is the
// first working day after the demo school's posted history, and the fixture removes the
// day's document and the lock.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTableWidget>

#include "db/query.h"
#include "duty_administrator.h"
#include "journal_matrix.h"
#include "module_window_test.h"
#include "test_cluster.h"
#include "today.h"
#include "user_actions.h"

namespace {

class BuildingLockTest : public testsupport::ModuleWindowTest {
protected:
    BuildingLockTest() {
        api::setDutyAdministrator({QStringLiteral("Дежурный Администратор Тестович"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2015, 5, 5), QStringLiteral("ОВД")});
        auto staff = testsupport::connectAs(QStringLiteral("dorv"));
        db::Query latest(staff.get());
        latest.setSql(QStringLiteral("select max(entry_date)::text from school_001.pay_list where status = 4"));
        latest.open();
        day = QDate::fromString(latest.field(0).asString(), Qt::ISODate).addDays(1);
        while (day.dayOfWeek() > 5) day = day.addDays(1);
        api::setToday(day);
        cleanUp();
    }
    ~BuildingLockTest() override {
        cleanUp();
        api::setDutyAdministrator({});
    }

    // The lock goes first: the day's document is rolled back through the posting trigger,
    // its ledger entries and their reversals go with it (only the owner's replica mode passes
    // the ledger's refusal of deletes).
    void cleanUp() {
        testsupport::superuserExec(
            QStringLiteral("update school_001.ref_corpus set is_pay_list_blocked = null, who_blocked = null where note = '001-1';"
                           "update school_001.pay_list set status = 0 where entry_date = '%1' and status = 4;"
                           "set session_replication_role = replica;"
                           "delete from dorv.ledger_entry where doc_class = 1 and edu_org = 'school_001' and doc_no in "
                           "  (select doc_no from school_001.pay_list where entry_date = '%1');"
                           "reset session_replication_role;"
                           "delete from school_001.pay_list where entry_date = '%1';")
                .arg(day.toString(Qt::ISODate)));
    }

    // The staff's matrix on the day's month, and the lock's menu item on building 001-1's day.
    void lockFromTheJournal(const char* item, const QString& expectedCode) {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"), Work::Committed);
        journaltest::showMonth(window(), day);
        auto& matrix = child<QTableWidget>(QStringLiteral("string_schools"));
        const int row = journaltest::rowOf(matrix, QStringLiteral("001-1"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(journaltest::code(matrix, row, day.day()), expectedCode) << "before " << item;
        testsupport::contextClick(matrix, matrix.model()->index(row, day.day()));
        messages->clear();
        messages->answer(true);
        choose(QStringLiteral("popup_matrix"), QString::fromLatin1(item));
        ASSERT_EQ(messages->shown().size(), 2) << messages->lastText().toStdString();
    }
    // The school's window on the day (its document made when it asks).
    void openSchoolWindow() {
        messages->clear();
        messages->answer(true);
        openWindow(QStringLiteral("school_001"), QStringLiteral("mealbook"), QStringLiteral("tfrm_mealbook"), Work::Committed);
        messages->clear();
    }
    // "Выполнить" and an item of its menu ("N2" posts, "N3" rolls back); the messages shown.
    QStringList execute(const char* item) {
        messages->clear();
        click(QStringLiteral("btn_go"));
        choose(QStringLiteral("popup_change_status"), QString::fromLatin1(item));
        return messages->texts();
    }
    QString status() {
        return scalar(QStringLiteral("select status from school_001.pay_list p join school_001.ref_corpus c on c.corpus_id = p.corpus "
                                     "where c.note = '001-1' and p.entry_date = '%1'").arg(day.toString(Qt::ISODate)));
    }

    QDate day;
};

TEST_F(BuildingLockTest, ALockSetInTheJournalRefusesTheSchoolsPostingUntilItIsLifted) {
    // the school makes the day's document; the staff see it unposted and lock the building
    openSchoolWindow();
    ASSERT_EQ(status(), QStringLiteral("0"));
    lockFromTheJournal("N_block_set", QStringLiteral("0"));

    openSchoolWindow();
    const QString refusal = QStringLiteral(
        "Уважаемый пользователь, для выбранного вами корпуса установлен запрет на проведение и откат ведомостей, "
        "обратитесь в администрацию комбината для выяснения причины блокировки. \rАдминистратор Дежурный Администратор Тестович");
    EXPECT_EQ(execute("N2"), QStringList{refusal});
    EXPECT_EQ(execute("N3"), QStringList{refusal});
    EXPECT_EQ(status(), QStringLiteral("0"));

    // the locked building's unposted day is grey in the matrix; the lock is lifted there
    lockFromTheJournal("N_block_undo", QStringLiteral("667"));

    openSchoolWindow();
    EXPECT_EQ(execute("N2"), QStringList{QStringLiteral("Ведомость успешно проведена")});
    EXPECT_EQ(status(), QStringLiteral("4"));
    EXPECT_EQ(execute("N3"), QStringList{QStringLiteral("Отмена проведения выполнена")});
    EXPECT_EQ(status(), QStringLiteral("0"));
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

}  // namespace
