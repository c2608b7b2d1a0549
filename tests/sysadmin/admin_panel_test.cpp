// The administrator's workstation loaded from its plug-in as the administrator: the migration
// script between two schemas built through the window and run back through its template
// multiplier until the schemas match, the multiplier keeping each schema's outcome apart,
// the journals, and the feature switches. Everything is done on the window's session and
// goes with its rollback (the multiplier's DDL included).

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTabWidget>

#include "db/query.h"
#include "today.h"
#include "module_window_test.h"
#include "test_cluster.h"
#include "scripted_messages.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/db_navigator.h"

namespace {

// The working day of the tests: the journals open on its month.
const QDate kToday(2026, 11, 16);

// Each test builds a fresh fixture, which opens the admin plug-in's window as the admin login on
// the day kToday. The helpers below drive that window the way a user does: clicks, typed keys,
// ticked list items.
class AdminPanelTest : public testsupport::ModuleWindowTest {
protected:
    AdminPanelTest() {
        // The day is set before the window opens, because the month and year fields of both
        // journals are filled as the window opens (checked in the first test).
        api::setToday(kToday);
        openWindow(QStringLiteral("admin"), QStringLiteral("pkg_sysadmin"), QStringLiteral("Tfrm_admin_panel"));
    }

    // The widget is looked up by its object name, which is given as a Latin-1 literal.
    template <class T>
    T& w(const char* name) { return child<T>(QString::fromLatin1(name)); }
    api::DbGrid& grid(const char* name) { return w<api::DbGrid>(name); }
    // The column is found by its field name, so the test does not depend on the grid's column
    // order; values come top to bottom as the grid shows them.
    QStringList shown(const char* gridName, const char* field) {
        api::DbGrid& g = grid(gridName);
        return testsupport::shownColumn(g, g.columnOf(QString::fromLatin1(field)));
    }
    // Splits the memo on newlines. An empty memo gives one empty string, not an empty list.
    QStringList lines(const char* memo) { return w<QPlainTextEdit>(memo).toPlainText().split(u'\n'); }
    // The tab is clicked rather than the page set as current, so the visibility and ownership
    // checks of clickTab apply.
    void showPage(const char* page) { testsupport::clickTab(w<QTabWidget>("page_admin"), w<QWidget>(page)); }

    // Types into a field as the user does: the old text selected with Shift+Home and erased.
    void typeInto(QWidget& field, const QString& text) {
        // End followed by Shift+Home selects the whole one-line text and Backspace erases it, so
        // the new text never mixes with the old. Typing "2026" over "2025" leaves "2026".
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_End);
        QTest::keyClick(&field, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(&field, Qt::Key_Backspace);
        testsupport::type(field, text);
    }
    // The schema is typed into the editable combo's line edit instead of being picked from the
    // list, so blank or empty names (see the cases below) can be entered too.
    void chooseSchema(const char* field, const QString& schema) { typeInto(*w<QComboBox>(field).lineEdit(), schema); }

    // The template page's schema list with exactly these ticked (a click on "Ни одной", then
    // Space on each).
    void tickOnly(const QStringList& schemas) {
        // The "no schemas" button clears every tick first, so only the given schemas end up
        // ticked.
        click(QStringLiteral("btn_no_schemas"));
        auto& list = w<QListWidget>("list_schemas");
        for (const QString& schema : schemas) {
            const auto items = list.findItems(schema, Qt::MatchExactly);
            // Each schema must match exactly one item. Space toggles the current item, and the
            // check after it catches a toggle that unticked the item instead.
            ASSERT_EQ(items.size(), 1) << schema.toStdString();
            testsupport::clickCell(list, list.indexFromItem(items.first()));
            QTest::keyClick(&list, Qt::Key_Space);
            ASSERT_EQ(items.first()->checkState(), Qt::Checked) << schema.toStdString();
        }
    }
    // Runs a template in the ticked schemas, answering Yes.
    void runTemplate(const QString& text, const QString& search, const QStringList& schemas) {
        showPage("tab_template");
        w<QPlainTextEdit>("memo_ddl_template").setPlainText(text);
        typeInto(w<QLineEdit>("ed_source"), search);
        tickOnly(schemas);
        // Messages are cleared and a Yes is queued before the click, so the run's confirmation
        // question is answered and the last message is the run's outcome.
        messages->clear();
        messages->answer(true);
        click(QStringLiteral("btn_run_template"));
    }
    // "Список объектов" from one schema to another.
    QStringList listObjects(const QString& source, const QString& target) {
        // The grid column is read after the click, so it holds the listing for this pair of
        // schemas.
        showPage("tab_schema");
        chooseSchema("ed_src_schema", source);
        chooseSchema("ed_dst_schema", target);
        click(QStringLiteral("btn_list_obj"));
        return shown("grid_obj", "x_name_obj");
    }
    bool tableExists(const QString& schema, const QString& table) {
        // pg_class holds indexes as well as tables, which is how a later check finds an index by
        // its name. The schema and table are pasted into the SQL as given.
        return scalar(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                     "where n.nspname = '%1' and c.relname = '%2'")
                          .arg(schema, table)) == QLatin1String("1");
    }
    // Whether the school's login may read a table of its schema.
    bool schoolReads(const QString& schema, const QString& table) {
        // The schema name doubles as the role name in '%1'. A missing table yields no row, and the
        // comparison then gives false.
        return scalar(QStringLiteral("select has_table_privilege('%1', c.oid, 'select')::text from pg_class c "
                                     "join pg_namespace n on n.oid = c.relnamespace where n.nspname = '%1' and c.relname = '%2'")
                          .arg(schema, table)) == QLatin1String("true");
    }
    // Joins every message shown so far, one per line, for the failure output.
    QString allMessages() { return messages->texts().join(u'\n'); }
};

