/*
 * Checks db::parseNamedSql, which turns each :name parameter into a numbered $n placeholder and
 * lists each name once in order of first use. It also checks that db::Query::addSql takes its
 * parameters from the joined text rather than from each line. The cases cover colons that are not
 * parameters: quoted strings and identifiers, :: casts, comments, dollar quoting and array slices.
 */
#include <gtest/gtest.h>

#include "db/named_sql.h"
#include "db/query.h"

namespace {

// One parsing case: the input text, the text expected after substitution, and the parameter names
// in order of first appearance.
struct Case {
    const char* sql;
    const char* expected;
    QStringList names;
};

class NamedSqlTest : public ::testing::TestWithParam<Case> {};

TEST_P(NamedSqlTest, PlaceholdersReplaceOnlyRealParameters) {
    const Case& c = GetParam();
    const db::NamedSql parsed = db::parseNamedSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(QString::fromUtf8(parsed.text), QString::fromUtf8(c.expected));
    EXPECT_EQ(parsed.names, c.names);
}

// Worked examples: ':p' and ':P' both become $1 and only 'p' is listed, so names match regardless
// of case and keep their first spelling; ':1c_code' shows a name may start with a digit, and
// ':имя' that it may use non-Latin letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, NamedSqlTest,
    ::testing::Values(
        Case{"select * from f(:x_a, :x_b)", "select * from f($1, $2)", {"x_a", "x_b"}},
        Case{"where r.user_name =:username", "where r.user_name =$1", {"username"}},
        Case{"a = :p and b = :P", "a = $1 and b = $1", {"p"}},  // one name, one placeholder
        Case{"select ':no', \"a:b\" from t where x = :yes", "select ':no', \"a:b\" from t where x = $1", {"yes"}},
        Case{"select 'it''s :no' || :yes", "select 'it''s :no' || $1", {"yes"}},
        Case{"select x::date, :d", "select x::date, $1", {"d"}},
        Case{"-- :no\nselect :yes /* :no */", "-- :no\nselect $1 /* :no */", {"yes"}},
        Case{"do $$ begin x := :no; end $$; select :yes", "do $$ begin x := :no; end $$; select $1", {"yes"}},
        Case{"select $body$ :no $body$, :yes", "select $body$ :no $body$, $1", {"yes"}},
        Case{"select arr[1:2] from t", "select arr[1:2] from t", {}},
        Case{"set corpus_1c_code = :1c_code", "set corpus_1c_code = $1", {"1c_code"}},
        Case{"values (:имя)", "values ($1)", {"имя"}}));

// A statement written line by line has the parameters of its whole text: a literal or a
// comment that spans lines neither hides nor invents one.
TEST(QueryTextTest, ParametersAreThoseOfTheWholeTextNotOfEachLine) {
    struct LinesCase {
        QStringList lines;
        QStringList names;
    };
    for (const LinesCase& c : {LinesCase{{"select 'first", "second' || :x"}, {"x"}},
                               LinesCase{{"select 'a", ":y b' as t"}, {}},
                               LinesCase{{"select /* :no", ":still_no */ :yes"}, {"yes"}},
                               LinesCase{{"select $$ :no", "$$, :a,", ":b"}, {"a", "b"}},
                               LinesCase{{"select :a", "-- :no", ", :a, :c"}, {"a", "c"}}}) {
        db::Query q;
        for (const QString& line : c.lines) q.addSql(line);
        EXPECT_EQ(q.paramNames(), c.names) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(db::parseNamedSql(q.sql()).names, q.paramNames()) << "as it will be sent";
    }
}

// Adding a line reparses the parameters, yet the value already bound to 'a' survives while 'b' is
// appended after it.
TEST(QueryTextTest, ValuesBoundBeforeALineIsAddedStay) {
    db::Query q;
    q.addSql(QStringLiteral("select :a,"));
    q.param(QStringLiteral("a")).setInteger(7);
    q.addSql(QStringLiteral(":b"));
    EXPECT_EQ(q.param(QStringLiteral("a")).value().toInt(), 7);
    EXPECT_EQ(q.paramNames(), (QStringList{"a", "b"}));
}

}  // namespace
