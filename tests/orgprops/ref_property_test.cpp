// Organisation properties: the window loaded from its plug-in, editing and inserting rows
// of the signed-in user's property table, one statement per post.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QTableView>

#include "app_error.h"
#include "db/connection.h"
#include "messages.h"
#include "db/query.h"
#include "scripted_messages.h"
#include "module_window_test.h"
#include "test_cluster.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace {

using testsupport::superuserExec;

// One value of the login's own view of a property table.
QString valueAs(const QString& login, const QString& table, const QString& name, const QString& column) {
    auto connection = testsupport::connectAs(login);
    db::Query query(connection.get());
    query.addSql(QStringLiteral("select %1 from %2 where name = :name").arg(column, table));
    query.param(QStringLiteral("name")).setText(name);
    query.open();
    return query.recordCount() ? query.field(0).asString() : QStringLiteral("<none>");
}

// The window's posts are committed as in the program, so what each login then reads from
// its own view of the property tables is checked from that login's own connection.
class RefPropertyTest : public testsupport::ModuleWindowTest {
protected:
    RefPropertyTest() { setUpRows(); }
    ~RefPropertyTest() override { removeRows(); }

    // The test rows of two schools and of the organisation, as each test starts with them.
    static void setUpRows() {
        superuserExec(QStringLiteral(
            "insert into school_001.ref_property values ('test_a', 'Описание А', '1'), ('test_b', 'Описание Б', '2');"
            "insert into school_002.ref_property values ('test_a', 'Чужое', '9');"
            "insert into dorv.ref_property values ('test_a', 'Комбинат', '5')"));
    }
    static void removeRows() {
        superuserExec(QStringLiteral("delete from school_001.ref_property where name like 'test_%';"
                                     "delete from school_002.ref_property where name like 'test_%';"
                                     "delete from dorv.ref_property where name like 'test_%'"));
    }

    // Signs in and opens the window from its plug-in, as the main window's launcher does.
    void open(const QString& login) {
        openWindow(login, QStringLiteral("pkg_orgprops"), QStringLiteral("tfrm_ref_property"), Work::Committed);
    }
    api::DbGrid& grid() { return child<api::DbGrid>(QStringLiteral("grid_propery")); }
    db::Query& query() { return child<db::Query>(QStringLiteral("z_property")); }

    // The grid's row of that property (-1: not listed), read from what the grid shows.
    int rowOf(const QString& name) {
        const int column = grid().columnOf(QStringLiteral("name"));
        for (int row = 0; row < grid().model()->rowCount(); ++row)
            if (grid().model()->index(row, column).data().toString() == name) return row;
        return -1;
    }
    QString shown(const QString& name, const char* field) {
        const int row = rowOf(name);
        if (row < 0) return QStringLiteral("<none>");
        return grid().model()->index(row, grid().columnOf(QString::fromLatin1(field))).data().toString();
    }
    // Types into a cell of the current row.
    void type(const char* field, const QString& text) {
        api::DbGrid& g = grid();
        testsupport::typeIntoCell(g, g.model()->index(g.currentIndex().row(), g.columnOf(QString::fromLatin1(field))), text);
    }
    // Makes the property's row current with a click on its name.
    void chooseRow(const QString& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString() << " is not listed";
        testsupport::clickCell(grid(), grid().model()->index(row, grid().columnOf(QStringLiteral("name"))));
    }
    // A button of the navigator under the grid: "nav_insert", "nav_post", "nav_cancel", ...
    void navigate(const char* button) {
        testsupport::click(child<api::DbNavigator>(QStringLiteral("navigator")), QString::fromLatin1(button));
    }
};