TEST_F(AdminPanelTest, OpensOnTheSchemasWithEverySchemaOfferedAndTheCurrentMonth) {
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Рабочее место администратора ИС"));
    auto& pages = w<QTabWidget>("page_admin");
    EXPECT_EQ(pages.currentWidget()->objectName(), QStringLiteral("tab_schema"));
    QStringList captions;
    for (int i = 0; i < pages.count(); ++i) captions << pages.tabText(i);
    // The captions are compared in tab order.
    EXPECT_EQ(captions, (QStringList{"Активные схемы", "Журнал аутентификации пользователей", "Консоль ошибок", "DDL по шаблону",
                                     "Права доступа"}));
    // The server's schema list is the expected content and order of all three schema combos and of
    // the template's tick list; at least two schemas are needed for a source and a target.
    const QStringList schemas = column(QStringLiteral("select x_schema from admin.get_schema_list()"));
    ASSERT_GE(schemas.size(), 2);
    for (const char* field : {"ed_src_schema", "ed_dst_schema", "ed_log_schema"}) {
        auto& box = w<QComboBox>(field);
        QStringList items;
        for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
        EXPECT_EQ(items, schemas) << field;
        EXPECT_EQ(box.currentText(), schemas.first()) << field;
    }
    QStringList ticked;
    auto& list = w<QListWidget>("list_schemas");
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) ticked << list.item(i)->text();
    EXPECT_EQ(ticked, schemas) << "the template goes to every schema unless the administrator unticks some";
    const QString month = QString::number(kToday.month());
    const QString year = QString::number(kToday.year());
    // Both journals, sign-ins and the error console, must open on the month and year of kToday.
    for (auto [months, yearField] : {std::pair{"db_months", "ed_year"}, std::pair{"db_months_err_log", "ed_year_err_log"}}) {
        EXPECT_EQ(w<api::DbLookupCombo>(months).keyValue().toString(), month) << months;
        EXPECT_EQ(w<QLineEdit>(yearField).text(), year) << yearField;
    }
    EXPECT_TRUE(messages->shown().isEmpty()) << allMessages().toStdString();
}

