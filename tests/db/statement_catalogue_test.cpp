// The statement catalogue: entries read from their file, fetched by name or by the login's
// variant, and a school's schema spliced only when it is a plain identifier.

#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/statement_catalogue.h"

namespace {

// Four entries, each made of -- @tag lines, the SQL text and a ;; line closing it: read_pupils for
// school logins, two report_group variants told apart by #1 and #2 and by @login, and corpus_name
// for any login with a {schema} placeholder.
const char* kArea = R"(-- @name read_pupils
-- @login school
-- @kind open
-- @params corpus_id:int
-- @schema none
select a.account_id
  from accounts a
 where a.corpus = :corpus_id
;;

-- @name report_group#1
-- @login admin
-- @kind open
-- @params group:int
-- @schema none
select r.report_id from dorv.sys_report r where r.report_group = :group
;;

-- @name report_group#2
-- @login school
-- @kind open
-- @params group:int
-- @schema none
select r.report_id from sys_report r where r.report_group = :group
;;

-- @name corpus_name
-- @login any
-- @kind open
-- @params note:text
-- @schema spliced
select o.name from {schema}. ref_corpus o where o.note = :note
;;
)";

// Each test builds its own catalogue with kArea registered as the area 'pupils' from the file name
// 'pupils.sql'.
db::StatementCatalogue catalogue() {
    db::StatementCatalogue c;
    c.addArea(QStringLiteral("pupils"), QString::fromUtf8(kArea), QStringLiteral("pupils.sql"));
    return c;
}

TEST(StatementCatalogueTest, FetchesByNameAndByTheLoginsVariant) {
    const db::StatementCatalogue c = catalogue();
    const db::CatalogueEntry& pupils = c.entry(QStringLiteral("pupils"), QStringLiteral("read_pupils"), QStringLiteral("school"));
    // The entry text is the SQL between the tags and ;; without the trailing newline; params holds
    // name and type pairs, with the type second.
    EXPECT_EQ(pupils.text, QStringLiteral("select a.account_id\n  from accounts a\n where a.corpus = :corpus_id"));
    EXPECT_TRUE(pupils.reads());
    ASSERT_EQ(pupils.params.size(), 1);
    EXPECT_EQ(pupils.params.first().second, QStringLiteral("int"));

    EXPECT_TRUE(c.entry(QStringLiteral("pupils"), QStringLiteral("report_group"), QStringLiteral("admin"))
                    .text.contains(QLatin1String("dorv.sys_report")));
    // report_group is asked for without its suffix and the login kind picks the variant: school
    // gives #2, admin gives #1, and dorv, matching neither, throws.
    EXPECT_EQ(c.entry(QStringLiteral("pupils"), QStringLiteral("report_group"), QStringLiteral("school")).name,
              QStringLiteral("report_group#2"));
    EXPECT_THROW(c.entry(QStringLiteral("pupils"), QStringLiteral("report_group"), QStringLiteral("dorv")), db::DbError);
    EXPECT_THROW(c.entry(QStringLiteral("pupils"), QStringLiteral("no_such"), QStringLiteral("school")), db::DbError);
    EXPECT_THROW(c.entry(QStringLiteral("other"), QStringLiteral("read_pupils"), QStringLiteral("school")), db::DbError);
    // loginKind maps numbered logins such as school_017 and chgard_003 to school, while each
    // service login is its own kind.
    EXPECT_EQ(db::loginKind(QStringLiteral("school_017")), QStringLiteral("school"));
    EXPECT_EQ(db::loginKind(QStringLiteral("chgard_003")), QStringLiteral("school"));
    for (const char* service : {"dorv", "dorv_technolog", "admin"})
        EXPECT_EQ(db::loginKind(QString::fromLatin1(service)), QString::fromLatin1(service));
}

TEST(StatementCatalogueTest, SplicesOnlyAPlainSchemaName) {
    const db::StatementCatalogue c = catalogue();
    const db::CatalogueEntry& spliced = c.entry(QStringLiteral("pupils"), QStringLiteral("corpus_name"), QStringLiteral("dorv"));
    // textFor puts the schema name where {schema} stood and leaves the rest untouched, including
    // the space after the dot and :note.
    EXPECT_EQ(spliced.textFor(QStringLiteral("school_001")),
              QStringLiteral("select o.name from school_001. ref_corpus o where o.note = :note"));
    // Refused: empty, a capital letter, a second statement, a leading digit, a hyphen, quotes, a
    // trailing space and Cyrillic letters; a 64-letter name is refused too.
    for (const char* bad : {"", "School_001", "school_001; drop table x", "1school", "school-1", "\"school_001\"",
                            "school_001 ", "школа"})
        EXPECT_THROW(spliced.textFor(QString::fromUtf8(bad)), db::DbError) << bad;
    EXPECT_THROW(spliced.textFor(QString(64, u'a')), db::DbError);

    const db::CatalogueEntry& plain = c.entry(QStringLiteral("pupils"), QStringLiteral("read_pupils"), QStringLiteral("school"));
    // An entry without the spliced tag refuses textFor even for a valid schema name.
    EXPECT_THROW(plain.textFor(QStringLiteral("school_001")), db::DbError);
}

TEST(StatementCatalogueTest, RefusesAMalformedFile) {
    const struct { const char* why; const char* text; } cases[] = {
        {"unknown tag", "-- @name a\n-- @kind open\n-- @colour red\nselect 1\n;;\n"},
        {"no kind", "-- @name a\nselect 1\n;;\n"},
        {"no name", "-- @kind open\nselect 1\n;;\n"},
        {"no text", "-- @name a\n-- @kind open\n;;\n"},
        {"not closed", "-- @name a\n-- @kind open\nselect 1\n"},
        {"text outside an entry", "select 1\n"},
        {"schema tag without the placeholder", "-- @name a\n-- @kind open\n-- @schema spliced\nselect 1\n;;\n"},
        {"placeholder without the schema tag", "-- @name a\n-- @kind open\nselect 1 from {schema}.t\n;;\n"},
        {"a name twice", "-- @name a\n-- @kind open\nselect 1\n;;\n-- @name a\n-- @kind open\nselect 2\n;;\n"},
    };
    // Each malformed text makes addArea throw on a fresh catalogue, so no case depends on what
    // another left behind.
    for (const auto& c : cases) {
        db::StatementCatalogue catalogue;
        EXPECT_THROW(catalogue.addArea(QStringLiteral("x"), QString::fromUtf8(c.text), QStringLiteral("x.sql")), db::DbError)
            << c.why;
    }
}

}  // namespace
