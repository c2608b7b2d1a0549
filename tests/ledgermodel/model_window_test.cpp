// The accounting models navigator: the window loaded from its plug-in as the administrator,
// its three levels read as the rows move, and what each post and delete through the
// navigators stores in the catalogue of school_001. Scratch models, views and node classes
// (ids from 9600) are written on the window's session, through the catalogue's functions,
// and go with its rollback, so the demo catalogue other tests read stays as it is.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <QHeaderView>
#include <QSplitter>

#include "db/connection.h"
#include "db/query.h"
#include "module_window_test.h"
#include "scripted_messages.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace {

// Model 9600 with views 9610 (node classes 9620 at level 1 and 9621 at level 2) and 9611
// (none); model 9601 without views.
const char* kScratch =
    "insert into school_001.sys_model values (9600, 'Тест: модель'), (9601, 'Тест: модель без представлений');"
    "select school_001.insert_sys_view(9600, 'Тест: представление', 9610);"
    "select school_001.insert_sys_view(9600, 'Тест: пустое представление', 9611);"
    "select school_001.insert_sys_node(9620, 'paralel', 'Тест: узел 1', 1, 9610);"
    "select school_001.insert_sys_node(9621, 'class', 'Тест: узел 2', 2, 9610);";

// gtest builds a new fixture for each test, so every test starts from a freshly opened window
// whose first read already includes the scratch models 9600 and 9601 next to the demo ones.
class ModelWindowTest : public testsupport::ModuleWindowTest {
protected:
    // The order matters: signIn must come first so the scratch statements run on that session, and
    // the statements must run before openWindow so the window's first read of the models lists
    // them.
    ModelWindowTest() {
        signIn(QStringLiteral("admin"));
        connection().execute(QString::fromUtf8(kScratch));
        openWindow(QStringLiteral("pkg_ledgermodel"), QStringLiteral("Tfrm_model"));
    }

    // These helpers find a child of the opened window by object name and type; the names are
    // converted as Latin-1, so only ASCII names such as z_model or grid_view are passed.
    db::Query& query(const char* name) { return child<db::Query>(QString::fromLatin1(name)); }
    api::DbGrid& grid(const char* name) { return child<api::DbGrid>(QString::fromLatin1(name)); }

    // A column of a grid as it shows it, top to bottom.
    QStringList shown(const char* gridName, const char* field) {
        api::DbGrid& g = grid(gridName);
        // columnOf maps the field name to its grid column, so callers name fields rather than
        // positions; the values come back as display text, so a level reads as "2", not 2.
        return testsupport::shownColumn(g, g.columnOf(QString::fromLatin1(field)));
    }
    // The ids a grid shows, in the server's order (the statements do not sort).
    QStringList ids(const char* gridName, const char* field) {
        QStringList values = shown(gridName, field);
        // Sorting by toInt gives numeric order: {"9611", "9610"} becomes {"9610", "9611"}, and
        // "10" follows "9". This lets the result be compared with server queries that order by id,
        // whatever order the grid shows; a non-numeric value sorts as 0.
        std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return values;
    }
    // A click on the row of that id.
    void choose(const char* gridName, const char* field, int id) {
        // The row is looked up by the id it shows, so this works whatever order the grid lists its
        // rows in; indexOf gives -1 when the id is absent.
        const int row = shown(gridName, field).indexOf(QString::number(id));
        // An ASSERT inside a void helper returns only from the helper, not from the test, so the
        // calling test goes on after a failed choose.
        ASSERT_GE(row, 0) << id << " is not in " << gridName;
        api::DbGrid& g = grid(gridName);
        // The click goes to the name cell of the found row; all three grids have a name column.
        testsupport::clickCell(g, g.model()->index(row, g.columnOf(QStringLiteral("name"))));
    }
    // Types into a cell of the current row.
    void typeInto(const char* gridName, const char* field, const QString& text) {
        api::DbGrid& g = grid(gridName);
        // The row is the query's current record, so the text goes wherever the last navigate or
        // choose left the cursor, for example the new row after nav_insert.
        testsupport::typeIntoCell(g, g.model()->index(g.query()->recNo(), g.columnOf(QString::fromLatin1(field))), text);
    }
    // A button of a navigator ("nav_insert", "nav_post", ...); what it queued (the level read
    // again) runs before the test goes on.
    void navigate(const char* navigator, const char* button) {
        testsupport::click(child<api::DbNavigator>(QString::fromLatin1(navigator)), QString::fromLatin1(button));
        // Without this, the assertions that follow would see the levels before they were read
        // again.
        QCoreApplication::processEvents();
    }
    QString server(const QString& sql) {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<none>") : values.first();
    }
    // This is used only as the failure text streamed after an expectation, so a failing check
    // prints every message the window produced.
    QString noMessages() { return messages->texts().join(u'\n'); }
};