TEST_F(AdminPanelTest, TheListNeedsBothSchemasAndTheScriptNeedsTheList) {
    // Asked for a script before any listing, the window warns and builds nothing.
    click(QStringLiteral("btn_get_script"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Для корректной генерации скрипта сначала необходимо получить список объектов. "));
    struct Case {
        const char* source;
        const char* target;
        const char* warning;
    };
    // Two spaces count as no source schema, and an empty text as no target. Each case must show
    // exactly one warning and leave the listing query closed.
    for (const Case& c : {Case{"  ", "school_002", "Для построения списка объектов необходимо указать схему-источник. "},
                          Case{"school_001", "", "Для построения списка объектов необходимо указать схему-получателя. "}}) {
        messages->clear();
        chooseSchema("ed_src_schema", QString::fromLatin1(c.source));
        chooseSchema("ed_dst_schema", QString::fromLatin1(c.target));
        click(QStringLiteral("btn_list_obj"));
        ASSERT_EQ(messages->shown().size(), 1) << c.warning;
        EXPECT_EQ(messages->lastText(), QString::fromUtf8(c.warning));
        EXPECT_FALSE(w<db::Query>("z_list_obj").isOpen());
    }

    // a list read for other schemas is dropped when a schema changes: no script from it
    listObjects(QStringLiteral("school_001"), QStringLiteral("school_002"));
    ASSERT_TRUE(w<db::Query>("z_list_obj").isOpen());
    // Changing either schema after a listing closes the listing's query, so a script cannot be
    // built from the list of another pair of schemas.
    chooseSchema("ed_dst_schema", QStringLiteral("school_004"));
    EXPECT_FALSE(w<db::Query>("z_list_obj").isOpen());
    messages->clear();
    click(QStringLiteral("btn_get_script"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Для корректной генерации скрипта сначала необходимо получить список объектов. "));
    EXPECT_TRUE(w<QPlainTextEdit>("memo_text").toPlainText().isEmpty());
}

// A table, a column, indexes and a grant made in school_001 only, a column type changed and a
// grant dropped in school_002: listed, scripted in school_002's names and, once the cluster
// owner has run the script there (as the administrator does with psql), no longer different;
// the same script run a second time fails nowhere.
// The schemas are the shared test cluster's: what the test changed is undone at its end.
TEST_F(AdminPanelTest, TheScriptRunOnTheTargetMakesItMatchTheSource) {
    // Reads the declared type of ref_class.name in school_002. The same query with school_001 put
    // in gives the original type, which the script must restore and the undo puts back.
    const QString nameType = QStringLiteral(
        "select format_type(a.atttypid, a.atttypmod) from pg_attribute a join pg_class c on c.oid = a.attrelid "
        "join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'school_002' and c.relname = 'ref_class' "
        "and a.attname = 'name'");
    const QString original = scalar(QString(nameType).replace(QStringLiteral("school_002"), QStringLiteral("school_001")));
    // what school_002 holds now: whatever the script adds besides is dropped at the end
    const QString relations = scalar(QStringLiteral(
        "select string_agg(quote_literal(relname), ',') from pg_class "
        "where relnamespace = 'school_002'::regnamespace and relkind in ('r', 'v', 'm', 'S')"));
    const QString routines = scalar(QStringLiteral(
        "select string_agg(quote_literal(oid::regprocedure::text), ',') from pg_proc "
        "where pronamespace = 'school_002'::regnamespace"));
    // Captured by value so the undo runs after the test body has ended. Ordering by relkind = 'S'
    // sorts false first, so tables and views are dropped before sequences, and cascade takes what
    // depends on them. The grants of school_002 are generated again at the end.
    const auto undo = [this, original, relations, routines] {
        endSession();   // the window's session may hold locks on what is undone
        testsupport::superuserExec(QStringLiteral(
            "drop table if exists school_001.adm_probe;"
            "alter table school_001.pay_list_sp drop column if exists adm_note;"
            "alter table school_002.pay_list_sp drop column if exists adm_note;"
            "alter table school_002.ref_class alter column name type %1;"
            "do $$ declare stmts text[]; x text; begin"
            "  select array_agg(format('drop %s if exists school_002.%I cascade', case c.relkind when 'v' then 'view'"
            "      when 'm' then 'materialized view' when 'S' then 'sequence' else 'table' end, c.relname)"
            "      order by c.relkind = 'S')"
            "    into stmts from pg_class c"
            "    where c.relnamespace = 'school_002'::regnamespace and c.relkind in ('r', 'v', 'm', 'S')"
            "      and c.relname not in (%2);"
            "  stmts := coalesce(stmts, '{}') || coalesce((select array_agg(format('drop routine if exists %s cascade',"
            "      p.oid::regprocedure)) from pg_proc p"
            "    where p.pronamespace = 'school_002'::regnamespace and p.oid::regprocedure::text not in (%3)), '{}');"
            "  foreach x in array stmts loop execute x; end loop;"
            "end $$;"
            "select public.generate_grants_on_school('school_002');").arg(original, relations, routines));
    };
    // The undo runs in a destructor, so it also runs when an ASSERT returns early from the test
    // body, and the shared cluster is put back in every case.
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } atEnd{undo};
    // The differences to be found: a narrower column and a revoked grant in school_002, and in
    // school_001 a new table with an index, a key and a grant, plus a new indexed column on
    // pay_list_sp.
    testsupport::superuserExec(QStringLiteral(
        "alter table school_002.ref_class alter column name type varchar(20);"
        "revoke select on school_002.pay_list_sp from school_002;"
        "create table school_001.adm_probe (id integer primary key, name text default 'нет');"
        "alter table school_001.adm_probe owner to dorv_owner;"
        "create index adm_probe_name on school_001.adm_probe (name);"
        "alter table school_001.pay_list_sp add column adm_note text default 'x';"
        "create index pay_list_sp_adm_note on school_001.pay_list_sp (adm_note);"
        "grant select on school_001.adm_probe to school_001;"));
    // Both assertions confirm the set-up took hold before the window is asked about it.
    ASSERT_NE(scalar(nameType), original);
    ASSERT_FALSE(schoolReads(QStringLiteral("school_002"), QStringLiteral("pay_list_sp")));

    const QStringList before = listObjects(QStringLiteral("school_001"), QStringLiteral("school_002"));
    EXPECT_TRUE(before.contains(QStringLiteral("adm_probe"))) << before.join(u',').toStdString();
    // The row of adm_probe is found by name, so its description is read from the same row of the
    // grid.
    const int row = int(before.indexOf(QStringLiteral("adm_probe")));
    EXPECT_EQ(shown("grid_obj", "descr_obj").value(row), QStringLiteral("Таблица"));
    EXPECT_TRUE(grid("grid_obj").isColumnHidden(grid("grid_obj").columnOf(QStringLiteral("t_obj"))));

    messages->clear();
    click(QStringLiteral("btn_get_script"));
    EXPECT_EQ(allMessages(), QStringLiteral("Создание скрипта миграции завершено. "));
    const QString script = w<QPlainTextEdit>("memo_text").toPlainText();
    EXPECT_TRUE(script.contains(QStringLiteral("school_002.adm_probe"))) << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("adm_note"))) << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("school_001"))) << "the script is in the target's names";
    // The script ends with the grant regeneration for the target, with a line holding one space
    // before it.
    EXPECT_EQ(lines("memo_text").last(), QStringLiteral("select public.generate_grants_on_school('school_002');"));
    EXPECT_EQ(lines("memo_text").value(lines("memo_text").size() - 2), QStringLiteral(" "));

    click(QStringLiteral("btn_copy_buffer"));
    // The clipboard must get exactly the memo's text.
    EXPECT_EQ(QApplication::clipboard()->text(), script);

    EXPECT_TRUE(script.contains(QStringLiteral("add constraint adm_probe_pkey"))) << script.toStdString();
    testsupport::superuserExec(script);
    // superuserExec throws on a non-zero exit, so the second run passing shows that every
    // statement of the script can run again.
    testsupport::superuserExec(script);  // a second run finds everything there and goes on
    EXPECT_TRUE(tableExists(QStringLiteral("school_002"), QStringLiteral("adm_probe")));
    // This name is an index, found through pg_class.
    EXPECT_TRUE(tableExists(QStringLiteral("school_002"), QStringLiteral("pay_list_sp_adm_note")));
    EXPECT_TRUE(schoolReads(QStringLiteral("school_002"), QStringLiteral("adm_probe")));
    EXPECT_TRUE(schoolReads(QStringLiteral("school_002"), QStringLiteral("pay_list_sp")));
    EXPECT_EQ(scalar(nameType), original);
    // After the script has run, a new listing no longer names the table.
    EXPECT_FALSE(listObjects(QStringLiteral("school_001"), QStringLiteral("school_002")).contains(QStringLiteral("adm_probe")));

    // compared again: nothing left for the tables or the columns, keys and grants
    messages->clear();
    click(QStringLiteral("btn_get_script"));
    const QString again = w<QPlainTextEdit>("memo_text").toPlainText();
    EXPECT_FALSE(again.contains(QStringLiteral("adm_probe"))) << again.toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("adm_note"))) << again.toStdString();
}

