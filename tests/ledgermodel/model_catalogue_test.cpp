// The catalogue of accounting models on the server: only the administrator reaches it, and
// only through the navigator's statements (reading, adding and renaming models, renaming
// views and node classes); links and deletes go through the catalogue's functions. A school
// login and the staff login are refused whatever they send. The ids (9690..) name nothing.

#include <gtest/gtest.h>

#include <QStringList>

#include "db/connection.h"
#include "db/db_error.h"
#include "test_cluster.h"

namespace {

// The sqlstate the server answers the statement with, "" when it is run.
QString refusal(db::Connection& connection, const QString& sql) {
    try {
        connection.execute(sql);
        return {};
    } catch (const db::DbError& e) {
        return e.sqlstate();
    }
}

const QString kDenied = QStringLiteral("42501");

TEST(ModelCatalogueTest, SchoolAndStaffLoginsCannotReachTheCatalogue) {
    const QStringList statements = {
        QStringLiteral("select count(*) from school_001.sys_model"),
        QStringLiteral("select count(*) from school_001.sys_view_analist"),
        QStringLiteral("insert into school_001.sys_model values (9690, 'x')"),
        QStringLiteral("update school_001.sys_view set name = name where view_id = 9690"),
        QStringLiteral("select school_001.delete_model(9690)"),
        QStringLiteral("select school_001.insert_sys_view(9690, 'x', 9690)"),
        QStringLiteral("select school_001.delete_view(9690)"),
        QStringLiteral("select school_001.insert_sys_node(9690, 'x', 'x', 1, 9690)"),
        QStringLiteral("select school_001.delete_node(9690)"),
    };
    for (const char* login : {"school_001", "school_002", "dorv"}) {
        auto connection = testsupport::connectAs(QString::fromLatin1(login));
        for (const QString& sql : statements) EXPECT_EQ(refusal(*connection, sql), kDenied) << login << ": " << sql.toStdString();
    }
}

TEST(ModelCatalogueTest, TheAdministratorLinksAndDeletesOnlyThroughTheFunctions) {
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    admin->execute(QStringLiteral("begin"));
    for (const char* sql : {"delete from school_001.sys_model where model_id = 9690",
                            "delete from school_001.sys_view where view_id = 9690",
                            "insert into school_001.sys_view values (9690, 'x')",
                            "insert into school_001.sys_model_view values (1, 9690)",
                            "insert into school_001.sys_view_analist values (1, 1, 9)",
                            "update school_001.sys_view_analist set level = 9 where view_id = 9690",
                            "update school_001.sys_model set model_id = 9691 where model_id = 9690"}) {
        admin->execute(QStringLiteral("savepoint s"));
        EXPECT_EQ(refusal(*admin, QString::fromLatin1(sql)), kDenied) << sql;
        admin->execute(QStringLiteral("rollback to savepoint s"));
    }
    // the functions do it: a model, its view with a node, then all of it deleted
    admin->execute(QStringLiteral("insert into school_001.sys_model values (9690, 'Тест')"));
    admin->execute(QStringLiteral("select school_001.insert_sys_view(9690, 'Тест', 9690)"));
    admin->execute(QStringLiteral("select school_001.insert_sys_node(9690, 'f', 'Тест', 1, 9690)"));
    // a level below 1 is refused
    admin->execute(QStringLiteral("savepoint s"));
    EXPECT_EQ(refusal(*admin, QStringLiteral("select school_001.insert_sys_node(9691, 'f', 'Тест', 0, 9690)")),
              QStringLiteral("23514"));
    admin->execute(QStringLiteral("rollback to savepoint s"));
    EXPECT_EQ(refusal(*admin, QStringLiteral("select school_001.delete_node(9690)")), QString());
    EXPECT_EQ(refusal(*admin, QStringLiteral("select school_001.delete_view(9690)")), QString());
    EXPECT_EQ(refusal(*admin, QStringLiteral("select school_001.delete_model(9690)")), QString());
    admin->execute(QStringLiteral("rollback"));
}

}  // namespace