TEST_F(ModelWindowTest, OpensOnTheModelsWithTheFirstModelsViewsAndTheFirstViewsNodes) {
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Навигатор учетных моделей"));
    EXPECT_EQ(window().objectName(), QStringLiteral("frm_model"));
    // Each entry describes one grid. The column count is asserted first, so a grid with too few
    // columns stops the test before titles and widths are indexed.
    struct Columns {
        const char* grid;
        QStringList titles;
        QList<int> widths;
    };
    for (const Columns& c : {Columns{"grid_model", {"ID", "Модель"}, {50, 350}},
                             Columns{"grid_view", {"ID", "Представление"}, {50, 350}},
                             Columns{"grid_node", {"ID", "Узел", "Поле", "Уровень"}, {50, 350, 350, 50}}}) {
        api::DbGrid& g = grid(c.grid);
        ASSERT_EQ(g.model()->columnCount(), c.titles.size()) << c.grid;
        for (int column = 0; column < c.titles.size(); ++column) {
            EXPECT_EQ(g.model()->headerData(column, Qt::Horizontal).toString(), c.titles[column]) << c.grid;
            testsupport::expectColumnWidth(g, column, c.widths[column]);
        }
    }
    // The models grid must list exactly the server's models, scratch ones included; because ids()
    // sorts, the grid's own order does not matter.
    EXPECT_EQ(ids("grid_model", "model_id"), column("select model_id::text from school_001.sys_model order by model_id"));
    // the levels below are those of the current rows
    const QString model = query("z_model").field(QStringLiteral("model_id")).asString();
    EXPECT_EQ(ids("grid_view", "view_id"),
              column("select view_id::text from school_001.sys_model_view where model_id = " + model + " order by view_id"));
    const QString view = query("z_view").field(QStringLiteral("view_id")).asString();
    EXPECT_EQ(ids("grid_node", "node_class_id"),
              column("select node_class_id::text from school_001.sys_view_analist where view_id = " + view +
                     " order by node_class_id"));
    // Opening the window must not produce any message.
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
}

TEST_F(ModelWindowTest, MovingBetweenModelsAndViewsReadsTheirViewsAndNodes) {
    // Model 2, view 8 and node classes 3 and 4 are demo rows, so these expectations rest on the
    // demo catalogue, not on the scratch rows.
    choose("grid_model", "model_id", 2);
    EXPECT_EQ(ids("grid_view", "view_id"), (QStringList{"5", "8"}));
    choose("grid_view", "view_id", 8);
    EXPECT_EQ(ids("grid_node", "node_class_id"), (QStringList{"3", "4"}));
    // The level is taken from the same row as node 3, using node 3's index in the id column,
    // because the two columns are paired by position.
    EXPECT_EQ(shown("grid_node", "level").value(shown("grid_node", "node_class_id").indexOf(QStringLiteral("3"))),
              QStringLiteral("2"));

    // These are the scratch rows: view 9610 links node classes 9620 and 9621, and view 9611 links
    // none.
    choose("grid_model", "model_id", 9600);
    EXPECT_EQ(ids("grid_view", "view_id"), (QStringList{"9610", "9611"}));
    choose("grid_view", "view_id", 9610);
    EXPECT_EQ(ids("grid_node", "node_class_id"), (QStringList{"9620", "9621"}));
    const int row = shown("grid_node", "node_class_id").indexOf(QStringLiteral("9621"));
    EXPECT_EQ(shown("grid_node", "name").value(row), QStringLiteral("Тест: узел 2"));
    EXPECT_EQ(shown("grid_node", "matrix_field").value(row), QStringLiteral("class"));
    EXPECT_EQ(shown("grid_node", "level").value(row), QStringLiteral("2"));
    // Moving to the view with no node classes must empty the node grid rather than keep 9610's
    // nodes.
    choose("grid_view", "view_id", 9611);
    EXPECT_TRUE(shown("grid_node", "node_class_id").isEmpty());

    // a model without views: both lists below are empty
    choose("grid_model", "model_id", 9601);
    EXPECT_TRUE(shown("grid_view", "view_id").isEmpty());
    EXPECT_TRUE(shown("grid_node", "node_class_id").isEmpty());
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
}

