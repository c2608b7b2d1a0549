// The shared look-up lists against the demo cluster: the rows each one returns to its
// login, what its parameters select, and the layout the agent statistics give their grid.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "db/connection.h"
#include "dm_api.h"
#include "lookups/dm_api_lookups.h"
#include "widgets/fixed_decimals_delegate.h"
#include "db/query.h"
#include "session.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

using api::Tapi_dm_lookups;

// Signs in as the login; everything runs in one transaction that is rolled back.
class LookupsTest : public ::testing::Test {
protected:
    // Opens a new connection for the login, starts a transaction on it and registers it through
    // api::setConnection; each later signIn replaces connection_.
    void signIn(const QString& login) {
        connection_ = testsupport::connectAs(login);
        connection_->execute(QStringLiteral("begin"));
        api::setConnection(connection_.get());
    }
    ~LookupsTest() override {
        // The check is there because a test can reset connection_ itself, as the report-group loop
        // does; in that case there is nothing left to roll back here.
        if (connection_) connection_->execute(QStringLiteral("rollback"));
        api::setConnection(nullptr);
    }
    QStringList column(db::Query& q, const QString& name) {
        QStringList values;
        // The loop leaves the query at eof, so a caller that reads fields afterwards must call
        // first() again.
        for (q.first(); !q.eof(); q.next()) values << q.field(name).asString();
        return values;
    }
    int scalar(const QString& sql) {
        db::Query q(connection_.get());
        q.addSql(sql);
        q.open();
        // Reads the first field of the first row; it is used only for count(*) statements.
        return int(q.field(0).asInteger());
    }
    std::unique_ptr<db::Connection> connection_;
};

TEST_F(LookupsTest, PupilNameFilterOfBlanksListsEveryoneOtherwiseComparesAsTyped) {
    signIn(QStringLiteral("school_001"));
    const int everyone = scalar(QStringLiteral("select count(*) from human_available"));
    // all marks the cases where only the row count is compared with everyone, because the full
    // name list is not spelled out.
    struct Case { QString filter; QStringList expected; bool all; };
    const QList<Case> cases = {
        {QStringLiteral("   "), {}, true},
        {QString(), {}, true},
        {QStringLiteral("ершов"), {QStringLiteral("Ершов")}, false},   // case-insensitive, exact
        {QStringLiteral("Ерш"), {}, false},                             // no wildcard of our own
        {QStringLiteral("ЕРШ%"), {QStringLiteral("Ершов")}, false},     // the caller's wildcard
    };
    for (const Case& c : cases) {
        // A fresh query for each case keeps one filter's rows from carrying into the next.
        db::Query q;
        Tapi_dm_lookups::Get_people_list_per_school(q, c.filter);
        if (c.all) EXPECT_EQ(q.recordCount(), everyone) << c.filter.toStdString();
        else EXPECT_EQ(column(q, QStringLiteral("last_name")), c.expected) << c.filter.toStdString();
    }
}

TEST_F(LookupsTest, PupilListsWithAttrAndAccountingApplyTheirConditions) {
    signIn(QStringLiteral("school_001"));
    db::Query withAttr;
    Tapi_dm_lookups::Get_people_list_per_school_w_attr(withAttr, QStringLiteral("юдин"));
    EXPECT_FALSE(column(withAttr, QStringLiteral("account_id")).contains(QStringLiteral("100000008")))
        << "a locked account is not listed";
    Tapi_dm_lookups::Get_people_list_per_school_w_attr(withAttr, QStringLiteral("ершов"));
    EXPECT_TRUE(column(withAttr, QStringLiteral("account_id")).contains(QStringLiteral("100000001")));
    // The attr field must sit at index 5, the sixth column.
    EXPECT_EQ(withAttr.fieldIndex(QStringLiteral("attr")), 5);

    // Эйсмонт left her class on 15.01.2024: out of every class from that day on.
    db::Query outOfClass;
    // On 14.01 nobody matches and from 15.01 one row does; the list changes on the day she left.
    Tapi_dm_lookups::Get_people_list_per_school_w_accounting(outOfClass, QStringLiteral("эйсмонт"), QDate(2024, 1, 14));
    EXPECT_EQ(outOfClass.recordCount(), 0);
    Tapi_dm_lookups::Get_people_list_per_school_w_accounting(outOfClass, QStringLiteral("эйсмонт"), QDate(2024, 1, 15));
    EXPECT_EQ(outOfClass.recordCount(), 1);

    db::Query special;
    // With the parameter 0 on the leaving day, the single row has ch 0.
    Tapi_dm_lookups::Get_people_list_per_school_w_accounting_special(special, QStringLiteral("эйсмонт"), 0, QDate(2024, 1, 15));
    ASSERT_EQ(special.recordCount(), 1);
    EXPECT_EQ(special.field(QStringLiteral("ch")).asInteger(), 0);
}

