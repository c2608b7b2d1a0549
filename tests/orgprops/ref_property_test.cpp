// Organisation properties: the window loaded from its plug-in, editing and inserting rows
// of the signed-in user's property table, one statement per post.

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QTableView>

#include "app_error.h"
#include "db/connection.h"
#include "messages.h"
#include "module_launcher.h"
#include "db/query.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"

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

class RefPropertyTest : public ::testing::Test {
protected:
    RefPropertyTest() {
        api::setProgramDir(QStringLiteral(DORV_PROGRAM_DIR));
        previous_ = api::setMessageService(messages);
        setUpRows();
    }
    ~RefPropertyTest() override {
        close();
        api::setMessageService(previous_);
        removeRows();
    }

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
    void close() {
        delete window_;
        window_ = nullptr;
        api::setConnection(nullptr);
    }

    // Signs in and opens the window the way the main window's launcher does.
    db::Query& open(const QString& login) {
        connection_ = testsupport::connectAs(login);
        api::setConnection(connection_.get());
        api::load_module(api::packagePath(QStringLiteral("pkg_orgprops")));
        window_ = api::createByClassName(QStringLiteral("tfrm_ref_property"));
        if (!window_) throw std::runtime_error("Tfrm_ref_property is not registered");
        auto* query = window_->findChild<db::Query*>(QStringLiteral("z_property"));
        if (!query) throw std::runtime_error("z_property not found");
        return *query;
    }

    static bool seek(db::Query& query, const QString& name) {
        for (query.first(); !query.eof(); query.next())
            if (query.field(QStringLiteral("name")).asString() == name) return true;
        return false;
    }

    std::shared_ptr<api::ScriptedMessages> messages = std::make_shared<api::ScriptedMessages>();
    QWidget* window_ = nullptr;

private:
    std::unique_ptr<db::Connection> connection_;
    std::shared_ptr<api::MessageService> previous_;
};

TEST_F(RefPropertyTest, WindowListsTheSchoolsOwnPropertiesWithTitledColumns) {
    db::Query& query = open(QStringLiteral("school_001"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Свойства ОУ"));
    EXPECT_TRUE(seek(query, QStringLiteral("test_a")));
    EXPECT_EQ(query.field(QStringLiteral("note")).asString(), QStringLiteral("Описание А")) << "not another school's row";
    auto* grid = window_->findChild<QTableView*>(QStringLiteral("grid_propery"));
    ASSERT_TRUE(grid);
    const QStringList titles = {QStringLiteral("Системное имя"), QStringLiteral("Описание"), QStringLiteral("Значение")};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_EQ(grid->columnWidth(2), 250);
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
        db::Query& query = open(QString::fromLatin1(c.login));
        if (c.row) {
            ASSERT_TRUE(seek(query, QString::fromLatin1(c.row)));
            query.edit();
        } else {
            query.insert();
        }
        for (const auto& [field, value] : c.fields) query.field(QString::fromLatin1(field)).setValue(value);
        query.post();
        EXPECT_EQ(query.state(), db::Query::State::Browse);
        for (const Held& h : c.held)
            EXPECT_EQ(valueAs(QString::fromLatin1(h.login), QString::fromLatin1(h.table), QString::fromLatin1(h.name),
                              QString::fromLatin1(h.column)),
                      h.value)
                << h.login << " " << h.table << " " << h.name << " " << h.column;
        close();
        removeRows();
        setUpRows();
    }
}

TEST_F(RefPropertyTest, CancelSendsNothing) {
    db::Query& query = open(QStringLiteral("school_001"));
    query.insert();
    query.field(QStringLiteral("name")).setValue(QStringLiteral("test_cancelled"));
    query.cancel();
    ASSERT_TRUE(seek(query, QStringLiteral("test_b")));
    query.edit();
    query.field(QStringLiteral("note")).setValue(QStringLiteral("не сохранять"));
    query.cancel();
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_cancelled"),
                      QStringLiteral("name")),
              QStringLiteral("<none>"));
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_b"),
                      QStringLiteral("note")),
              QStringLiteral("Описание Б"));
}

TEST_F(RefPropertyTest, FailingPostIsLoggedRaisedAndKeepsTheRowBeingEdited) {
    db::Query& query = open(QStringLiteral("school_001"));
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    auto count = [&admin] {
        db::Query q(admin.get());
        q.setSql(QStringLiteral("select count(*) as n from admin.message_log where schema = 'school_001' and "
                                "module_name = 'ref_propery'"));
        q.open();
        return q.field(QStringLiteral("n")).asInteger();
    };
    const auto before = count();

    query.insert();
    query.field(QStringLiteral("name")).setValue(QStringLiteral("test_a"));  // the name is taken
    query.field(QStringLiteral("property_value")).setValue(QStringLiteral("дубль"));
    EXPECT_THROW(query.post(), api::AppError);

    EXPECT_EQ(query.state(), db::Query::State::Insert);
    EXPECT_EQ(query.field(QStringLiteral("property_value")).asString(), QStringLiteral("дубль"));
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(valueAs(QStringLiteral("school_001"), QStringLiteral("ref_property"), QStringLiteral("test_a"),
                      QStringLiteral("property_value")),
              QStringLiteral("1"));
}

}  // namespace