TEST_F(ModelWindowTest, AModelIsAddedRenamedAndDeletedWithoutAQuestion) {
    // nav_insert makes the new row current, so the typeInto calls that follow write into it.
    navigate("nav_model", "nav_insert");
    typeInto("grid_model", "model_id", QStringLiteral("9602"));
    typeInto("grid_model", "name", QStringLiteral("Тест: новая модель"));
    // stored meanwhile by someone else: the list read again after the post shows it
    connection().execute(QStringLiteral("insert into school_001.sys_model values (9604, 'Тест: чужая модель')"));
    // The post makes the window read the list again, which is why 9604, stored directly on the
    // connection after the typing, shows up.
    navigate("nav_model", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    EXPECT_TRUE(shown("grid_model", "model_id").contains(QStringLiteral("9604")));
    EXPECT_EQ(server("select name from school_001.sys_model where model_id = 9602"), QStringLiteral("Тест: новая модель"));
    // read again from the server and standing on the new model, whose view list is empty
    db::Query& models = query("z_model");
    // After the reread, the query is back in Browse and stands on the row just posted, 9602, not
    // on the first row.
    EXPECT_EQ(models.state(), db::Query::State::Browse);
    EXPECT_EQ(models.recordCount(), server("select count(*) from school_001.sys_model").toInt());
    EXPECT_EQ(models.field(QStringLiteral("model_id")).asInteger(), 9602);
    EXPECT_TRUE(shown("grid_view", "view_id").isEmpty());

    // The cursor is still on 9602, so this post updates that row in place instead of inserting a
    // new one.
    typeInto("grid_model", "name", QStringLiteral("Тест: переименована"));
    navigate("nav_model", "nav_post");
    EXPECT_EQ(server("select name from school_001.sys_model where model_id = 9602"), QStringLiteral("Тест: переименована"));
    EXPECT_EQ(models.field(QStringLiteral("name")).asString(), QStringLiteral("Тест: переименована"));

    // a model with views: they go with it, the views themselves stay in the catalogue
    choose("grid_model", "model_id", 9600);
    // Model 9600 has views 9610 and 9611; the delete goes through with no question, as the empty
    // message list below checks.
    navigate("nav_model", "nav_delete");
    choose("grid_model", "model_id", 9602);
    navigate("nav_model", "nav_delete");
    EXPECT_TRUE(messages->shown().isEmpty()) << "no question, no message: " << noMessages().toStdString();
    // The two counts of 0 show the models and 9600's links in sys_model_view are gone, while the
    // count of 2 shows the sys_view rows of 9610 and 9611 remain.
    EXPECT_EQ(server("select count(*) from school_001.sys_model where model_id in (9600, 9602)"), QStringLiteral("0"));
    EXPECT_EQ(server("select count(*) from school_001.sys_model_view where model_id = 9600"), QStringLiteral("0"));
    EXPECT_EQ(server("select count(*) from school_001.sys_view where view_id in (9610, 9611)"), QStringLiteral("2"));
    EXPECT_FALSE(shown("grid_model", "model_id").contains(QStringLiteral("9602")));
    EXPECT_EQ(models.recordCount(), server("select count(*) from school_001.sys_model").toInt());
}

TEST_F(ModelWindowTest, ARejectedModelKeepsItsEditAndTheListIsNotReadAgain) {
    db::Query& models = query("z_model");
    // The count is taken before the insert so it can be compared after the refused post (+1 for
    // the pending row) and after the accepted one (+2).
    const int listed = models.recordCount();
    navigate("nav_model", "nav_insert");
    typeInto("grid_model", "model_id", QStringLiteral("9600"));  // taken
    typeInto("grid_model", "name", QStringLiteral("Тест: двойник"));
    // This row is stored behind the window's back; because a refused post does not read the list
    // again, 9604 stays hidden until the accepted post.
    connection().execute(QStringLiteral("insert into school_001.sys_model values (9604, 'Тест: чужая модель')"));
    navigate("nav_model", "nav_post");
    ASSERT_EQ(messages->shown().size(), 1) << noMessages().toStdString();
    // The primary key's constraint name in the message shows the server refused the duplicate id
    // 9600.
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("sys_model_pkey"))) << messages->lastText().toStdString();
    // the application's handler showed it; the typed row is still being inserted
    EXPECT_EQ(models.state(), db::Query::State::Insert);
    EXPECT_EQ(models.recordCount(), listed + 1);
    EXPECT_EQ(models.field(QStringLiteral("model_id")).asString(), QStringLiteral("9600"));
    EXPECT_EQ(models.field(QStringLiteral("name")).asString(), QStringLiteral("Тест: двойник"));
    // The stored 9600 keeps the name it got from kScratch.
    EXPECT_EQ(server("select name from school_001.sys_model where model_id = 9600"), QStringLiteral("Тест: модель"));
    EXPECT_FALSE(shown("grid_model", "model_id").contains(QStringLiteral("9604"))) << "the list was read again";

    // corrected and posted again, it is stored
    messages->clear();
    // Only the id is changed; the name typed before the refusal survives and is posted with 9603.
    typeInto("grid_model", "model_id", QStringLiteral("9603"));
    navigate("nav_model", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    EXPECT_EQ(server("select name from school_001.sys_model where model_id = 9603"), QStringLiteral("Тест: двойник"));
    // listed + 2 counts the new model 9603 and 9604, which was stored meanwhile.
    EXPECT_EQ(models.recordCount(), listed + 2) << "read again: the new model and the one stored meanwhile";
}