TEST_F(RefPropertyTest, WindowListsTheSchoolsOwnPropertiesWithTitledColumns) {
    open(QStringLiteral("school_001"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Свойства ОУ"));
    EXPECT_EQ(shown(QStringLiteral("test_a"), "note"), QStringLiteral("Описание А")) << "not another school's row";
    api::DbGrid* grid = &this->grid();
    const QStringList titles = {QStringLiteral("Системное имя"), QStringLiteral("Описание"), QStringLiteral("Значение")};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    testsupport::expectColumnWidth(*grid, 1, 200);
    testsupport::expectColumnWidth(*grid, 2, 250);
}

// One value as a login reads it from a property table ("<none>": no such row).
struct Held {
    const char* login;
    const char* table;
    const char* name;
    const char* column;
    QString value;
};

// A row posted from the window: the row edited (none: a row inserted), the fields set, and
// what the server then holds, the rows left alone included.
struct PostCase {
    const char* what;
    const char* login;
    const char* row;
    QList<QPair<const char*, QString>> fields;
    QList<Held> held;
};

TEST_F(RefPropertyTest, PostingARowStoresExactlyThatRowInTheLoginsTable) {
    const QList<PostCase> cases = {
        {"an edit updates exactly the row of that name", "school_001", "test_a",
         {{"property_value", QStringLiteral("новое значение")}},
         {{"school_001", "ref_property", "test_a", "property_value", QStringLiteral("новое значение")},
          {"school_001", "ref_property", "test_a", "note", QStringLiteral("Описание А")},
          {"school_001", "ref_property", "test_b", "property_value", QStringLiteral("2")},
          {"school_002", "ref_property", "test_a", "property_value", QStringLiteral("9")},
          {"school_001", "dorv.ref_property", "test_a", "property_value", QStringLiteral("5")}}},
        {"a rename updates the row that bears the new name", "school_001", "test_a",
         {{"name", QStringLiteral("test_b")}},
         {{"school_001", "ref_property", "test_a", "property_value", QStringLiteral("1")},
          {"school_001", "ref_property", "test_b", "property_value", QStringLiteral("1")},
          {"school_001", "ref_property", "test_b", "note", QStringLiteral("Описание А")}}},
        {"an insert sends the row, an empty field as an empty text", "school_001", nullptr,
         {{"name", QStringLiteral("test_new")}, {"property_value", QStringLiteral("42")}},
         {{"school_001", "ref_property", "test_new", "property_value", QStringLiteral("42")},
          {"school_001", "ref_property", "test_new", "coalesce(note, '<null>')", QString()}}},
        {"the administrator edits the organisation's table", "admin", "test_a",
         {{"property_value", QStringLiteral("6")}},
         {{"school_001", "dorv.ref_property", "test_a", "property_value", QStringLiteral("6")},
          {"school_001", "ref_property", "test_a", "property_value", QStringLiteral("1")}}},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.what);
        open(QString::fromLatin1(c.login));
        if (c.row) {
            chooseRow(QString::fromLatin1(c.row));
        } else {
            navigate("nav_insert");
        }
        for (const auto& [field, value] : c.fields) type(field, value);
        navigate("nav_post");
        EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(query().state(), db::Query::State::Browse);
        for (const Held& h : c.held)
            EXPECT_EQ(valueAs(QString::fromLatin1(h.login), QString::fromLatin1(h.table), QString::fromLatin1(h.name),
                              QString::fromLatin1(h.column)),
                      h.value)
                << h.login << " " << h.table << " " << h.name << " " << h.column;
        removeRows();
        setUpRows();
    }
}

TEST_F(RefPropertyTest, CancelSendsNothing) {
    open(QStringLiteral("school_001"));
    navigate("nav_insert");
    type("name", QStringLiteral("test_cancelled"));
    navigate("nav_cancel");
    chooseRow(QStringLiteral("test_b"));
    type("note", QStringLiteral("не сохранять"));
    navigate("nav_cancel");
    EXPECT_EQ(shown(QStringLiteral("test_b"), "note"), QStringLiteral("Описание Б"));
    EXPECT_EQ(rowOf(QStringLiteral("test_cancelled")), -1);
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_cancelled"),
                      QStringLiteral("name")),
              QStringLiteral("<none>"));
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_b"),
                      QStringLiteral("note")),
              QStringLiteral("Описание Б"));
}

TEST_F(RefPropertyTest, FailingPostIsLoggedRaisedAndKeepsTheRowBeingEdited) {
    open(QStringLiteral("school_001"));
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    auto count = [&admin] {
        db::Query q(admin.get());
        q.setSql(QStringLiteral("select count(*) as n from admin.message_log where schema = 'school_001' and "
                                "module_name = 'ref_propery'"));
        q.open();
        return q.field(QStringLiteral("n")).asInteger();
    };
    const auto before = count();

    navigate("nav_insert");
    type("name", QStringLiteral("test_a"));  // the name is taken
    type("property_value", QStringLiteral("дубль"));
    navigate("nav_post");

    // the server's refusal is shown and the row stays as typed, to be mended or cancelled
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown()[0].icon, api::MessageIcon::Error);
    EXPECT_EQ(query().state(), db::Query::State::Insert);
    EXPECT_EQ(query().field(QStringLiteral("property_value")).asString(), QStringLiteral("дубль"));
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_a"),
                      QStringLiteral("property_value")),
              QStringLiteral("1"));
}

}  // namespace
