/*
 * Tests DbGrid column widths on a live one-row query opened through the test cluster as
 * school_001. SetUp gives the grid five text columns, sets widths that are too narrow, wide enough
 * and hidden, then processes events before any measuring. width() finds a column by field name.
 * textWidth() measures with the grid's own font, so each expectation compares pixels with pixels.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>

#include "db/query.h"
#include "test_cluster.h"
#include "widgets/db_grid.h"

namespace {

// A grid never cuts the text it shows: the widths a window sets are the least a column gets.
class DbGridColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = testsupport::connectAs(QStringLiteral("school_001"));
        query = std::make_unique<db::Query>(conn.get());
        query->addSql(QStringLiteral(
            "select '100001062'::text as account_id, 'Не проведена'::text as status, 'Да'::text as short_text, "
            "repeat('Очень длинное примечание ', 40) as note, 'скрыто'::text as hidden_text"));
        query->open();
        grid = std::make_unique<api::DbGrid>(QStringLiteral("grid_test"), query.get(), nullptr);
        grid->setColumnTitle(QStringLiteral("account_id"), QStringLiteral("№ счета"));
        // 30 and 40 are narrower than their texts, 150 is wider than its text, and 50 is narrow
        // for the very long note.
        grid->setColumnWidthByName(QStringLiteral("account_id"), 30);
        grid->setColumnWidthByName(QStringLiteral("status"), 40);
        grid->setColumnWidthByName(QStringLiteral("short_text"), 150);
        grid->setColumnWidthByName(QStringLiteral("note"), 50);
        grid->setColumnHiddenByName(QStringLiteral("hidden_text"), true);
        // Lets any queued work on the grid run before the tests read widths.
        QCoreApplication::processEvents();
    }

    int width(const char* field) const { return grid->columnWidth(grid->columnOf(QString::fromLatin1(field))); }
    int textWidth(const QString& text) const { return grid->fontMetrics().horizontalAdvance(text); }

    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<api::DbGrid> grid;
};

TEST_F(DbGridColumnsTest, ANarrowColumnIsWidenedToItsTextAndTitle) {
    EXPECT_GE(width("account_id"), textWidth(QStringLiteral("100001062")));
    EXPECT_GE(width("account_id"), textWidth(QStringLiteral("№ счета")));
    EXPECT_GE(width("status"), textWidth(QStringLiteral("Не проведена")));
}

TEST_F(DbGridColumnsTest, AWiderColumnKeepsItsWidthAndAHiddenOneStaysHidden) {
    // The width asked for is kept unchanged when it already fits the text.
    EXPECT_EQ(width("short_text"), 150);
    EXPECT_TRUE(grid->isColumnHidden(grid->columnOf(QStringLiteral("hidden_text"))));
}

TEST_F(DbGridColumnsTest, ALongTextWidensItsColumnOnlyUpToALimit) {
    EXPECT_GT(width("note"), 50);
    // The note column is widened past the 50 asked for, yet stays narrower than the full note
    // text.
    EXPECT_LT(width("note"), textWidth(query->field(QStringLiteral("note")).value().toString()));
}

// A width set again after the query was read again is widened again, not left to cut the text.
TEST_F(DbGridColumnsTest, WidthsSetAfterARefreshAreWidenedToo) {
    // Reading the query again must not lose the widening that later width calls get.
    query->close();
    query->open();
    grid->setColumnWidthByName(QStringLiteral("status"), 20);
    QCoreApplication::processEvents();
    EXPECT_GE(width("status"), textWidth(QStringLiteral("Не проведена")));
}

}  // namespace