TEST_F(ModelWindowTest, AViewIsAddedToTheModelRenamedAndDeletedWithoutAQuestion) {
    // Model 9601 has no views, so after the post the view grid must hold only the new one.
    choose("grid_model", "model_id", 9601);
    navigate("nav_view", "nav_insert");
    typeInto("grid_view", "view_id", QStringLiteral("9612"));
    typeInto("grid_view", "name", QStringLiteral("Тест: новое представление"));
    navigate("nav_view", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    // The join checks that one post wrote both the view row and its link to model 9601.
    EXPECT_EQ(server("select v.name from school_001.sys_view v join school_001.sys_model_view l using (view_id) "
                     "where l.model_id = 9601 and v.view_id = 9612"),
              QStringLiteral("Тест: новое представление"));
    EXPECT_EQ(shown("grid_view", "view_id"), QStringList{"9612"});
    EXPECT_EQ(query("z_view").state(), db::Query::State::Browse);

    typeInto("grid_view", "name", QStringLiteral("Тест: переименовано"));
    navigate("nav_view", "nav_post");
    EXPECT_EQ(server("select name from school_001.sys_view where view_id = 9612"), QStringLiteral("Тест: переименовано"));
    EXPECT_EQ(shown("grid_view", "name"), QStringList{"Тест: переименовано"});

    // This delete removes both the view and its link to the model, as the two counts of 0 check.
    navigate("nav_view", "nav_delete");
    EXPECT_TRUE(messages->shown().isEmpty()) << "no question, no message: " << noMessages().toStdString();
    EXPECT_EQ(server("select count(*) from school_001.sys_view where view_id = 9612"), QStringLiteral("0"));
    EXPECT_EQ(server("select count(*) from school_001.sys_model_view where view_id = 9612"), QStringLiteral("0"));
    EXPECT_TRUE(shown("grid_view", "view_id").isEmpty());
    EXPECT_EQ(query("z_model").field(QStringLiteral("model_id")).asInteger(), 9601) << "the model stays current";
}

TEST_F(ModelWindowTest, DeletingAViewTakesItsNodeLevelsAndLeavesOtherViewsNodes) {
    // This links node class 9620 to view 9611 as well, so 9620 belongs to two views before 9610 is
    // deleted.
    connection().execute(QStringLiteral("select school_001.insert_sys_node(9620, 'paralel', 'Тест: узел 1', 1, 9611)"));
    choose("grid_model", "model_id", 9600);
    choose("grid_view", "view_id", 9610);
    navigate("nav_view", "nav_delete");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    // View 9610's node links are gone, while 9620's link to 9611 keeps level 1.
    EXPECT_EQ(server("select count(*) from school_001.sys_view_analist where view_id = 9610"), QStringLiteral("0"));
    EXPECT_EQ(server("select level from school_001.sys_view_analist where view_id = 9611 and node_class_id = 9620"),
              QStringLiteral("1"));
    // After the delete, the cursor moves to the remaining view, 9611.
    EXPECT_EQ(ids("grid_view", "view_id"), QStringList{"9611"});
    // the nodes shown are the remaining view's
    EXPECT_EQ(query("z_view").field(QStringLiteral("view_id")).asInteger(), 9611);
    EXPECT_EQ(ids("grid_node", "node_class_id"), QStringList{"9620"});
}

TEST_F(ModelWindowTest, AViewOfSeveralModelsIsNotDeletedFromOneOfThem) {
    // This links view 9610 to model 9601 as well, so the view belongs to two models and deleting
    // it from 9601 must be refused.
    connection().execute(QStringLiteral("select school_001.insert_sys_view(9601, 'Тест: представление', 9610)"));
    choose("grid_model", "model_id", 9601);
    navigate("nav_view", "nav_delete");
    ASSERT_EQ(messages->shown().size(), 1) << noMessages().toStdString();
    // The message names the view and lists both models in ascending order.
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("Представление 9610 входит в несколько моделей (9600, 9601)")))
        << messages->lastText().toStdString();
    // Both links remain, and the grid still shows the view.
    EXPECT_EQ(server("select count(*) from school_001.sys_model_view where view_id = 9610"), QStringLiteral("2"));
    EXPECT_EQ(shown("grid_view", "view_id"), QStringList{"9610"});
}