TEST_F(AdminPanelTest, TheTemplateIsWrittenPerSchemaWhateverTheCaseOfTheSearchText) {
    showPage("tab_template");
    // The placeholder appears as SchemaX, schemax and Schemax, so the uppercase search text
    // SCHEMAX shows whether the replacement ignores case.
    w<QPlainTextEdit>("memo_ddl_template").setPlainText(QStringLiteral("grant select on SchemaX.t to schemax; -- Schemax"));
    tickOnly({QStringLiteral("school_001"), QStringLiteral("school_002")});
    struct Case {
        const char* search;
        const char* message;
    };
    // Two spaces count as no search text. The second case must then produce one result line per
    // ticked schema, in the list's order.
    for (const Case& c : {Case{"  ", "Не указан искомый текст"}, Case{"SCHEMAX", "Создание скрипта миграции завершено. "}}) {
        messages->clear();
        typeInto(w<QLineEdit>("ed_source"), QString::fromLatin1(c.search));
        click(QStringLiteral("btn_template_script"));
        EXPECT_EQ(allMessages(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(lines("memo_ddl_result"),
              (QStringList{"grant select on school_001.t to school_001; -- school_001",
                           "grant select on school_002.t to school_002; -- school_002"}));
    // The completion message is an information message, not a warning.
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Information);

    messages->clear();
    // A template of blanks alone is refused before anything is built.
    w<QPlainTextEdit>("memo_ddl_template").setPlainText(QStringLiteral("  "));
    click(QStringLiteral("btn_template_script"));
    EXPECT_EQ(allMessages(), QStringLiteral("Не указан текст шаблона"));
}

// A school made while the window is open (by the cluster owner, committed) is in the next
// "Получить скрипт", ticked; the schemas listed before keep their ticks.
TEST_F(AdminPanelTest, ASchoolMadeAfterTheWindowOpenedIsInTheTemplatesScript) {
    // Every statement is guarded (if exists, a check of pg_roles), so the same drop works before
    // the test, whether or not the school exists, and again at its end.
    const QString drop = QStringLiteral(
        "drop schema if exists school_0zy cascade;"
        "delete from admin.user_rights where user_name = 'school_0zy';"
        "delete from public.ref_edu_org where org_id = 'school_0zy';"
        "do $$ begin if exists (select from pg_roles where rolname = 'school_0zy') then "
        "execute 'drop owned by school_0zy'; execute 'drop role school_0zy'; end if; end $$;");
    testsupport::superuserExec(drop);
    struct AtEnd {
        std::function<void()> run;
        ~AtEnd() { run(); }
    } atEnd{[this, drop] {
        endSession();  // the window's session may hold locks on what goes
        testsupport::superuserExec(drop);
    }};
    showPage("tab_template");
    auto& list = w<QListWidget>("list_schemas");
    // The new school must be absent at the start; only school_001 is ticked.
    ASSERT_TRUE(list.findItems(QStringLiteral("school_0zy"), Qt::MatchExactly).isEmpty());
    tickOnly({QStringLiteral("school_001")});
    w<QPlainTextEdit>("memo_ddl_template").setPlainText(QStringLiteral("create index on sch.pay_list (status);"));
    typeInto(w<QLineEdit>("ed_source"), QStringLiteral("sch"));

    // The lock timeout makes creating the school fail, rather than hang, if the window's open
    // session holds a lock it needs; superuserExec then throws.
    testsupport::superuserExec(QStringLiteral(
        "set lock_timeout = '10s'; select admin.create_school('0zy', 'school', 'Школа, открытая после окна');"));
    messages->clear();
    // The same button that built the earlier scripts now also finds the school made after the
    // window opened.
    click(QStringLiteral("btn_template_script"));
    EXPECT_EQ(allMessages(), QStringLiteral("Создание скрипта миграции завершено. "));
    EXPECT_EQ(lines("memo_ddl_result"), (QStringList{"create index on school_001.pay_list (status);",
                                                     "create index on school_0zy.pay_list (status);"}));
    const auto made = list.findItems(QStringLiteral("school_0zy"), Qt::MatchExactly);
    ASSERT_EQ(made.size(), 1);
    // The new schema arrives ticked, while school_002, unticked by tickOnly, keeps its state.
    EXPECT_EQ(made.first()->checkState(), Qt::Checked);
    EXPECT_EQ(list.findItems(QStringLiteral("school_002"), Qt::MatchExactly).value(0)->checkState(), Qt::Unchecked);
}

TEST_F(AdminPanelTest, ASchemaWhereTheTemplateFailsKeepsNothingAndTheOthersKeepTheirs) {
    // First adm_probe is created in school_002 only, so the second template fails there on its
    // second statement.
    runTemplate(QStringLiteral("create table sch.adm_probe (id integer)"), QStringLiteral("sch"), {QStringLiteral("school_002")});
    ASSERT_EQ(messages->lastText(), QStringLiteral("Шаблон выполнен в схемах: 1 из 1."));

    // Three schemas: school_001 and school_004 succeed, school_002 fails with 42P07 (the table
    // already exists), giving "2 of 3". Since school_002 then has no adm_probe2 either, the first
    // statement was undone along with the failed one.
    runTemplate(QStringLiteral("create table Sch.adm_probe2 (id integer);\ncreate table SCH.adm_probe (id integer);"),
                QStringLiteral("sch"), {QStringLiteral("school_001"), QStringLiteral("school_002"), QStringLiteral("school_004")});
    // The confirmation question and the outcome are the only messages, and the failing schema is
    // named exactly once.
    ASSERT_EQ(messages->shown().size(), 2);  // the question, then the outcome
    EXPECT_TRUE(messages->shown().first().isQuestion);
    const QString outcome = messages->lastText();
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("Шаблон выполнен в схемах: 2 из 3."))) << outcome.toStdString();
    EXPECT_EQ(outcome.count(QStringLiteral("Схема school_002: ")), 1) << outcome.toStdString();
    EXPECT_TRUE(outcome.contains(QStringLiteral("42P07"))) << outcome.toStdString();
    for (const char* schema : {"school_001", "school_004"}) {
        EXPECT_TRUE(tableExists(QString::fromLatin1(schema), QStringLiteral("adm_probe"))) << schema;
        EXPECT_TRUE(tableExists(QString::fromLatin1(schema), QStringLiteral("adm_probe2"))) << schema;
    }
    EXPECT_FALSE(tableExists(QStringLiteral("school_002"), QStringLiteral("adm_probe2")));
    EXPECT_TRUE(w<QPlainTextEdit>("memo_ddl_result").toPlainText().contains(QStringLiteral("create table school_004.adm_probe2")));

    // answered No: nothing runs
    messages->clear();
    // The same template page is reused with a new template; a queued No must leave every schema
    // untouched.
    w<QPlainTextEdit>("memo_ddl_template").setPlainText(QStringLiteral("create table sch.adm_probe3 (id integer)"));
    messages->answer(false);
    click(QStringLiteral("btn_run_template"));
    EXPECT_FALSE(tableExists(QStringLiteral("school_001"), QStringLiteral("adm_probe3")));

    // no schema ticked
    messages->clear();
    // With every tick cleared, the run is refused before any question is asked.
    click(QStringLiteral("btn_no_schemas"));
    click(QStringLiteral("btn_run_template"));
    EXPECT_EQ(allMessages(), QStringLiteral("Не выбрана ни одна схема"));
}

