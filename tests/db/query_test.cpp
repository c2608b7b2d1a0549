/*
 * Runs db::Query against a test server as login school_001. It covers typed parameters, navigation
 * with bof and eof, and errors that carry a SQLSTATE with a Russian message and the server's
 * detail. It also covers client-side prefix filtering, a lost session, exec with affected rows,
 * and statement rollback inside a transaction. Each test gets a fresh connection from the fixture,
 * and tests that need another session open their own.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/query.h"
#include "test_cluster.h"

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override { conn = testsupport::connectAs(QStringLiteral("school_001")); }
    std::unique_ptr<db::Connection> conn;
};

TEST_F(QueryTest, ParametersTravelWithTheirTypes) {
    db::Query q(conn.get());
    // Each parameter goes through arithmetic or a function so the result shows the type the server
    // received; pg_typeof reports integer for setInteger and numeric for setFloat.
    q.addSql("select :t as t, :i + 1 as i, :f * 2 as f, :d + 1 as d, :dt as dt, :n::text as n,");
    q.addSql("  pg_typeof(:i) as ti, pg_typeof(:f) as tf");
    q.param("t").setText(QStringLiteral("Ёлкин Пётр"));
    q.param("i").setInteger(41);
    q.param("f").setFloat(1.25);
    q.param("d").setDate(QDate(2024, 2, 28));
    q.param("dt").setDateTime(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 30)));
    q.param("n").setNull();
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("t").asString(), QStringLiteral("Ёлкин Пётр"));
    EXPECT_EQ(q.field("i").asInteger(), 42);
    EXPECT_DOUBLE_EQ(q.field("f").asFloat(), 2.5);
    // 2024 is a leap year, so 28 February plus one day gives 29 February.
    EXPECT_EQ(q.field("d").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.field("dt").asDateTime(), QDateTime(QDate(2024, 3, 1), QTime(13, 45, 30)));
    // A null field reads as an empty string rather than failing.
    EXPECT_TRUE(q.field("n").isNull());
    EXPECT_EQ(q.field("n").asString(), QString());
    EXPECT_EQ(q.field("ti").asString(), QStringLiteral("integer"));
    EXPECT_EQ(q.field("tf").asString(), QStringLiteral("numeric"));
}

TEST_F(QueryTest, TextDateInShortFormatIsReadAsADate) {
    db::Query q(conn.get());
    // The same :d appears twice and is bound once; the cast accepts the text '29.02.2024' in
    // day.month.year order.
    q.addSql("select cast(:d as date) as d, to_char(cast(:d as date), 'dd.mm.yyyy') as s");
    q.param("d").setText(QStringLiteral("29.02.2024"));
    q.open();
    EXPECT_EQ(q.field("d").asDate(), QDate(2024, 2, 29));
    // asString of a date field gives dd.MM.yyyy, matching the server's own to_char.
    EXPECT_EQ(q.field("d").asString(), QStringLiteral("29.02.2024"));
    EXPECT_EQ(q.field("s").asString(), QStringLiteral("29.02.2024"));
}

TEST_F(QueryTest, NavigationWalksEveryRecordOnce) {
    db::Query q(conn.get());
    q.addSql("select g as n from generate_series(1, 5) g order by g");
    q.open();
    EXPECT_EQ(q.recordCount(), 5);
    QList<qint64> seen;
    for (q.first(); !q.eof(); q.next()) seen << q.field("n").asInteger();
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3, 4, 5}));
    q.last();
    EXPECT_EQ(q.field("N").asInteger(), 5) << "field names are case-insensitive";
    q.prior();
    EXPECT_EQ(q.field("n").asInteger(), 4);
    q.first();
    // prior on the first record sets bof but keeps the record, so the field still reads 1.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field("n").asInteger(), 1);
}

TEST_F(QueryTest, EmptyResultIsBothBofAndEof) {
    db::Query q(conn.get());
    q.addSql("select 1 as x where false");
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    // With no records a field still resolves by name and reads as null, and as 0 when asked for an
    // integer.
    EXPECT_TRUE(q.field("x").isNull());
    EXPECT_EQ(q.field("x").asInteger(), 0);
}

TEST_F(QueryTest, MissingFieldOrParameterIsAnError) {
    db::Query q(conn.get());
    q.addSql("select 1 as x where 1 = :a");
    // Unknown names throw DbError rather than yielding an empty value, both for parameters before
    // open and for fields after it.
    EXPECT_THROW(q.param("b"), db::DbError);
    q.param("a").setInteger(1);
    q.open();
    EXPECT_THROW(q.field("y"), db::DbError);
}

TEST_F(QueryTest, ServerErrorsCarryMessageAndSqlstate) {
    struct Case { const char* sql; const char* state; };
    // Cases: an undefined table, division by zero, an impossible date of 31 February, and a table
    // the role may not read; after each failure the query must be closed.
    for (const Case& c : {Case{"select * from no_such_table", "42P01"},
                          Case{"select 1/0", "22012"},
                          Case{"select cast('31.02.2024' as date)", "22008"},
                          Case{"select * from pg_authid", "42501"}}) {
        db::Query q(conn.get());
        q.addSql(QString::fromUtf8(c.sql));
        try {
            q.open();
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlstate(), QString::fromLatin1(c.state)) << c.sql << ": " << e.what();
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_FALSE(q.isOpen());
    }
}

// Each login's session ends a lock wait and a long statement by itself; the user reads
// why in Russian and the server's words stay in the detail.
TEST_F(QueryTest, LockWaitAndStatementTimeoutEndWithARussianMessage) {
    // the role's own settings: nobody waits for ever
    db::Query settings(conn.get());
    settings.addSql("select current_setting('lock_timeout') as l, current_setting('statement_timeout') as s");
    settings.open();
    EXPECT_EQ(settings.field("l").asString(), QStringLiteral("5s"));
    EXPECT_EQ(settings.field("s").asString(), QStringLiteral("2min"));

    // A second session opens a transaction and updates the show_balance row without committing,
    // holding its row lock until the rollback at the end of the test.
    auto holder = testsupport::connectAs(QStringLiteral("school_001"));
    holder->execute(QStringLiteral("begin"));
    holder->execute(QStringLiteral("update school_001.ref_property set property_value = property_value "
                                   "where name = 'show_balance'"));
    struct Case { const char* what; const char* setting; const char* sql; const char* state; const char* start; };
    const Case cases[] = {
        {"lock wait", "set lock_timeout = '200ms'",
         "update school_001.ref_property set property_value = property_value where name = 'show_balance'",
         "55P03", "Данные сейчас изменяет другой пользователь"},
        {"long statement", "set statement_timeout = '200ms'", "select pg_sleep(2)", "57014",
         "Запрос выполнялся дольше допустимого времени"},
    };
    // Each case cuts one timeout to 200ms on the tested session so the lock wait or pg_sleep(2) is
    // ended early; both settings are reset afterwards so the next case runs with the role's
    // values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn->execute(QString::fromUtf8(c.setting));
        db::Query q(conn.get());
        q.addSql(QString::fromUtf8(c.sql));
        try {
            q.exec();
            ADD_FAILURE() << "the statement was not ended";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlstate(), QString::fromLatin1(c.state));
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.start))) << e.message().toStdString();
            EXPECT_TRUE(e.detail().contains(QLatin1String("canceling statement"))) << e.detail().toStdString();
        }
        conn->execute(QStringLiteral("reset lock_timeout; reset statement_timeout"));
    }
    holder->execute(QStringLiteral("rollback"));
}

TEST_F(QueryTest, RussianMessagesRaisedByTheServerArriveIntact) {
    db::Query q(conn.get());
    q.addSql("do $$ begin raise exception 'Документ уже проведен' using detail = 'doc 12'; end $$");
    try {
        q.exec();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Документ уже проведен"));
        EXPECT_EQ(e.detail(), QStringLiteral("doc 12"));
        // fullText joins the message and the detail with a newline.
        EXPECT_EQ(e.fullText(), QStringLiteral("Документ уже проведен\ndoc 12"));
    }
}

TEST_F(QueryTest, ClientFilterKeepsRecordsByPrefixOfTheColumn) {
    db::Query q(conn.get());
    q.addSql("select * from (values (1, 'Иванов'), (2, 'иваненко'), (3, 'Петров'), (4, null)) v(id, name)");
    q.open();
    // The prefix matches names whatever their letter case, so rows 1 and 2 are kept while row 3
    // and the null name of row 4 are dropped.
    q.setPrefixFilter("name", QStringLiteral("ива"));
    EXPECT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.field("id").asInteger(), 1);
    q.next();
    EXPECT_EQ(q.field("id").asInteger(), 2);
    q.setFiltered(false);
    EXPECT_EQ(q.recordCount(), 4);
    q.setPrefixFilter("name", QString());
    EXPECT_EQ(q.recordCount(), 4) << "an empty filter keeps every record";
}

TEST_F(QueryTest, LostConnectionIsReportedAsSuch) {
    db::Query pid(conn.get());
    pid.addSql("select pg_backend_pid() as pid");
    pid.open();
    // The session is ended from a superuser connection using the backend pid read on it, so the
    // next statement meets a dead connection.
    testsupport::superuserExec(QStringLiteral("select pg_terminate_backend(%1);").arg(pid.field("pid").asInteger()));
    db::Query q(conn.get());
    q.addSql("select 1");
    try {
        q.open();
        FAIL() << "a statement on a terminated session succeeded";
    } catch (const db::DbError& e) {
        // Either a connection failure or the server's SQLSTATE 57P01 is accepted as the report.
        EXPECT_TRUE(e.isConnectionFailure() || e.sqlstate() == QLatin1String("57P01")) << e.what();
    }
    EXPECT_FALSE(q.isOpen());
}

TEST_F(QueryTest, ExecReportsAffectedRowsAndKeepsNoResult) {
    db::Query q(conn.get());
    // exec runs text that holds several statements; the temporary table exists in this session
    // only.
    q.addSql("create temporary table t(x int); insert into t select generate_series(1, 3)");
    q.exec();
    // clearSql empties the text so the update replaces the create and insert instead of being
    // appended to them.
    q.clearSql();
    q.addSql("update t set x = x + 1 where x >= :m");
    q.param("m").setInteger(2);
    q.exec();
    // Of x = 1, 2, 3 only 2 and 3 meet x >= 2, so two rows are updated.
    EXPECT_EQ(q.rowsAffected(), 2);
    EXPECT_FALSE(q.isOpen());
}

}  // namespace

namespace {

// A session run inside one transaction (the window tests): with statement rollback a
// refused statement undoes only itself and the work before it stays; without it the
// transaction is lost, as PostgreSQL does.
TEST_F(QueryTest, StatementRollbackKeepsTheTransactionAfterARefusal) {
    for (bool rollback : {true, false}) {
        SCOPED_TRACE(rollback);
        auto session = testsupport::connectAs(QStringLiteral("school_001"));
        session->setStatementRollback(rollback);
        session->execute(QStringLiteral("begin"));
        session->execute(QStringLiteral("create temporary table t (n integer primary key)"));
        db::Query insert(session.get());
        insert.addSql("insert into t values (:n)");
        insert.param("n").setInteger(1);
        insert.exec();
        EXPECT_THROW(insert.exec(), db::DbError);  // the same key again
        db::Query count(session.get());
        count.addSql("select count(*) from t where n > :min");
        count.param("min").setInteger(0);
        // With rollback only the failed insert is undone, so one row has n > 0; without it the
        // server refuses every statement until the rollback.
        if (rollback) {
            count.open();
            EXPECT_EQ(count.field(0).asInteger(), 1);
        } else {
            EXPECT_THROW(count.open(), db::DbError);  // current transaction is aborted
        }
        // Rolling back ends the transaction in both cases, and the temporary table goes with it.
        session->execute(QStringLiteral("rollback"));
    }
}

}  // namespace