TEST_F(ModelWindowTest, ANodeIsAddedAtItsLevelRenamedAndDeleted) {
    choose("grid_model", "model_id", 9600);
    // View 9611 has no node classes, so the inserted one is the only row afterwards.
    choose("grid_view", "view_id", 9611);
    navigate("nav_node", "nav_insert");
    typeInto("grid_node", "node_class_id", QStringLiteral("9622"));
    typeInto("grid_node", "name", QStringLiteral("Тест: новый узел"));
    typeInto("grid_node", "matrix_field", QStringLiteral("group_id"));
    // Level 3 is not used in view 9611, so the post succeeds.
    typeInto("grid_node", "level", QStringLiteral("3"));
    navigate("nav_node", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    // concat_ws joins the name, the field and the level, so one comparison checks both the class
    // row and its link row.
    EXPECT_EQ(server("select concat_ws('|', c.name, c.matrix_field, a.level) from school_001.sys_node_class c "
                     "join school_001.sys_view_analist a using (node_class_id) where a.view_id = 9611 and c.node_class_id = 9622"),
              QStringLiteral("Тест: новый узел|group_id|3"));
    EXPECT_EQ(shown("grid_node", "level"), QStringList{"3"});
    EXPECT_EQ(query("z_node").state(), db::Query::State::Browse);

    typeInto("grid_node", "name", QStringLiteral("Тест: узел переименован"));
    // The name and the field belong to sys_node_class, so this post updates the class itself.
    typeInto("grid_node", "matrix_field", QStringLiteral("account_id"));
    navigate("nav_node", "nav_post");
    EXPECT_EQ(server("select concat_ws('|', name, matrix_field) from school_001.sys_node_class where node_class_id = 9622"),
              QStringLiteral("Тест: узел переименован|account_id"));
    EXPECT_EQ(shown("grid_node", "matrix_field"), QStringList{"account_id"});

    // Node 9622 is linked only to view 9611, so the delete removes the class and its link without
    // any message.
    navigate("nav_node", "nav_delete");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    EXPECT_EQ(server("select count(*) from school_001.sys_node_class where node_class_id = 9622"), QStringLiteral("0"));
    EXPECT_EQ(server("select count(*) from school_001.sys_view_analist where node_class_id = 9622"), QStringLiteral("0"));
    EXPECT_TRUE(shown("grid_node", "node_class_id").isEmpty());
}

TEST_F(ModelWindowTest, ANodeAtALevelTheViewHoldsIsRefusedAndKeptForCorrection) {
    choose("grid_model", "model_id", 9600);
    choose("grid_view", "view_id", 9610);
    db::Query& nodes = query("z_node");
    navigate("nav_node", "nav_insert");
    typeInto("grid_node", "node_class_id", QStringLiteral("9623"));
    typeInto("grid_node", "name", QStringLiteral("Тест: узел на занятом уровне"));
    typeInto("grid_node", "matrix_field", QStringLiteral("group_id"));
    typeInto("grid_node", "level", QStringLiteral("2"));  // 9621's
    // The unique key on view and level refuses the post.
    navigate("nav_node", "nav_post");
    ASSERT_EQ(messages->shown().size(), 1) << noMessages().toStdString();
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("sys_view_analist_view_id_level_key")))
        << messages->lastText().toStdString();
    // The row stays in Insert with its typed level, so only the level needs correcting.
    EXPECT_EQ(nodes.state(), db::Query::State::Insert);
    EXPECT_EQ(nodes.field(QStringLiteral("level")).asString(), QStringLiteral("2"));
    EXPECT_EQ(server("select count(*) from school_001.sys_node_class where node_class_id = 9623"), QStringLiteral("0"))
        << "the statement undid itself whole";

    messages->clear();
    // Level 3 is free in view 9610, so the same pending row now posts.
    typeInto("grid_node", "level", QStringLiteral("3"));
    navigate("nav_node", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << noMessages().toStdString();
    // string_agg ordered by level spells out all of 9610's links in one string: the two scratch
    // nodes, then the new one.
    EXPECT_EQ(server("select string_agg(node_class_id || ':' || level, ',' order by level) from school_001.sys_view_analist "
                     "where view_id = 9610"),
              QStringLiteral("9620:1,9621:2,9623:3"));
}

