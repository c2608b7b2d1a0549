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

#include "app_error.h"
#include "duty_administrator.h"
#include "module_window_test.h"
#include "school_label.h"
#include "user_actions.h"
#include "widgets/db_lookup_combo.h"

namespace {

class DayJournalTest : public testsupport::ModuleWindowTest {
protected:
    void SetUp() override {
        api::setDutyAdministrator({QStringLiteral("Дежурный Администратор Тестович"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2015, 5, 5), QStringLiteral("ОВД")});
        signIn(QStringLiteral("dorv"));
        // the latest posted pay list of the school's first building
        const QStringList day = column(QStringLiteral(
            "select to_char(p.entry_date, 'YYYY-MM-DD') from school_001.pay_list p "
            "join school_001.ref_corpus c on c.corpus_id = p.corpus where c.note = '001-1' and p.status = 4 "
            "order by p.entry_date desc limit 1"));
        ASSERT_EQ(day.size(), 1);
        posted = QDate::fromString(day.first(), Qt::ISODate);
    }
    void TearDown() override { api::setDutyAdministrator({}); }

    QTableWidget& matrix() { return child<QTableWidget>(QStringLiteral("string_schools")); }

    // The journal shows the month of the posted day.
    void showMonthOfPostedDay() {
        child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(posted.month());
        child<QLineEdit>(QStringLiteral("ed_year")).setText(QString::number(posted.year()));
        click(QStringLiteral("btn_refresh_matrix"));
    }
    int rowOf(const QString& label) {
        for (int r = 1; r < matrix().rowCount(); ++r)
            if (matrix().item(r, 0) && matrix().item(r, 0)->text() == label) return r;
        return -1;
    }
    QString code(int row, int column) {
        auto* item = matrix().item(row, column);
        return item ? item->text() : QString();
    }

    QDate posted;
};

TEST_F(DayJournalTest, PostedDaysAreMarkedAndARefusedDayCoversEveryBuilding) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(building, 0);
    EXPECT_EQ(matrix().columnCount(), posted.daysInMonth() + 1);
    EXPECT_EQ(code(0, posted.day()), QStringLiteral("%1").arg(posted.day(), 2, 10, QLatin1Char('0')));
    EXPECT_EQ(code(building, posted.day()), QStringLiteral("4"));

    // refused for every school: written over the posted day, in every row
    scalar(QStringLiteral("select dorv.set_refused_paylist_date(date '%1', 'проверка')").arg(posted.toString(Qt::ISODate)));
    click(QStringLiteral("btn_refresh_matrix"));
    for (int r = 1; r < matrix().rowCount(); ++r) EXPECT_EQ(code(r, posted.day()), QStringLiteral("600")) << r;
}

TEST_F(DayJournalTest, BuildingLockIsSignedByTheDutyAdministratorAndLiftedWithNulls) {
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    showMonthOfPostedDay();
    const int building = rowOf(QStringLiteral("001-1"));
    ASSERT_GT(building, 0);
    const auto cell = matrix().model()->index(building, posted.day());

    testsupport::contextClick(matrix(), cell);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_school_name")).text().isEmpty(), false);
    messages->answer(true);
    choose(QStringLiteral("popup_matrix"), QStringLiteral("N_block_set"));
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_TRUE(messages->shown().first().text.startsWith(
        QStringLiteral("Вы действительно хотите заблокировать операции с ведомостями в корпусе \n")));
    EXPECT_EQ(messages->shown().last().text, QStringLiteral("Операция установки блокировки успешно выполнена"));
    EXPECT_EQ(scalar(QStringLiteral("select is_pay_list_blocked || ' ' || who_blocked from school_001.ref_corpus where note = '001-1'")),
              QStringLiteral("1 Дежурный Администратор Тестович"));
    EXPECT_EQ(code(building, posted.day()), QStringLiteral("4")) << "a posted day stays posted under a lock";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from school_001.ref_corpus where is_pay_list_blocked = 1")), QStringLiteral("1"));

    messages->clear();
    testsupport::contextClick(matrix(), cell);
    messages->answer(true);
    choose(QStringLiteral("popup_matrix"), QStringLiteral("N_block_undo"));
    EXPECT_EQ(messages->shown().last().text, QStringLiteral("Операция снятия блокировки успешно выполнена"));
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
    EXPECT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from school_001.ref_corpus where is_pay_list_blocked = 1")), QStringLiteral("0"));
}

// The school and building a row label names (the table of the label rules).
TEST(SchoolLabel, DerivesTheSchemaAndTheBuildingNote) {
    struct Case {
        const char* label;
        const char* schema;
        const char* note;
    };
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
    for (const QString& label : {QStringLiteral("999-1"), QStringLiteral("0;1-1"), QStringLiteral("S00-1")}) {
        try {
            staffdesk::existingSchoolOfLabel(label);
            ADD_FAILURE() << label.toStdString() << " was taken for a school";
        } catch (const api::AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Образовательное учреждение "))) << e.message().toStdString();
        }
    }
}

}  // namespace
