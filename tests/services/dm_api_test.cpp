/*
 * Tests the Tapi_dm routines against the test cluster, connected as school_001; each test installs
 * the connection as the api connection and TearDown removes it. scalar() asks the server directly
 * for the values the routines are expected to match. The date tests follow either the server's
 * date or a day pinned with setToday. Tests that change shared tables (admin.acl_sch_func,
 * admin.message_log, public.org_name) go through superuserExec and remove or undo their changes
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>

#include "app_error.h"
#include "db/db_error.h"
#include "dm_api.h"
#include "db/query.h"
#include "session.h"
#include "test_cluster.h"
#include "today.h"

namespace {

class TapiDmTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = testsupport::connectAs(QStringLiteral("school_001"));
        api::setConnection(conn.get());
    }
    void TearDown() override { api::setConnection(nullptr); }

    // Returns the first column of the first row, on the same connection the routines use.
    QVariant scalar(const QString& sql) {
        db::Query q(conn.get());
        q.addSql(sql);
        q.open();
        return q.field(0).value();
    }

    std::unique_ptr<db::Connection> conn;
};

TEST_F(TapiDmTest, MonthLengthIsTheLastDayAsTwoDigits) {
    struct Case { int month, year; const char* days; };
    // February 2024 is a leap month (29 days) and February 2023 is not (28).
    for (const Case& c : {Case{2, 2024, "29"}, Case{2, 2023, "28"}, Case{1, 2023, "31"}, Case{4, 2024, "30"}}) {
        EXPECT_EQ(api::Tapi_dm::get_month_length(c.month, c.year), QString::fromLatin1(c.days))
            << c.month << "." << c.year;
    }
}

TEST_F(TapiDmTest, ServerDatesComeFromTheServer) {
    const QDate today = api::Tapi_dm::get_curr_date();
    EXPECT_EQ(today, scalar(QStringLiteral("select current_date")).toDate());
    EXPECT_EQ(api::Tapi_dm::get_yesterday_date(), today.addDays(-1));
    EXPECT_EQ(api::Tapi_dm::get_current_year(), today.year());
    EXPECT_EQ(api::Tapi_dm::get_current_month(), today.month());
    // The result is the last day of the given date's month: 2024-02-10 gives 2024-02-29.
    EXPECT_EQ(api::Tapi_dm::get_last_date(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(api::Tapi_dm::build_date_from_src(2023, 2), QDate(2023, 2, 28));
    QDateEdit start, end;
    // get_range_date spans from the first of the current month to today.
    api::Tapi_dm::get_range_date(&start, &end);
    EXPECT_EQ(start.date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(end.date(), today);
}

// Every date routine follows the one working day, here pinned by the test (no date of the
// clock is read): on the first of a month the period's "from" date goes back a day.
TEST_F(TapiDmTest, APinnedDayIsTheDayOfEveryDateRoutine) {
    api::setToday(QDate(2025, 3, 1));
    EXPECT_EQ(api::Tapi_dm::get_curr_date(), QDate(2025, 3, 1));
    EXPECT_EQ(api::Tapi_dm::get_yesterday_date(), QDate(2025, 2, 28));
    // From 2025-03-01, 28 February days and 2 January days give 2025-01-30.
    EXPECT_EQ(api::Tapi_dm::get_current_date_minus_30_days(), QDate(2025, 1, 30));
    EXPECT_EQ(api::Tapi_dm::get_current_year(), 2025);
    EXPECT_EQ(api::Tapi_dm::get_current_month(), 3);
    QDateEdit start, end;
    api::Tapi_dm::get_range_date_v2(&start, &end);
    // On the first of a month the range starts the day before (2025-02-28). On the 17th it starts
    // on the first of the month.
    EXPECT_EQ(start.date(), QDate(2025, 2, 28));
    EXPECT_EQ(end.date(), QDate(2025, 3, 1));
    api::setToday(QDate(2025, 3, 17));
    api::Tapi_dm::get_range_date_v2(&start, &end);
    EXPECT_EQ(start.date(), QDate(2025, 3, 1));

    // unpinned, the day is the server's again, not the day pinned last
    api::setToday({});
    EXPECT_NE(api::Tapi_dm::get_curr_date(), QDate(2025, 3, 17));
    EXPECT_TRUE(api::Tapi_dm::get_curr_date().isValid());
}

TEST_F(TapiDmTest, FullNameOfAMissingAccountIsASentence) {
    EXPECT_EQ(api::Tapi_dm::get_fullname_by_id(999999999),
              QStringLiteral("Учащийся с номером счета 999999999 не найден"));
    // min(account_id) picks an account that exists, so its name must not be the not-found
    // sentence.
    const QVariant id = scalar(QStringLiteral("select min(account_id) from human"));
    ASSERT_FALSE(id.isNull());
    EXPECT_FALSE(api::Tapi_dm::get_fullname_by_id(id.toInt()).contains(QStringLiteral("не найден")));
}

// The school's schema is spliced into the statement: only a plain lower-case name reaches the
// server. Anything else is refused with the client's own message before a statement is sent
// (the first would have read the login's name in place of the building's).
TEST_F(TapiDmTest, SchoolCorpusNameSplicesOnlyAPlainSchemaName) {
    EXPECT_EQ(api::Tapi_dm::get_school_corpus_name(QStringLiteral("school_001"), QStringLiteral("001-1")),
              QStringLiteral("МБОУ СОШ № 1, основное здание"));
    EXPECT_EQ(api::Tapi_dm::get_school_corpus_name(QStringLiteral("school_001"), QStringLiteral("нет такого")),
              QStringLiteral("Название организации не определено"));
    // The first value would turn the statement into a union that reads current_user. The others
    // cover an upper-case letter, a semicolon, quotes and a leading digit. Each must raise
    // AppError with the client's prefix.
    for (const char* schema : {"school_001.ref_corpus o where false union select current_user as name from school_001",
                               "School_001", "school_001;", "\"school_001\"", "1school"}) {
        SCOPED_TRACE(schema);
        try {
            api::Tapi_dm::get_school_corpus_name(QString::fromUtf8(schema), QStringLiteral("001-1"));
            ADD_FAILURE() << "the schema was accepted";
        } catch (const api::AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Недопустимое имя схемы"))) << e.message().toStdString();
        }
    }
}

TEST_F(TapiDmTest, InvalidAttributeZeroIsStoredAsNull) {
    // toInt() of a null result is 0, so ASSERT_GT also stops the test when no account exists.
    const int id = scalar(QStringLiteral("select min(h.account_id) from human h join human_available a using (account_id)")).toInt();
    ASSERT_GT(id, 0);
    // The old value is kept so that it can be put back. A null old value needs no restore, because
    // setting 0 has already left null.
    const QVariant before = scalar(QStringLiteral("select is_invalid from public.human where account_id = %1").arg(id));
    api::Tapi_dm::set_is_invalid_attr(1, id);
    EXPECT_EQ(scalar(QStringLiteral("select is_invalid from public.human where account_id = %1").arg(id)).toInt(), 1);
    api::Tapi_dm::set_is_invalid_attr(0, id);
    EXPECT_TRUE(scalar(QStringLiteral("select is_invalid from public.human where account_id = %1").arg(id)).isNull());
    if (!before.isNull()) api::Tapi_dm::set_is_invalid_attr(before.toInt(), id);
}

TEST_F(TapiDmTest, FeatureSwitchIsOnOnlyForStatusOne) {
    // Deleting first clears rows left by an interrupted run, so the insert adds exactly these two.
    testsupport::superuserExec(QStringLiteral(
        "delete from admin.acl_sch_func where func_name in ('test_on', 'test_off');"
        "insert into admin.acl_sch_func (func_name, func_descr, status) values ('test_on', 'проверка', 1), ('test_off', 'проверка', 0);"));
    EXPECT_TRUE(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("test_on")));
    EXPECT_FALSE(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("test_off")));
    // A function with no row counts as off.
    EXPECT_FALSE(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("test_missing")));
    testsupport::superuserExec(QStringLiteral("delete from admin.acl_sch_func where func_name in ('test_on', 'test_off');"));
}

TEST_F(TapiDmTest, LoggedRoutinesWriteTheFailureAndRaiseAPlainError) {
    // Old rows are cleared so that exactly one row proves a single write. Month 13 is the failure
    // that gets logged.
    testsupport::superuserExec(QStringLiteral("delete from admin.message_log where module_name = 'dm_api';"));
    EXPECT_THROW(api::Tapi_dm::build_date_from_src(2024, 13), api::AppError);
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    db::Query log(admin.get());
    log.addSql("select schema, message from admin.message_log where module_name = 'dm_api'");
    log.open();
    ASSERT_EQ(log.recordCount(), 1);
    // The log records the school schema the failing call ran under, read back through a separate
    // admin connection.
    EXPECT_EQ(log.field("schema").asString(), QStringLiteral("school_001"));
    EXPECT_FALSE(log.field("message").asString().isEmpty());
}

// The server refuses the statement (its view is gone for the moment) while the connection
// works: the error comes through as it is and nothing is written to the log. Without a
// connection the error comes through the same way.
TEST_F(TapiDmTest, UnloggedRoutinesPassTheDatabaseErrorThrough) {
    testsupport::superuserExec(QStringLiteral("delete from admin.message_log where module_name = 'dm_api';"));
    // The rename is undone in the destructor, so the view is back when the block ends, even after
    // a failed expectation.
    struct HiddenView {
        HiddenView() { testsupport::superuserExec(QStringLiteral("alter view public.org_name rename to org_name_hidden")); }
        ~HiddenView() { testsupport::superuserExec(QStringLiteral("alter view public.org_name_hidden rename to org_name")); }
    };
    {
        HiddenView hidden;
        EXPECT_THROW(api::Tapi_dm::get_dorv_org_name(), db::DbError);
    }
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    db::Query log(admin.get());
    log.addSql("select count(*) from admin.message_log where module_name = 'dm_api'");
    log.open();
    EXPECT_EQ(log.field(0).asInteger(), 0) << "an unlogged routine writes nothing to the log";

    // With no connection installed, the routine raises DbError rather than AppError.
    api::setConnection(nullptr);
    EXPECT_THROW(api::Tapi_dm::get_dorv_org_name(), db::DbError);
}

TEST_F(TapiDmTest, FileVersionIsReadFromTheStampedFile) {
    QTemporaryDir dir;
    const QString stamped = dir.filePath(QStringLiteral("prog"));
    QFile f(stamped);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The version follows the marker and ends at the NUL byte; the bytes before and after are
    // ignored.
    f.write(QByteArray("\x7f" "ELF....") + "DORV-FILE-" + "VERSION:2.0.0.327" + QByteArray(1, '\0') + "tail");
    f.close();
    EXPECT_EQ(api::Tapi_dm::GetFileVersion(stamped), QStringLiteral("2.0.0.327"));
    // An empty path and a missing file both read as an empty version.
    EXPECT_EQ(api::Tapi_dm::GetFileVersion(QString()), QString());
    EXPECT_EQ(api::Tapi_dm::GetFileVersion(dir.filePath(QStringLiteral("missing"))), QString());
    // The built main program carries the same stamp that programVersion() reports.
    EXPECT_EQ(api::Tapi_dm::GetFileVersion(QStringLiteral(DORV_PROGRAM_DIR "/dorv_main")), api::programVersion());
}

}  // namespace
