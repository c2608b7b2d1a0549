// Every statement the client sends must be accepted by the server as the login that sends
// it. The statements are read from the very catalogue files the client compiles in, and each
// is built the way the client builds it (its text for the school's schema where it splices
// one, its ":name" parameters bound with their types). The server then prepares it as that
// login; a statement that only reads is also run on the demo data inside a read-only
// transaction; one that writes is planned (EXPLAIN checks the privileges on every table and
// function it touches) and rolled back, so nothing changes.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/named_sql.h"
#include "db/query.h"
#include "db/statement_catalogue.h"
#include "test_cluster.h"

namespace {

const db::StatementCatalogue& catalogueFrom(const QStringList& files) {
    auto* catalogue = new db::StatementCatalogue;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
        catalogue->addArea(QFileInfo(path).completeBaseName(), QString::fromUtf8(file.readAll()), path);
    }
    return *catalogue;
}

// What the client compiles in.
const db::StatementCatalogue& sent() {
    static const db::StatementCatalogue& catalogue =
        catalogueFrom(QString::fromUtf8(DORV_STATEMENT_FILES).split(u'|', Qt::SkipEmptyParts));
    return catalogue;
}

// The statements of windows still to be built.
const db::StatementCatalogue& upcoming() {
    static const db::StatementCatalogue& catalogue = [] {
        QStringList files;
        for (const QFileInfo& info : QDir(QStringLiteral(DORV_UPCOMING_STATEMENTS_DIR))
                                         .entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << info.absoluteFilePath();
        return std::cref(catalogueFrom(files));
    }();
    return catalogue;
}

QStringList loginsOf(const db::CatalogueEntry& s) {
    if (s.login == QLatin1String("school")) return {QStringLiteral("school_001")};
    if (s.login == QLatin1String("any")) return {QStringLiteral("school_001"), QStringLiteral("dorv")};
    return {s.login};
}

// Parameters the server checks against its catalogue: the administrator's migration
// functions and template multiplier refuse a schema, table or function that is not there.
const QHash<QString, QString>& namedSamples() {
    static const QHash<QString, QString> samples = {
        {QStringLiteral("src"), QStringLiteral("school_001")},        {QStringLiteral("dst"), QStringLiteral("school_001")},
        {QStringLiteral("s_src"), QStringLiteral("school_001")},      {QStringLiteral("s_dst"), QStringLiteral("school_001")},
        {QStringLiteral("schema_src"), QStringLiteral("school_001")}, {QStringLiteral("schema_dst"), QStringLiteral("school_001")},
        {QStringLiteral("t_name"), QStringLiteral("pay_list")},       {QStringLiteral("func_name"), QStringLiteral("get_node_saldo")},
        // the template multiplier: a school, and a template that writes (refused read-only)
        {QStringLiteral("p_schema"), QStringLiteral("school_001")},   {QStringLiteral("p_search"), QStringLiteral("sch")},
        {QStringLiteral("p_template"), QStringLiteral("create table sch.acceptance_probe (id integer)")}};
    return samples;
}

// A sample value of the catalogued type; a user name is the login's own, as the client sends.
void bindSample(db::Param& p, const QString& type, const QString& login) {
    if (p.name().endsWith(QLatin1String("user_name"), Qt::CaseInsensitive)) p.setText(login);
    else if (namedSamples().contains(p.name().toLower())) p.setText(namedSamples().value(p.name().toLower()));
    else if (type == QLatin1String("int")) p.setInteger(1);
    else if (type == QLatin1String("float")) p.setFloat(1.5);
    else if (type == QLatin1String("date")) p.setDate(QDate(2026, 11, 2));
    else if (type == QLatin1String("datetime")) p.setDateTime(QDateTime(QDate(2026, 11, 2), QTime(10, 0)));
    else if (type == QLatin1String("textdate")) p.setText(QStringLiteral("02.11.2026"));
    else if (type == QLatin1String("bool")) p.setBool(true);
    else p.setText(QStringLiteral("1"));
}

// The statement as the client builds it, with sample values of the catalogued types.
void build(db::Query& q, const db::CatalogueEntry& s, const QString& login) {
    q.setSql(s.textFor(s.spliced ? QStringLiteral("school_001") : QString()));
    for (const auto& [name, type] : s.params) bindSample(q.param(name), type, login);
}

// libpq's prepare of the text as the client sends it: names resolve and types check.
void prepareOnServer(db::Connection& conn, db::Query& q) {
    const db::NamedSql parsed = db::parseNamedSql(q.sql());
    std::vector<Oid> types;
    for (const QString& name : parsed.names) types.push_back(q.param(name).oid());
    PGresult* r = PQprepare(conn.handle(), "acceptance", parsed.text.constData(), int(types.size()), types.data());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (!ok) throw db::DbError(message);
    conn.execute(QStringLiteral("deallocate acceptance"));
}

class StatementAcceptanceTest : public ::testing::TestWithParam<int> {};

TEST_P(StatementAcceptanceTest, AcceptedAsItsLogin) {
    const db::CatalogueEntry& s = sent().entries().at(GetParam());
    const std::string where = (s.area + u'/' + s.name).toStdString();

    // The catalogue names the parameters the text uses, in order of first use.
    {
        db::Query q;
        q.setSql(s.textFor(s.spliced ? QStringLiteral("school_001") : QString()));
        QStringList catalogued;
        for (const auto& p : s.params) catalogued << p.first.toLower();
        QStringList used;
        for (const QString& n : q.paramNames()) used << n.toLower();
        EXPECT_EQ(catalogued, used) << where;
    }

    for (const QString& login : loginsOf(s)) {
        auto conn = testsupport::connectAs(login);
        const std::string as = where + " as " + login.toStdString();
        db::Query q(conn.get());
        build(q, s, login);
        try {
            prepareOnServer(*conn, q);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << as << " is not accepted: " << e.what() << "\n" << q.sql().toStdString();
            continue;
        }
        bool writes = !s.reads();
        if (s.reads()) {
            conn->execute(QStringLiteral("begin transaction read only"));
            try {
                q.open();
            } catch (const db::DbError& e) {
                if (e.sqlstate() == QLatin1String("25006")) writes = true;
                else ADD_FAILURE() << as << " fails on the demo data: " << e.what() << "\n" << q.sql().toStdString();
            }
            conn->execute(QStringLiteral("rollback"));
        }
        if (writes) {
            conn->execute(QStringLiteral("begin"));
            db::Query plan(conn.get());
            plan.setSql(QStringLiteral("explain ") + q.sql());
            for (const auto& [name, type] : s.params) bindSample(plan.param(name), type, login);
            try {
                plan.open();
            } catch (const db::DbError& e) {
                ADD_FAILURE() << as << " is refused: " << e.what() << "\n" << q.sql().toStdString();
            }
            conn->execute(QStringLiteral("rollback"));
        }
    }
}

std::vector<int> allSent() {
    std::vector<int> entries(sent().entries().size());
    for (int i = 0; i < int(entries.size()); ++i) entries[size_t(i)] = i;
    return entries;
}

std::string testName(const ::testing::TestParamInfo<int>& info) {
    const db::CatalogueEntry& s = sent().entries().at(info.param);
    std::string name = (s.area + u'_' + s.name + u'_' + s.login).toStdString();
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StatementAcceptanceTest, ::testing::ValuesIn(allSent()), testName);

TEST(StatementCatalogueTest, SentAndUpcomingTogetherHoldEveryArea) {
    QSet<QString> areas;
    for (const auto* catalogue : {&sent(), &upcoming()})
        for (const db::CatalogueEntry& s : catalogue->entries()) areas.insert(s.area);
    EXPECT_GE(areas.size(), 17);
    EXPECT_GE(sent().entries().size() + upcoming().entries().size(), 370);
}

}  // namespace
