/*
 * Runs the editing cycle of db::Query with cached updates: edit, insert, append, post, cancel and
 * remove, and the beforePost, beforeDelete and beforeInsert hooks called inside them. The fixture
 * opens a three-row result ordered by name and installs a beforePost hook that logs each post as
 * kind:name=note and can be made to throw once. A throwing hook leaves the record, its state and
 * its values as they were. A set without cached updates refuses edits, or, when open, hands insert
 * and delete to their hooks.
 */
#include <gtest/gtest.h>

#include "app_error.h"
#include "db/db_error.h"
#include "db/query.h"
#include "test_cluster.h"

namespace {

class QueryEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = testsupport::connectAs(QStringLiteral("school_001"));
        q = std::make_unique<db::Query>(conn.get());
        q->setCachedUpdates(true);
        q->addSql("select * from (values ('a', 'один'), ('b', 'два'), ('c', 'три')) v(name, note) order by 1");
        q->open();
        // The hook logs every post and, when failNextPost is set, clears the flag before throwing,
        // so exactly one post fails and the next attempt goes through.
        q->beforePost = [this](db::Query& d) {
            posted << QStringLiteral("%1:%2=%3")
                          .arg(d.state() == db::Query::State::Insert ? "insert" : "update",
                               d.field("name").asString(), d.field("note").asString());
            if (failNextPost) {
                failNextPost = false;
                throw api::AppError(QStringLiteral("Сервер отказал"));
            }
        };
    }

    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Query> q;
    QStringList posted;
    bool failNextPost = false;
};

TEST_F(QueryEditingTest, PostSendsOnceAndKeepsWhatWasTyped) {
    q->moveTo(1);
    q->edit();
    q->field("note").setValue(QStringLiteral("два!"));
    q->post();
    EXPECT_EQ(posted, QStringList{"update:b=два!"});
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    EXPECT_EQ(q->field("note").asString(), QStringLiteral("два!"));
    q->post();  // nothing to post any more
    EXPECT_EQ(posted.size(), 1);
}

// The hook sees the record as read (then as last posted) beside what was typed: the key a
// statement updates it by.
TEST_F(QueryEditingTest, TheHookSeesTheValuesBeforeTheEdit) {
    QStringList seen;
    q->beforePost = [&seen](db::Query& d) {
        seen << d.oldValue("name").toString() + QStringLiteral("->") + d.field("name").asString();
    };
    q->moveTo(1);
    for (const char* typed : {"b2", "b3"}) {
        q->edit();
        q->field("name").setValue(QString::fromLatin1(typed));
        q->post();
    }
    q->append();
    q->field("name").setValue(QStringLiteral("d"));
    q->post();
    // After each post the old value becomes what was last posted, so the second edit sees b2 as
    // its old name; an appended record has no old value, hence the empty text before ->d.
    EXPECT_EQ(seen, (QStringList{"b->b2", "b2->b3", "->d"}));
}

TEST_F(QueryEditingTest, FailedPostLeavesTheRecordInEditStateWithItsValues) {
    q->moveTo(0);
    q->edit();
    q->field("note").setValue(QStringLiteral("новое"));
    failNextPost = true;
    // The throwing hook must leave the state Edit and the typed note so that a second post can
    // retry; posted ends with both attempts logged.
    EXPECT_THROW(q->post(), api::AppError);
    EXPECT_EQ(q->state(), db::Query::State::Edit);
    EXPECT_EQ(q->field("note").asString(), QStringLiteral("новое"));
    q->post();
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(QueryEditingTest, CancelRestoresAndSendsNothing) {
    q->moveTo(2);
    q->edit();
    q->field("note").setValue(QStringLiteral("xxx"));
    q->cancel();
    EXPECT_EQ(q->field("note").asString(), QStringLiteral("три"));
    q->append();
    q->field("name").setValue("d");
    q->cancel();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(QueryEditingTest, InsertedRecordIsPostedAsInsertAndStays) {
    q->moveTo(1);
    // insert puts the new record at the current position, so it becomes record 1 and the former
    // 'b' moves to record 2.
    q->insert();
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->recNo(), 1);
    q->field("name").setValue("ab");
    q->field("note").setValue(QStringLiteral("между"));
    q->next();  // leaving the record posts it
    EXPECT_EQ(posted, QStringList{"insert:ab=между"});
    QStringList names;
    for (q->first(); !q->eof(); q->next()) names << q->field("name").asString();
    EXPECT_EQ(names, (QStringList{"a", "ab", "b", "c"}));
}

TEST_F(QueryEditingTest, DeleteRunsItsHookFirstAndAFailingHookKeepsTheRecord) {
    int deletes = 0;
    q->beforeDelete = [&](db::Query& d) {
        ++deletes;
        if (d.field("name").asString() == QLatin1String("b")) throw api::AppError(QStringLiteral("Нельзя"));
    };
    q->moveTo(1);
    // The hook runs before the record is taken away, so its throw for 'b' leaves all three records
    // in place.
    EXPECT_THROW(q->remove(), api::AppError);
    EXPECT_EQ(q->recordCount(), 3);
    q->moveTo(0);
    q->remove();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->field("name").asString(), QStringLiteral("b"));
    EXPECT_EQ(deletes, 2);
}

TEST_F(QueryEditingTest, EditsNeedCachedUpdates) {
    db::Query ro(conn.get());
    ro.addSql("select 1 as x");
    ro.open();
    EXPECT_THROW(ro.edit(), db::DbError);
    EXPECT_THROW(ro.insert(), db::DbError);
    EXPECT_THROW(ro.remove(), db::DbError);
}

// A navigator's "+" and "−" on a read-only list run the page's own action (its hook) instead
// of refusing the read-only set, and leave the records as they are.
TEST_F(QueryEditingTest, OnAReadOnlySetTheHooksAreTheNavigatorsAction) {
    db::Query ro(conn.get());
    ro.addSql("select * from (values (1), (2)) v(x)");
    QStringList actions;
    ro.beforeInsert = [&](db::Query&) { actions << QStringLiteral("insert"); };
    ro.beforeDelete = [&](db::Query& d) { actions << QStringLiteral("delete ") + d.field("x").asString(); };
    EXPECT_THROW(ro.insert(), db::DbError);
    EXPECT_TRUE(actions.isEmpty()) << "a closed set runs nothing";
    ro.open();
    ro.insert();
    ro.append();
    ro.moveTo(1);
    ro.remove();
    // On the open read-only set both insert and append run beforeInsert, and remove runs
    // beforeDelete on the current record x = 2, yet no record is added or removed and the state
    // stays Browse.
    EXPECT_EQ(actions, (QStringList{"insert", "insert", "delete 2"}));
    EXPECT_EQ(ro.recordCount(), 2);
    EXPECT_EQ(ro.state(), db::Query::State::Browse);
}

TEST_F(QueryEditingTest, FilterAppliesToEditedValues) {
    q->moveTo(0);
    q->edit();
    q->field("note").setValue(QStringLiteral("тридцать"));
    q->post();
    q->setPrefixFilter("note", QStringLiteral("тр"));
    // The filter sees the posted note, so 'тридцать' on record a joins 'три' on record c to give
    // two matches.
    EXPECT_EQ(q->recordCount(), 2);
}

}  // namespace
