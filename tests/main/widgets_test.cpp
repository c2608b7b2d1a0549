// The data-aware grid and the navigator over a real result set.

#include <QToolButton>

#include "db/dataset_model.h"
#include "db/db_error.h"
#include "main_test_env.h"
#include "db/query.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace {

// Binds one grid and one navigator to a cached-updates query of five generated rows on a
// school_001 connection, with n from 1 to 5 and t built from the same number. It checks that the
// grid's current row and the query's record number move together. Leaving an edited row posts it;
// a beforePost that throws keeps the query in Edit, brings the grid back to the row and shows the
// error text. Columns are set up by field name, and the navigator's buttons insert, cancel, edit
// and post through the query.
class DataWidgetsTest : public MainProgramTest {
protected:
    // connection is declared before query, so it is built first and the query can take its raw
    // pointer.
    DataWidgetsTest() : connection(testsupport::connectAs(QStringLiteral("school_001"))), query(connection.get()) {
        query.setCachedUpdates(true);
        query.setSql(QStringLiteral("select g as n, 'строка ' || g as t from generate_series(1, 5) g"));
        query.open();
        grid.setQuery(&query);
        navigator.setQuery(&query);
    }
    std::unique_ptr<db::Connection> connection;
    db::Query query;
    api::DbGrid grid;
    api::DbNavigator navigator;
};

// Rows and recNo are both zero-based. moveTo(3) selects the fourth row, and selecting row 1 makes
// t read "строка 2" because generate_series starts at 1. Last moves to row 4 of five.
TEST_F(DataWidgetsTest, GridRowAndCurrentRecordMoveTogether) {
    EXPECT_EQ(grid.currentIndex().row(), 0);
    query.moveTo(3);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    EXPECT_EQ(query.recNo(), 1);
    EXPECT_EQ(query.field(QStringLiteral("t")).asString(), QStringLiteral("строка 2"));
    navigator.button(api::DbNavigator::Last)->click();
    EXPECT_EQ(grid.currentIndex().row(), 4);
}

TEST_F(DataWidgetsTest, LeavingAnEditedRowPostsItAndAFailedPostKeepsTheRow) {
    int posts = 0;
    bool refuse = false;
    // beforePost counts every attempt and throws only once refuse is set, so the two halves of the
    // test differ in that alone.
    query.beforePost = [&](db::Query&) {
        ++posts;
        if (refuse) throw db::DbError(QStringLiteral("Отказ сервера"));
    };
    // Writing a cell through the model puts the query into Edit; moving to row 2 then posts once.
    grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("правка"));
    EXPECT_EQ(query.state(), db::Query::State::Edit);
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(query.state(), db::Query::State::Browse);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("правка"));

    refuse = true;
    grid.model()->setData(grid.model()->index(2, 1), QStringLiteral("не пройдет"));
    // With refuse set, leaving row 2 for row 4 tries the post, which throws. The query stays in
    // Edit on record 2, the grid returns to row 2, and the DbError text becomes the last message.
    grid.setCurrentIndex(grid.model()->index(4, 1));
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(query.state(), db::Query::State::Edit) << "the row stays in edit state";
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 2) << "the grid goes back to the row";
    EXPECT_EQ(messages->lastText(), QStringLiteral("Отказ сервера"));
}

// The names resolve by select order: n is column 0 and t is column 1. An unknown name such as
// absent is ignored without throwing.
TEST_F(DataWidgetsTest, ColumnsAreSetUpByFieldName) {
    grid.setColumnTitle(QStringLiteral("t"), QStringLiteral("Текст"));
    grid.setColumnWidthByName(QStringLiteral("t"), 250);
    grid.setColumnHiddenByName(QStringLiteral("n"), true);
    grid.setColumnTitle(QStringLiteral("absent"), QStringLiteral("ничего"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Текст"));
    EXPECT_EQ(grid.columnWidth(1), 250);
    EXPECT_TRUE(grid.isColumnHidden(0));
}

// Post is disabled while browsing. setVisibleButtons hides every button outside the given set,
// such as nav_delete.
TEST_F(DataWidgetsTest, NavigatorInsertsCancelsAndPostsThroughTheQuery) {
    EXPECT_FALSE(navigator.button(api::DbNavigator::Post)->isEnabled());
    navigator.setVisibleButtons({api::DbNavigator::Insert, api::DbNavigator::Post, api::DbNavigator::Cancel});
    EXPECT_TRUE(navigator.findChild<QToolButton*>(QStringLiteral("nav_delete"))->isHidden());
    EXPECT_FALSE(navigator.findChild<QToolButton*>(QStringLiteral("nav_insert"))->isHidden());

    // Insert adds a sixth record, and Cancel drops it, leaving five.
    navigator.click(api::DbNavigator::Insert);
    EXPECT_EQ(query.state(), db::Query::State::Insert);
    EXPECT_EQ(query.recordCount(), 6);
    EXPECT_TRUE(navigator.button(api::DbNavigator::Post)->isEnabled());
    navigator.click(api::DbNavigator::Cancel);
    EXPECT_EQ(query.state(), db::Query::State::Browse);
    EXPECT_EQ(query.recordCount(), 5);

    // Edit is clicked even though setVisibleButtons left it out, and the edited t is kept after
    // Post.
    navigator.click(api::DbNavigator::Edit);
    query.field(QStringLiteral("t")).setValue(QStringLiteral("новое"));
    navigator.click(api::DbNavigator::Post);
    EXPECT_EQ(query.state(), db::Query::State::Browse);
    EXPECT_EQ(query.field(QStringLiteral("t")).asString(), QStringLiteral("новое"));
}

}  // namespace