// "Прервать" on the progress bar: the schemas done keep the template, the others are named
// as not processed and have nothing of it.
TEST_F(AdminPanelTest, StoppingTheMultiplierKeepsTheSchemasDoneAndNamesTheRest) {
    const QStringList schemas{QStringLiteral("school_001"), QStringLiteral("school_002"), QStringLiteral("school_004")};
    // The cancel is queued before the click, because the run holds the progress dialog modal. The
    // timer polls every 10 ms until the dialog is up and then presses its cancel.
    testsupport::answerModal<QProgressDialog>([](QProgressDialog& progress) { progress.cancel(); });
    // pg_sleep makes each schema take at least 50 ms, which leaves the polling timer time to
    // cancel before all three are done.
    runTemplate(QStringLiteral("select pg_sleep(0.05); create table sch.adm_probe (id integer);"), QStringLiteral("sch"), schemas);
    const QString outcome = messages->lastText();
    ASSERT_TRUE(outcome.contains(QStringLiteral("Выполнение прервано, не обработаны схемы: "))) << outcome.toStdString();
    // The schemas named after the colon are taken as skipped. Each must lack the table, and each
    // other schema must have it. If the cancel lands after the first schema, done is 1 and the
    // outcome must begin "1 of 3".
    const QString skipped = outcome.section(QStringLiteral("не обработаны схемы: "), 1);
    int done = 0;
    for (const QString& schema : schemas) {
        const bool wasSkipped = skipped.contains(schema);
        EXPECT_NE(tableExists(schema, QStringLiteral("adm_probe")), wasSkipped) << schema.toStdString();
        if (!wasSkipped) ++done;
    }
    EXPECT_TRUE(outcome.startsWith(QStringLiteral("Шаблон выполнен в схемах: %1 из 3.").arg(done))) << outcome.toStdString();
    // An interrupted run ends with a warning, not an information message.
    EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Warning);
}