TEST_F(LookupsTest, ParallelsAndClassesOfABuildingOnATextDate) {
    signIn(QStringLiteral("school_001"));
    db::Query q;
    // The date goes in as text, and the type check below confirms it is bound as a Text parameter.
    Tapi_dm_lookups::get_list_parallel(q, 1, QStringLiteral("02.09.2024"));
    const QStringList parallels = column(q, QStringLiteral("paralel"));
    EXPECT_TRUE(parallels.contains(QStringLiteral("1")));
    EXPECT_FALSE(parallels.contains(QStringLiteral("32"))) << "the kindergarten group is in building 2";
    EXPECT_EQ(q.param(QStringLiteral("on_date")).type(), db::ParamType::Text);

    // The all-buildings list includes group 32, which the building-1 list above excludes.
    Tapi_dm_lookups::get_list_all_parallel(q, QStringLiteral("02.09.2024"));
    EXPECT_TRUE(column(q, QStringLiteral("paralel")).contains(QStringLiteral("32")));

    Tapi_dm_lookups::get_list_class_name(q, 1, QStringLiteral("1"), QStringLiteral("02.09.2024"));
    EXPECT_TRUE(column(q, QStringLiteral("name")).contains(QStringLiteral("1А")));
    // Before the roll began nothing is present.
    Tapi_dm_lookups::get_list_class_name(q, 1, QStringLiteral("1"), QStringLiteral("31.08.2023"));
    EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(LookupsTest, TeachersStartWithNotSetOnlyWhenThereAreTeachers) {
    signIn(QStringLiteral("school_001"));
    db::Query q;
    // There must be more than one row: the first is the 'Не задан' entry with id 0, placed before
    // any real teacher.
    Tapi_dm_lookups::get_teachers(q);
    ASSERT_GT(q.recordCount(), 1);
    q.first();
    EXPECT_EQ(q.field(QStringLiteral("id")).asInteger(), 0);
    EXPECT_EQ(q.field(QStringLiteral("name")).asString(), QStringLiteral("Не задан"));

    // This rolls back by hand before signIn replaces connection_, since the destructor rolls back
    // only the latest connection.
    connection_->execute(QStringLiteral("rollback"));
    signIn(QStringLiteral("school_002"));
    // This is checked only when school_002 has no teachers; then the list must be empty, with no
    // 'Не задан' row either.
    if (scalar(QStringLiteral("select count(*) from ref_ae_teacher")) == 0) {
        Tapi_dm_lookups::get_teachers(q);
        EXPECT_EQ(q.recordCount(), 0);
    }
}

TEST_F(LookupsTest, MonthsFollowTheCurrentYearWrittenIntoTheEdit) {
    signIn(QStringLiteral("school_001"));
    QLineEdit year;
    year.setText(QStringLiteral("1999"));
    db::Query q;
    // The call overwrites the edit's text with the current year and binds that year as year_id, so
    // 1999 is replaced.
    Tapi_dm_lookups::get_list_months(&year, q);
    EXPECT_EQ(year.text(), QString::number(api::Tapi_dm::get_current_year()));
    EXPECT_EQ(q.param(QStringLiteral("year_id")).value().toInt(), year.text().toInt());
    // The list holds twelve months, starting at 1.
    ASSERT_EQ(q.recordCount(), 12);
    q.first();
    EXPECT_EQ(q.field(QStringLiteral("num_month")).asInteger(), 1);
}

// A report of group 77 in the organisation's table and another in school_001's own: each
// login lists the one of the table it reads.
TEST_F(LookupsTest, ReportGroupListsTheSchoolsOwnReportsToASchoolAndTheOrganisationsToTheStaff) {
    // This also runs before the inserts, so leftovers of group 77 from an earlier run cannot
    // change the results.
    const QString cleanUp = QStringLiteral("delete from dorv.sys_report where report_group = 77;"
                                           "delete from school_001.sys_report where report_group = 77");
    // The rows are written through the superuser, outside the login transactions, so every login
    // can see them; that is why cleanUp runs again at the end.
    testsupport::superuserExec(cleanUp + QStringLiteral(
        ";insert into dorv.sys_report (report_id, name, report_group, sql_text) values (99771, 'Отчёт комбината', 77, 'select 1');"
        "insert into school_001.sys_report (report_id, name, report_group, sql_text) values (99772, 'Отчёт школы', 77, 'select 1')"));
    struct Case { QString login; QStringList reports; };
    const QList<Case> cases = {
        {QStringLiteral("admin"), {QStringLiteral("99771")}},
        {QStringLiteral("dorv_technolog"), {QStringLiteral("99771")}},
        {QStringLiteral("dorv"), {QStringLiteral("99771")}},  // its own schema is the organisation's
        {QStringLiteral("school_001"), {QStringLiteral("99772")}},
    };
    for (const Case& c : cases) {
        // Each login gets its own connection and transaction; the rollback and reset at the end of
        // the loop leave nothing for the destructor.
        signIn(c.login);
        db::Query q;
        Tapi_dm_lookups::get_report_group(77, q);
        EXPECT_EQ(column(q, QStringLiteral("report_id")), c.reports) << c.login.toStdString();
        // The single listed report has is_csv 0.
        EXPECT_EQ(column(q, QStringLiteral("is_csv")), QStringList{QStringLiteral("0")}) << c.login.toStdString();
        connection_->execute(QStringLiteral("rollback"));
        connection_.reset();
    }
    testsupport::superuserExec(cleanUp);
}

TEST_F(LookupsTest, AgentStatisticsSumPostedPaymentsPerDayAndLayOutTheGrid) {
    signIn(QStringLiteral("dorv"));
    // Payments of a month no demo reaches, registered as the staff registers them: two days
    // of agent 3, one payment of agent 1.  (A cancelled payment leaves the count: see
    // tests/sql/ledger_test.sql.)
    connection_->execute(QStringLiteral(
        "select dorv.doc_reg_payment_new('2015-02-02', 3, 100000001, 't-1', '1500.00');"
        "select dorv.doc_reg_payment_new('2015-02-02', 3, 100000004, 't-2', '700,50');"
        "select dorv.doc_reg_payment_new('2015-02-03', 3, 100000005, 't-3', '1000');"
        "select dorv.doc_reg_payment_new('2015-02-03', 1, 100000005, 't-4', '300')"));
    db::Query q;
    api::DbGrid grid;
    // The grid is attached to the query before the call, so the call can lay out its columns.
    grid.setQuery(&q);
    // This covers agent 3 over February 2015: two days of payments, with agent 1's payment
    // excluded.
    Tapi_dm_lookups::get_stat_agent_pay(q, 3, QDate(2015, 2, 1), QDate(2015, 2, 28), &grid);
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    // 2015-02-03 comes first, with agent 3's 1000.
    EXPECT_EQ(q.field(QStringLiteral("entry_date")).asDate(), QDate(2015, 2, 3)) << "latest day first";
    q.next();
    // 2015-02-02 sums to 1500.00 + 700,50 = 2200.50, so the amount written with a comma counts as
    // a decimal.
    EXPECT_DOUBLE_EQ(q.field(QStringLiteral("ammount")).asFloat(), 2200.50);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Сумма"));
    testsupport::expectColumnWidth(grid, 0, 100);
    testsupport::expectColumnWidth(grid, 1, 130);
    auto* delegate = qobject_cast<api::FixedDecimalsDelegate*>(grid.itemDelegateForColumn(1));
    ASSERT_NE(delegate, nullptr);
    // Row 0 holds 1000, shown with two decimals and a comma.
    EXPECT_EQ(delegate->displayText(grid.model()->index(0, 1).data(), QLocale()), QStringLiteral("1000,00"));
}

TEST(FixedDecimalsDelegateTest, FormatsLikeHashHashZeroPointZeroZero) {
    const QList<QPair<QString, QString>> cases = {{"1234.5", "1234,50"}, {"0,1", "0,10"}, {"-3", "-3,00"},
                                                  {"", ""},             {"abc", "abc"}};
    // Numbers get two decimals and a comma whether they were written with a point or a comma;
    // input that does not parse, the empty string included, comes back unchanged.
    for (const auto& [in, out] : cases) EXPECT_EQ(api::FixedDecimalsDelegate::format(in, 2), out) << in.toStdString();
}

TEST_F(LookupsTest, PlainListsOpenAsTheirLogins) {
    signIn(QStringLiteral("dorv"));
    db::Query q;
    Tapi_dm_lookups::get_human_doc_type(q);
    ASSERT_GT(q.recordCount(), 0);
    // Every document type listed has an id above 1.
    for (q.first(); !q.eof(); q.next()) EXPECT_GT(q.field(QStringLiteral("doc_type_id")).asInteger(), 1);
    Tapi_dm_lookups::get_type_news(q);
    EXPECT_GT(q.recordCount(), 0);
    Tapi_dm_lookups::get_school_name_list(q);
    EXPECT_TRUE(column(q, QStringLiteral("x_edu_org")).contains(QStringLiteral("school_001")));
    // The 0 entry comes before any school.
    EXPECT_EQ(column(q, QStringLiteral("x_edu_org")).value(0), QStringLiteral("0")) << "every school first";
    Tapi_dm_lookups::get_ref_pay_terminal(q);
    EXPECT_TRUE(column(q, QStringLiteral("pay_terminal_id")).contains(QStringLiteral("3")));
    // This rolls back by hand before the next signIn replaces the connection.
    connection_->execute(QStringLiteral("rollback"));

    signIn(QStringLiteral("school_001"));
    Tapi_dm_lookups::get_ae_ref_pay_terminal(q);
    EXPECT_TRUE(column(q, QStringLiteral("pay_terminal_id")).contains(QStringLiteral("888")));
    Tapi_dm_lookups::get_list_corpus(q);
    // The first building listed is 1.
    EXPECT_EQ(column(q, QStringLiteral("corpus_id")).value(0), QStringLiteral("1"));
}

}  // namespace