TEST_F(ModelWindowTest, ANodeOfSeveralViewsIsNotDeletedFromOneOfThem) {
    // This links node class 9621 to view 9611 at level 1, so the node belongs to both 9610 and
    // 9611.
    connection().execute(QStringLiteral("select school_001.insert_sys_node(9621, 'class', 'Тест: узел 2', 1, 9611)"));
    choose("grid_model", "model_id", 9600);
    choose("grid_view", "view_id", 9611);
    // 9621 is the only node of view 9611 and so the current row; this tries to delete it.
    navigate("nav_node", "nav_delete");
    ASSERT_EQ(messages->shown().size(), 1) << noMessages().toStdString();
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("Узел 9621 входит в несколько представлений (9610, 9611)")))
        << messages->lastText().toStdString();
    // Both links remain after the refusal.
    EXPECT_EQ(server("select count(*) from school_001.sys_view_analist where node_class_id = 9621"), QStringLiteral("2"));
}

TEST_F(ModelWindowTest, RefreshReadsTheLevelAgainOnTheSameRow) {
    choose("grid_model", "model_id", 9600);
    choose("grid_view", "view_id", 9610);
    // Both changes are made outside the window: one to the current view and one to a node class
    // linked to it.
    connection().execute(QStringLiteral("update school_001.sys_view set name = 'Тест: извне' where view_id = 9610;"
                                        "update school_001.sys_node_class set matrix_field = 'group_id' where node_class_id = 9621"));
    // Refresh on the views navigator must keep view 9610 current and also read the node level
    // below it again.
    navigate("nav_view", "nav_refresh");
    EXPECT_EQ(query("z_view").field(QStringLiteral("view_id")).asInteger(), 9610);
    EXPECT_EQ(query("z_view").field(QStringLiteral("name")).asString(), QStringLiteral("Тест: извне"));
    const int row = shown("grid_node", "node_class_id").indexOf(QStringLiteral("9621"));
    EXPECT_EQ(shown("grid_node", "matrix_field").value(row), QStringLiteral("group_id")) << "the nodes follow";
}

}  // namespace