TEST_F(AdminPanelTest, TheSignInJournalShowsTheChosenSchemasMonth) {
    // Four sign-ins: two for school_002 in the journal's month, one for school_004 in the same
    // month, and one for school_002 three days before the month begins.
    connection().execute(QStringLiteral(
        "insert into admin.session_log (entry_date, schema_name, version, mac_addr) values"
        " (timestamp '2026-11-01' + interval '1 day 8 hours', 'school_002', '2.0.0.327', 'AA-BB'),"
        " (timestamp '2026-11-01' + interval '2 days 9 hours', 'school_002', '2.0.0.328', 'CC-DD'),"
        " (timestamp '2026-11-01' + interval '2 days 9 hours', 'school_004', '2.0.0.328', 'EE-FF'),"
        " (timestamp '2026-11-01' - interval '3 days', 'school_002', '2.0.0.326', 'OLD')"));
    showPage("tab_auth");
    auto& schema = w<QComboBox>("ed_log_schema");
    // The schema is picked by setting the index directly; the refresh button then reads the
    // journal.
    schema.setCurrentIndex(schema.findText(QStringLiteral("school_002")));
    click(QStringLiteral("btn_refresh_auth"));
    // The pattern keeps only this test's addresses, since the journal may hold other rows. The
    // expected order is newest first (the later day's CC-DD above AA-BB); school_004's EE-FF
    // matches the pattern but must be filtered out by schema.
    EXPECT_EQ(shown("grid_log", "x_mac_addr").filter(QRegularExpression(QStringLiteral("^[A-F]{2}-"))),
              (QStringList{"CC-DD", "AA-BB"}));
    // The sign-in before the month is excluded by the month filter, and OLD would not pass the
    // pattern anyway, so it is checked on its own.
    EXPECT_FALSE(shown("grid_log", "x_mac_addr").contains(QStringLiteral("OLD")));
    EXPECT_FALSE(shown("grid_log", "x_schema_name").contains(QStringLiteral("school_004")));
    api::DbGrid& log = grid("grid_log");
    QStringList titles;
    // The widths the window gives to the first four columns; each column may be wider only to fit
    // its title and text.
    const int widths[] = {110, 85, 70, 200};
    for (int c = 0; c < log.model()->columnCount(); ++c) {
        titles << log.model()->headerData(c, Qt::Horizontal).toString();
        if (c < 4) testsupport::expectColumnWidth(log, c, widths[c]);
    }
    EXPECT_EQ(titles, (QStringList{"Дата", "Пользователь", "Версия", "MAC адрес"}));

    // an empty year is refused and the current one put back
    typeInto(w<QLineEdit>("ed_year"), QString());
    // Refreshing with the year erased shows a warning and puts the current year back.
    click(QStringLiteral("btn_refresh_auth"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не указан год. "));
    EXPECT_EQ(w<QLineEdit>("ed_year").text(), QString::number(kToday.year()));
    // Letters typed into the year are dropped, so only the digits remain.
    typeInto(w<QLineEdit>("ed_year"), QStringLiteral("20x2a6"));
    EXPECT_EQ(w<QLineEdit>("ed_year").text(), QStringLiteral("2026")) << "the year takes digits only";
}

TEST_F(AdminPanelTest, MarkingAMessageReadTakesItOffTheConsole) {
    // Three console messages of this test, milliseconds apart, all unread (view = 0). The unread
    // query lists them oldest first, while the grid shows them newest first.
    connection().execute(QStringLiteral(
        "insert into admin.message_log (schema, entry_date, message, module_name) values"
        " ('school_001', timestamp '2026-11-01' + interval '1 day 10:00:00.123', 'Консоль-тест: первое', 'mealbook'),"
        " ('school_002', timestamp '2026-11-01' + interval '1 day 10:00:00.456', 'Консоль-тест: второе', 'pupilfile'),"
        " ('school_001', timestamp '2026-11-01' + interval '1 day 10:00:00.789', 'Консоль-тест: третье', 'mealbook')"));
    const QString unread = QStringLiteral(
        "select string_agg(message, ',' order by entry_date) from admin.message_log where view = 0 and message like 'Консоль-тест:%'");
    showPage("tab_err_log");
    click(QStringLiteral("btn_refresh_err"));
    QStringList listed = shown("grid_err_log", "x_message").filter(QStringLiteral("Консоль-тест:"));
    EXPECT_EQ(listed, (QStringList{"Консоль-тест: третье", "Консоль-тест: второе", "Консоль-тест: первое"}));

    // the second one, then the rest
    api::DbGrid& console = grid("grid_err_log");
    const int second = int(shown("grid_err_log", "x_message").indexOf(QStringLiteral("Консоль-тест: второе")));
    // Clicking the second message makes its row current; the mark item works on that row only.
    testsupport::clickCell(console, console.model()->index(second, console.columnOf(QStringLiteral("x_message"))));
    click(QStringLiteral("btn_action_err"));
    choose(QStringLiteral("popup_err"), QStringLiteral("N_mark_err"));
    EXPECT_EQ(scalar(unread), QStringLiteral("Консоль-тест: первое,Консоль-тест: третье"));
    EXPECT_EQ(shown("grid_err_log", "x_message").filter(QStringLiteral("Консоль-тест:")), (QStringList{"Консоль-тест: третье", "Консоль-тест: первое"}));

    click(QStringLiteral("btn_action_err"));
    choose(QStringLiteral("popup_err"), QStringLiteral("N_mark_all_err"));
    // With every test message marked read, string_agg finds no rows and the scalar is empty. The
    // console's query must then hold no rows at all.
    EXPECT_EQ(scalar(unread), QString());
    EXPECT_EQ(w<db::Query>("z_err_log").recordCount(), 0);
    EXPECT_TRUE(messages->shown().isEmpty()) << allMessages().toStdString();
}

// Adds two switches on the server, one on and one off, then shows the access-rights page with its
// grid_acl grid and nav_acl navigator.
class FeatureSwitchesTest : public AdminPanelTest {
protected:
    FeatureSwitchesTest() {
        connection().execute(QStringLiteral(
            "select admin.add_acl_rule('adm_test_on', 'Тест: включена', 1), admin.add_acl_rule('adm_test_off', 'Тест: выключена', 0)"));
        showPage("tab_acl");
    }
    QString status(const QString& name) {
        // The status is returned as text; a switch without a row gives an empty string.
        return scalar(QStringLiteral("select status from admin.acl_sch_func where func_name = '%1'").arg(name));
    }
    // The row is found by the switch's name in the grid. Events are processed after the double
    // click so that its handler's work is done before the test reads the database.
    void doubleClick(const QString& name, const char* field) {
        api::DbGrid& g = grid("grid_acl");
        const int row = int(shown("grid_acl", "func_name").indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        testsupport::doubleClickCell(g, g.model()->index(row, g.columnOf(QString::fromLatin1(field))));
        QCoreApplication::processEvents();
    }
    void typeCell(const char* field, const QString& text) {
        api::DbGrid& g = grid("grid_acl");
        // Types into the cell of the query's current record, which the row numbers of the new or
        // edited row are taken from.
        testsupport::typeIntoCell(g, g.model()->index(g.query()->recNo(), g.columnOf(QString::fromLatin1(field))), text);
    }
    void navigate(const char* button) {
        // Clicks the navigator's own child button by its object name, then lets the resulting
        // events run.
        testsupport::click(w<api::DbNavigator>("nav_acl"), QString::fromLatin1(button));
        QCoreApplication::processEvents();
    }
};

TEST_F(FeatureSwitchesTest, ADoubleClickOnTheMarkSwitchesTheFeatureAndNowhereElse) {
    // The grid lists the switches in the server's id order, with the id column hidden.
    EXPECT_EQ(shown("grid_acl", "func_name"),
              column(QStringLiteral("select func_name from admin.acl_sch_func order by id")));
    api::DbGrid& g = grid("grid_acl");
    EXPECT_TRUE(g.isColumnHidden(g.columnOf(QStringLiteral("id"))));

    // A double click on the description leaves the switch as it was; a double click on the status
    // column flips it, 1 to 0 and 0 to 1.
    doubleClick(QStringLiteral("adm_test_on"), "func_descr");
    EXPECT_EQ(status(QStringLiteral("adm_test_on")), QStringLiteral("1")) << "only the mark's column switches";
    for (auto [name, after] : {std::pair{"adm_test_on", "0"}, std::pair{"adm_test_off", "1"}}) {
        doubleClick(QString::fromLatin1(name), "status");
        EXPECT_EQ(status(QString::fromLatin1(name)), QString::fromLatin1(after)) << name;
        EXPECT_EQ(g.query()->field(QStringLiteral("func_name")).asString(), QString::fromLatin1(name))
            << "the switched row stays current";
    }
    EXPECT_TRUE(messages->shown().isEmpty()) << allMessages().toStdString();
}

TEST_F(FeatureSwitchesTest, ANewSwitchIsStoredOnAndTheNamesOfAnOldOneAreNotChangedHere) {
    navigate("nav_insert");
    // A new row starts with its switch on before anything is typed.
    EXPECT_EQ(grid("grid_acl").query()->field(QStringLiteral("status")).asInteger(), 1) << "the new row shows the switch on";
    typeCell("func_name", QStringLiteral("adm_test_new"));
    navigate("nav_post");
    // Posting without a description is refused with a message, and no row reaches the server, so
    // the status is empty.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не указано описание функции."));
    EXPECT_EQ(status(QStringLiteral("adm_test_new")), QString());
    typeCell("func_descr", QStringLiteral("Тест: новая"));
    navigate("nav_post");
    EXPECT_EQ(status(QStringLiteral("adm_test_new")), QStringLiteral("1"));
    EXPECT_EQ(grid("grid_acl").query()->field(QStringLiteral("func_name")).asString(), QStringLiteral("adm_test_new"));

    // the same name again: refused by the server, written to the message log as "dm_api"
    messages->clear();
    // A second insert with the same name is refused by the server with exactly one error message.
    // The table keeps one row for the name, and the refusal is logged under the admin schema.
    navigate("nav_insert");
    typeCell("func_name", QStringLiteral("adm_test_new"));
    typeCell("func_descr", QStringLiteral("Тест: повтор"));
    navigate("nav_post");
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.acl_sch_func where func_name = 'adm_test_new'")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select module_name from admin.message_log where schema = 'admin' and message like '%adm_test_new%'")),
              QStringLiteral("dm_api"));
    // Cancel drops the refused insert so the edit below starts from a browsed row.
    navigate("nav_cancel");

    // an old switch's names: the edit is refused rather than silently lost
    messages->clear();
    const int row = int(shown("grid_acl", "func_name").indexOf(QStringLiteral("adm_test_on")));
    api::DbGrid& g = grid("grid_acl");
    // Only the description of an existing switch is edited; posting it is refused with a message,
    // and the server keeps the old description.
    testsupport::typeIntoCell(g, g.model()->index(row, g.columnOf(QStringLiteral("func_descr"))), QStringLiteral("Тест: правка"));
    navigate("nav_post");
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Наименование и описание существующей функции не изменяются.")));
    EXPECT_EQ(scalar(QStringLiteral("select func_descr from admin.acl_sch_func where func_name = 'adm_test_on'")),
              QStringLiteral("Тест: включена"));
}

}  // namespace
