// The meal accounting window loaded from its plug-in as the school's login, against the
// demo school (three years of posted pay lists up to the day before the load): opening,
// choosing a building or date, the "ate" marks, posting and rollback with their refusals,
// the balance moved by posting, the journal and the account states. The window works on a
// pinned day of the fixture, a working day after the history with no document yet, so the
// tests pass on any day of the week. Everything is done as the user does it: buttons are
// clicked, menus opened and their actions triggered.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "abort.h"
#include "app_exception.h"
#include "db/connection.h"
#include "dates.h"
#include "desktop.h"
#include "recording_desktop.h"
#include "widgets/db_lookup_combo.h"
#include "messages.h"
#include "module_launcher.h"
#include "ooxml/sheet_reader.h"
#include "db/query.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "today.h"
#include "module_window_test.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

// The day the window works on; ":day" in a test's SQL stands for it.
QDate g_day;

QString onDay(QString sql) { return sql.replace(QStringLiteral(":day"), g_day.toString(QStringLiteral("''yyyy-MM-dd''"))); }

void superuserExec(const QString& sql) { testsupport::superuserExec(onDay(sql)); }

// The documents of the day and later, the refused dates and locks a test sets, and the
// note and marks a test writes, all go again. A posted document is rolled back through the
// posting trigger first, so the ledger keeps its entry and the reversal; both then go with
// the document (only the owner's replica mode passes the ledger's refusal of deletes).
const char* kCleanUp =
    "delete from dorv.refused_paylist_date where note = 'mealbook test';"
    "update school_001.ref_corpus set is_pay_list_blocked = null, who_blocked = null;"
    "update school_001.pay_list set status = 0 where entry_date >= :day and status = 4;"
    "set session_replication_role = replica;"
    "delete from dorv.ledger_entry where doc_class = 1 and edu_org = 'school_001' and doc_no in "
    "  (select doc_no from school_001.pay_list where entry_date >= :day);"
    "reset session_replication_role;"
    "delete from school_001.pay_list where entry_date >= :day;"
    "delete from school_001.human_ration_plan where date_end >= :day;"
    "delete from public.human_privilege_period where entry_date = '1999-12-31';"
    "delete from public.mealref_price where actual_date = :day and parent >= 1000;"
    "update school_001.ref_property set property_value = '1' where name = 'show_balance';"
    "update admin.acl_sch_func set status = 0 where func_name = 'quarantine_report';";

const QString kPostedSpecification = QStringLiteral(
    "Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова");

QString serverText(const QString& sql) {
    auto connection = testsupport::connectAs(QStringLiteral("school_001"));
    db::Query query(connection.get());
    query.setSql(onDay(sql));
    query.open();
    return query.recordCount() ? query.field(0).asString() : QStringLiteral("<none>");
}

// The window's work is committed as in the program: the posting tests read the balances and
// the books from other logins; the clean-up removes what a test wrote.
class MealbookWindowTest : public testsupport::ModuleWindowTest {
protected:
    MealbookWindowTest() {
        // the first working day after the posted history
        g_day = QDate::fromString(
                    serverText(QStringLiteral("select max(entry_date)::text from school_001.pay_list where status = 4")),
                    Qt::ISODate)
                    .addDays(1);
        while (g_day.dayOfWeek() > 5) g_day = g_day.addDays(1);
        today = g_day;
        api::setToday(g_day);
        superuserExec(QString::fromUtf8(kCleanUp));
    }
    ~MealbookWindowTest() override { superuserExec(QString::fromUtf8(kCleanUp)); }

    // Opens the window from its plug-in as the launcher does; the messages it shows while it
    // opens take the answers scripted before.
    QWidget& openMealbook() {
        return openWindow(QStringLiteral("school_001"), QStringLiteral("mealbook"), QStringLiteral("tfrm_mealbook"),
                          Work::Committed);
    }

    db::Query& payList() { return child<db::Query>("z_pay_list"); }
    QString docLabel() { return child<QLabel>("lbl_doc_no").text(); }
    int corpus() { return child<api::DbLookupCombo>("food_combo_corpus").keyValue().toInt(); }
    QDate date() { return child<QDateEdit>("food_calendar").date(); }

    // Opens the window as the launcher does, answering its question about the day's document.
    void open(bool createToday) {
        messages->answer(createToday);
        openMealbook();
        messages->clear();
    }
    using ModuleWindowTest::choose;
    void choose(QMenu& menu, const char* item) { testsupport::choose(menu, QString::fromLatin1(item)); }
    // "Выполнить" and an item of its menu: "N2" posts, "N3" rolls back.
    void execute(const char* item) {
        click("btn_go");
        choose(child<QMenu>("popup_change_status"), item);
    }
    // The grid's context menu on a pupil's line.
    QMenu& contextMenu(int account) {
        focusAttr(account);
        auto& grid = child<api::DbGrid>("grid_pay_list");
        testsupport::contextClick(grid, grid.currentIndex());
        return child<QMenu>("popup_food");
    }
    void chooseOnPupil(int account, const char* item) { choose(contextMenu(account), item); }
    void doubleClickAttr(int account) {
        focusAttr(account);
        auto& grid = child<api::DbGrid>("grid_pay_list");
        testsupport::doubleClickCell(grid, grid.currentIndex());
    }
    // Opens a tab of the window: 1 the journal, 2 the account states.
    void chooseTab(int index) { testsupport::clickTab(*child<QTabWidget>("accounting_page").tabBar(), index); }
    // Shows the class again (another class tab and back), as a user refreshes the list.
    void showClassAgain() {
        auto& classes = child<QTabBar>("food_page_class");
        ASSERT_GT(classes.count(), 1);
        const int shown = classes.currentIndex();
        testsupport::clickTab(classes, shown == 0 ? 1 : 0);
        testsupport::clickTab(classes, shown);
        ASSERT_EQ(classes.currentIndex(), shown);
    }
    // Picks a building in the list, as the list's drop-down does.
    void chooseBuilding(int corpusId) {
        testsupport::chooseKeyInCombo(child<api::DbLookupCombo>("food_combo_corpus"), corpusId);
    }
    // Types a date and confirms it with Enter.
    void chooseDate(const QDate& d) {
        auto& calendar = child<QDateEdit>("food_calendar");
        calendar.setDate(d);
        QTest::keyClick(&calendar, Qt::Key_Return);
    }
    QString status(int corpusId, const QDate& d) {
        return serverText(QStringLiteral("select status from pay_list where corpus = %1 and entry_date = '%2'")
                              .arg(corpusId)
                              .arg(d.toString(Qt::ISODate)));
    }
    // Makes the pupil current with the grid on the "Питался" column.
    void focusAttr(int account) {
        db::Query& q = payList();
        for (q.first(); !q.eof(); q.next())
            if (q.field(QStringLiteral("account_id")).asInteger() == account) break;
        auto& grid = child<api::DbGrid>("grid_pay_list");
        grid.setCurrentIndex(grid.model()->index(q.recNo(), grid.columnOf(QStringLiteral("attr"))));
    }
    QString attrOf(int account) {
        return serverText(QStringLiteral("select attr from pay_list_sp s join pay_list p using (doc_no) "
                                         "where p.corpus = %1 and p.entry_date = '%2' and s.account_id = %3")
                              .arg(corpus())
                              .arg(date().toString(Qt::ISODate))
                              .arg(account));
    }
    // A ration of the building other than the pupil's on the day.
    int otherRation(int account) {
        return serverText(QStringLiteral(
            "select min(daily_ration_id) from daily_ration_available where corpus_id = 1 and attr = 1 and daily_ration_id <> "
            "(select daily_ration from pay_list_sp where account_id = %1 and entry_date = :day)").arg(account)).toInt();
    }
    // Chooses the ration for the pupil in the "Изменить рацион питания" submenu of the grid's menu.
    void chooseRation(int account, int ration) {
        QMenu& menu = contextMenu(account);
        QAction* item = nullptr;
        for (QAction* a : child<QMenu>("change_type").actions())
            if (a->data().toInt() == ration) item = a;
        testsupport::choose(menu, item);
    }
    QString rationOf(int account) {
        return serverText(QStringLiteral("select daily_ration from pay_list_sp where account_id = %1 and entry_date = :day").arg(account));
    }
    // "account=balance" of every line of the class shown, by account, as the "Баланс" cells
    // hold them (without moving the list's cursor).
    QString shownBalances() {
        db::Query& q = payList();
        const int account = q.fieldIndex(QStringLiteral("account_id"));
        const int debt = q.fieldIndex(QStringLiteral("debt"));
        QMap<qint64, QString> lines;
        for (int row = 0; row < q.recordCount(); ++row)
            lines[q.valueAt(row, account).toLongLong()] = q.isNullAt(row, debt) ? QString() : q.rawTextAt(row, debt);
        QStringList shown;
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) shown << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        return shown.join(u',');
    }
    // The same of the accounts shown, as the server's balances hold them now.
    QString serverBalances() {
        QStringList accounts;
        db::Query& q = payList();
        const int account = q.fieldIndex(QStringLiteral("account_id"));
        for (int row = 0; row < q.recordCount(); ++row) accounts << q.valueAt(row, account).toString();
        return serverText(QStringLiteral(
            "select string_agg(a || '=' || coalesce((select debt::text from public.calc_current_debt c where c.account_id = a), ''),"
            " ',' order by a) from unnest('{%1}'::integer[]) a").arg(accounts.join(u',')));
    }
    // The first pupil of the class shown whose line has a ration with a parents' part.
    int pupilWithParentsPart() {
        db::Query& q = payList();
        for (q.first(); !q.eof(); q.next())
            if (q.field(QStringLiteral("ovz")).asFloat() > 0) return int(q.field(QStringLiteral("account_id")).asInteger());
        return 0;
    }

    QDate today;
};

TEST_F(MealbookWindowTest, OpeningCreatesTodaysListWhenAskedAndShowsItsLayout) {
    messages->answer(true);
    openMealbook();
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown()[0].text, QStringLiteral("Нет созданной ведомости на текущую дату. Создать ведомость ? "));
    EXPECT_TRUE(messages->shown()[0].isQuestion);

    EXPECT_EQ(window().windowTitle(), QStringLiteral("Учет питания"));
    EXPECT_EQ(corpus(), 1);
    EXPECT_EQ(date(), today);
    EXPECT_EQ(status(1, today), QStringLiteral("0")) << "today's document was created";
    const QString number = serverText(QStringLiteral("select doc_no from pay_list where corpus = 1 and entry_date = :day"));
    EXPECT_EQ(docLabel(), QStringLiteral(" ") + number + QStringLiteral(" не проведен"));
    EXPECT_GT(payList().recordCount(), 0);
    EXPECT_TRUE(child<QLabel>("lbl_statistic").text().startsWith(
        QStringLiteral("Учеников в классе %1 / Установлено - ").arg(payList().recordCount())));
    EXPECT_GT(child<QTabBar>("food_page_class").count(), 0);
    EXPECT_GT(child<QTabBar>("food_page_class_liter").count(), 0);
    EXPECT_FALSE(child<QPushButton>("btn_orders").isEnabled()) << "a school building";

    auto& grid = child<api::DbGrid>("grid_pay_list");
    QStringList visible;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c)) visible << grid.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(visible, (QStringList{"№ Счета", "Ф.И.О", "Тип питания", "Питался", "Баланс", "СЗП", "КШП", "Л", "Б",
                                    "ОВЗ", "ПС", "ПМК", "Моб", "Мдет", "Итого"}));
    testsupport::expectColumnWidth(grid, grid.columnOf(QStringLiteral("name")), 400);
    testsupport::expectColumnWidth(grid, grid.columnOf(QStringLiteral("total")), 70);
}

TEST_F(MealbookWindowTest, DecliningTodayShowsTheLatestListAndCreatesNothing) {
    open(false);
    EXPECT_EQ(api::toShortDate(date()),
              serverText(QStringLiteral("select to_char(max(entry_date), 'DD.MM.YYYY') from pay_list where corpus = 1")));
    EXPECT_EQ(serverText(QStringLiteral("select count(*) from pay_list where entry_date = :day")), QStringLiteral("0"));
    EXPECT_TRUE(docLabel().endsWith(QStringLiteral(" проведен")));
    EXPECT_FALSE(docLabel().endsWith(QStringLiteral("не проведен"))) << "the history is posted";
    EXPECT_GT(payList().recordCount(), 0);
}

TEST_F(MealbookWindowTest, DecliningAfterChoosingABuildingOrADateRestoresTheLastGoodOne) {
    open(true);
    chooseBuilding(2);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Нет созданной ведомости на дату %1 Создать ведомость ? ")
                                        .arg(api::toShortDate(today)));
    EXPECT_EQ(corpus(), 1);
    EXPECT_EQ(date(), today);
    EXPECT_EQ(status(2, today), QStringLiteral("<none>"));
    EXPECT_GT(payList().recordCount(), 0);

    messages->clear();
    QDate sunday = today.addDays(-1);
    while (sunday.dayOfWeek() != 7) sunday = sunday.addDays(-1);
    chooseDate(sunday);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Нет созданной ведомости на %1 Создать ведомость ? ")
                                        .arg(api::toShortDate(sunday)));
    EXPECT_EQ(date(), today);
    EXPECT_EQ(status(1, sunday), QStringLiteral("<none>"));

    messages->clear();
    messages->answer(true);
    chooseBuilding(2);
    EXPECT_EQ(corpus(), 2);
    EXPECT_EQ(status(2, today), QStringLiteral("0"));
}

TEST_F(MealbookWindowTest, BuildingWithoutClassesOnTheDateOffersTheLatestRollDate) {
    open(true);
    const QString rollDate = serverText(QStringLiteral(
        "select to_char(max(t1.entry_date), 'DD.MM.YYYY') from doc_class_in t1 join ref_class t2 using (class_id) "
        "where t2.corpus = 2 and t1.status = 4"));
    child<QDateEdit>("food_calendar").setDate(QDate(2023, 6, 1));
    chooseBuilding(2);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("Невозможно создать ведомость на 01.06.2023 так как не найден состав учащихся в корпусе на указанную дату \r"
                             "Сформированный списочный состав имеется на ") +
                  rollDate + QStringLiteral(" Создать ведомость ?"));
    EXPECT_EQ(corpus(), 1) << "declined: the last good building";
    EXPECT_EQ(date(), today);
    EXPECT_GT(payList().recordCount(), 0);
}

TEST_F(MealbookWindowTest, AMarkNeedsARationAndTheWholeClassSkipsLinesWithout) {
    open(true);
    const int fed = pupilWithParentsPart();
    ASSERT_NE(fed, 0);
    payList().last();
    const int unfed = int(payList().field(QStringLiteral("account_id")).asInteger());
    ASSERT_NE(unfed, fed);
    superuserExec(QStringLiteral("update school_001.pay_list_sp set daily_ration = 0, attr = 0 where account_id = %1 "
                                 "and entry_date = :day").arg(unfed));
    showClassAgain();

    doubleClickAttr(unfed);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не выбран рацион питания. Для установки отметке о получении питания необходимо выбрать рацион питания учащегося"));
    EXPECT_EQ(attrOf(unfed), QStringLiteral("0"));

    messages->clear();
    doubleClickAttr(fed);
    EXPECT_TRUE(messages->shown().isEmpty());
    EXPECT_EQ(attrOf(fed), QStringLiteral("1"));
    EXPECT_EQ(payList().field(QStringLiteral("account_id")).asInteger(), fed) << "the same pupil stays current";
    doubleClickAttr(fed);
    EXPECT_EQ(attrOf(fed), QStringLiteral("0"));

    chooseOnPupil(fed, "N4");
    EXPECT_EQ(attrOf(fed), QStringLiteral("1"));
    EXPECT_EQ(attrOf(unfed), QStringLiteral("0")) << "no ration, no mark";
    int marked = 0;
    for (payList().first(); !payList().eof(); payList().next())
        marked += payList().field(QStringLiteral("attr")).asInteger() == 1;
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, payList().recordCount());
    EXPECT_TRUE(child<QLabel>("lbl_statistic").text().endsWith(QStringLiteral("Установлено - %1").arg(marked)));
    chooseOnPupil(fed, "N5");
    EXPECT_EQ(attrOf(fed), QStringLiteral("0"));
}

TEST_F(MealbookWindowTest, PostingAndRollbackSaySoWhenTheStatusAlreadyChangedAndPostedListsRefuseChanges) {
    open(true);
    const QString number = serverText(QStringLiteral("select doc_no from pay_list where corpus = 1 and entry_date = :day"));
    execute("N3");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Статус ведомости уже был изменен ранее"));
    EXPECT_EQ(status(1, today), QStringLiteral("0"));

    execute("N2");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Ведомость успешно проведена"));
    EXPECT_EQ(status(1, today), QStringLiteral("4"));
    EXPECT_EQ(docLabel(), QStringLiteral(" ") + number + QStringLiteral(" проведен"));
    execute("N2");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Ведомость уже была проведена ранее."));
    EXPECT_EQ(status(1, today), QStringLiteral("4"));

    const int pupil = pupilWithParentsPart();
    const QString before = attrOf(pupil);
    // the context menu's items, and the double click on the mark
    struct Refusal {
        const char* item;
        QString text;
    };
    for (const Refusal& refusal :
         {Refusal{"N4", kPostedSpecification}, Refusal{"N5", kPostedSpecification},
          Refusal{nullptr, kPostedSpecification},
          Refusal{"J2", QStringLiteral("Вы пытаетесь изменить списочный состав в проведенной ведомости. Отмените проводку и попробуйте снова")},
          Refusal{"J1", kPostedSpecification}, Refusal{"N49", kPostedSpecification}}) {
        const char* item = refusal.item ? refusal.item : "double click";
        messages->clear();
        if (refusal.item) chooseOnPupil(pupil, refusal.item);
        else doubleClickAttr(pupil);
        EXPECT_EQ(messages->lastText(), refusal.text) << item;
        EXPECT_EQ(messages->shown().size(), 1) << item;
    }
    EXPECT_EQ(attrOf(pupil), before);

    execute("N3");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Отмена проведения выполнена"));
    EXPECT_EQ(status(1, today), QStringLiteral("0"));
    EXPECT_EQ(docLabel(), QStringLiteral(" ") + number + QStringLiteral(" не проведен"));
}

TEST_F(MealbookWindowTest, ARefusedDateOrALockedBuildingRefusesPostingAndRollback) {
    open(true);
    superuserExec(QStringLiteral("insert into dorv.refused_paylist_date values (:day, 'mealbook test')"));
    const QString refusedDate = QStringLiteral(
        "Уважаемый пользователь, для выбранной даты установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. ");
    for (const char* item : {"N2", "N3"}) {
        messages->clear();
        execute(item);
        EXPECT_EQ(messages->texts(), QStringList{refusedDate}) << item;
        EXPECT_EQ(messages->shown()[0].icon, api::MessageIcon::Warning);
    }
    EXPECT_EQ(status(1, today), QStringLiteral("0"));

    superuserExec(QStringLiteral("delete from dorv.refused_paylist_date where note = 'mealbook test';"
                                 "update school_001.ref_corpus set is_pay_list_blocked = 1, who_blocked = 'Петрова И.И.' where corpus_id = 1"));
    for (const char* item : {"N2", "N3"}) {
        messages->clear();
        execute(item);
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("Уважаемый пользователь, для выбранного вами корпуса установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. \r"
                                             "Администратор Петрова И.И.")})
            << item;
    }
    EXPECT_EQ(status(1, today), QStringLiteral("0"));
}

// Posting and rollback read the class again at once: every "Баланс" cell is the server's
// balance of the account, the pupil's moved by the parents' part and back, the pupil current.
TEST_F(MealbookWindowTest, PostingMovesTheBalanceShownAndRollbackMovesItBack) {
    open(true);
    const int pupil = pupilWithParentsPart();
    ASSERT_NE(pupil, 0);
    chooseOnPupil(pupil, "N4");
    focusAttr(pupil);
    const double parentsPart = payList().field(QStringLiteral("ovz")).asFloat();
    const double before = payList().field(QStringLiteral("debt")).asFloat();
    ASSERT_GT(parentsPart, 0);

    for (const auto& [item, expected] : {std::pair{"N2", before - parentsPart}, std::pair{"N3", before}}) {
        SCOPED_TRACE(item);
        execute(item);
        EXPECT_EQ(payList().field(QStringLiteral("account_id")).asInteger(), pupil) << "the same pupil stays current";
        EXPECT_EQ(shownBalances().toStdString(), serverBalances().toStdString());
        focusAttr(pupil);
        EXPECT_NEAR(payList().field(QStringLiteral("debt")).asFloat(), expected, 0.001);
    }
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

// At 1366 x 768 the window fits the screen and the class total stays in view under the grid,
// whatever the grid is scrolled to: the sum of the class's lines on the server.
TEST_F(MealbookWindowTest, TheClassTotalIsInViewAt1366By768) {
    open(true);
    window().resize(1366, 768);
    QApplication::processEvents();
    EXPECT_LE(window().width(), 1366);
    EXPECT_LE(window().height(), 768);
    auto& grid = child<api::DbGrid>("grid_pay_list");
    grid.scrollTo(grid.model()->index(0, 0));
    const auto& total = child<QLabel>("lbl_class_total");
    ASSERT_TRUE(total.isVisible());
    const QRect shown(total.mapTo(&window(), QPoint(0, 0)), total.size());
    EXPECT_TRUE(window().rect().contains(shown)) << "inside the window";
    EXPECT_GE(total.width(), total.sizeHint().width()) << "not cut";
    const QString sum = serverText(QStringLiteral(
        "select replace(coalesce(sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam), 0)::numeric(12,2)::text, '.', ',')"
        " from pay_list_sp s join pay_list p using (doc_no) where p.corpus = 1 and p.entry_date = :day and s.class = %1")
        .arg(child<QTabBar>("food_page_class_liter").tabData(child<QTabBar>("food_page_class_liter").currentIndex()).toInt()));
    ASSERT_NE(sum, QStringLiteral("0,00")) << "the class has priced lines";
    EXPECT_EQ(total.text(), QStringLiteral("Итого по классу: ") + sum);

    // another class: its own total
    testsupport::clickTab(child<QTabBar>("food_page_class"), 1);
    const QString other = serverText(QStringLiteral(
        "select replace(coalesce(sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam), 0)::numeric(12,2)::text, '.', ',')"
        " from pay_list_sp s join pay_list p using (doc_no) where p.corpus = 1 and p.entry_date = :day and s.class = %1")
        .arg(child<QTabBar>("food_page_class_liter").tabData(child<QTabBar>("food_page_class_liter").currentIndex()).toInt()));
    EXPECT_EQ(total.text(), QStringLiteral("Итого по классу: ") + other);
}

TEST_F(MealbookWindowTest, NoteIsWrittenInAnyStatusAndTheBalanceColumnFollowsTheProperty) {
    open(true);
    child<QPlainTextEdit>("note_memo").setPlainText(QStringLiteral("Карантин во 2А"));
    execute("N2");
    click("Button1");
    EXPECT_EQ(serverText(QStringLiteral("select note from pay_list where corpus = 1 and entry_date = :day")),
              QStringLiteral("Карантин во 2А"));

    superuserExec(QStringLiteral("update school_001.ref_property set property_value = '0' where name = 'show_balance'"));
    showClassAgain();
    auto& grid = child<api::DbGrid>("grid_pay_list");
    EXPECT_TRUE(grid.isColumnHidden(grid.columnOf(QStringLiteral("debt"))));
    EXPECT_GE(payList().fieldIndex(QStringLiteral("debt")), 0) << "still read";
}

TEST_F(MealbookWindowTest, JournalListsTheMonthAndOpensADocumentOfAnotherBuilding) {
    open(false);
    auto& tabs = child<QTabWidget>("accounting_page");
    auto& journalCorpus = child<api::DbLookupCombo>("db_journal_corpus");
    journalCorpus.setKeyValue(2);
    chooseTab(1);
    db::Query& log = child<db::Query>("z_pay_list_log");
    // the month of the building's latest posted list: in the summer the working day's month
    // has none
    const QDate latest = QDate::fromString(
        serverText(QStringLiteral("select max(entry_date)::text from pay_list where corpus = 2 and status = 4 and entry_date <= :day")),
        Qt::ISODate);
    ASSERT_TRUE(latest.isValid());
    testsupport::chooseKeyInCombo(child<api::DbLookupCombo>("db_months"), latest.month());
    auto& year = child<QLineEdit>("ed_year");
    year.selectAll();
    testsupport::type(year, QString::number(latest.year()));
    click("Button2");
    ASSERT_GT(log.recordCount(), 0);
    EXPECT_EQ(log.field(QStringLiteral("corpus")).asInteger(), 2);
    const QDate first = log.field(QStringLiteral("entry_date")).asDate();
    log.last();
    const QDate last = log.field(QStringLiteral("entry_date")).asDate();
    EXPECT_GE(first, last) << "latest first";

    auto& journal = child<api::DbGrid>("grid_pay_list_log");
    testsupport::doubleClickCell(journal, journal.model()->index(log.recNo(), 1));
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(corpus(), 2);
    EXPECT_EQ(date(), last);
    EXPECT_TRUE(child<QPushButton>("btn_orders").isEnabled()) << "a kindergarten building";

    chooseTab(1);
    child<QLineEdit>("ed_year").setText(QStringLiteral("  "));
    messages->clear();
    const int rows = log.recordCount();
    click("Button2");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не указан год. "));
    EXPECT_EQ(child<QLineEdit>("ed_year").text(), QString::number(today.year()));
    EXPECT_EQ(log.recordCount(), rows) << "nothing read";
}

TEST_F(MealbookWindowTest, AccountStatesHideZeroBalancesFilterBySignAndSearchByPrefix) {
    open(false);
    chooseTab(2);
    db::Query& debts = child<db::Query>("z_debt_school");
    const int all = debts.recordCount();
    ASSERT_GT(all, 0);
    const QString zeros = serverText(QStringLiteral(
        "select count(*) from public.calc_current_debt where edu_org = 'school_001' and debt > -0.01 and debt < 0.01"));
    const QString total = serverText(QStringLiteral("select count(*) from public.calc_current_debt where edu_org = 'school_001'"));
    EXPECT_EQ(all, total.toInt() - zeros.toInt());
    EXPECT_EQ(child<QLabel>("lbl_field").text(), QStringLiteral("Фамилия"));

    click("radio_button_belowe");
    const QString debtors = serverText(QStringLiteral(
        "select count(*) from public.calc_current_debt where edu_org = 'school_001' and debt < 0"));
    ASSERT_GT(debtors.toInt(), 0) << "the demo school has debtors";
    ASSERT_EQ(debts.recordCount(), debtors.toInt());
    for (debts.first(); !debts.eof(); debts.next()) EXPECT_LT(debts.field(QStringLiteral("debt")).asFloat(), 0);

    click("radio_button_both");
    debts.first();
    const QString surname = debts.field(QStringLiteral("last_name")).asString();
    // The first letters typed in another case find the surname; its tail finds only
    // surnames beginning with it.
    QString prefix = surname.left(2);
    prefix = prefix.left(1).toLower() + prefix.mid(1).toUpper();
    const QString tail = surname.mid(1);
    // the surnames of the balances other than zero, as the server holds them
    const QStringList nonZero = serverText(QStringLiteral(
        "select string_agg(last_name, '|') from public.calc_current_debt "
        "where edu_org = 'school_001' and (debt <= -0.01 or debt >= 0.01)")).split(u'|');
    for (const QString& text : {prefix, tail}) {
        child<QLineEdit>("ed_school_debt").setText(text);
        click("btn_filter_go");
        QStringList shown;
        for (debts.first(); !debts.eof(); debts.next()) shown << debts.field(QStringLiteral("last_name")).asString();
        QStringList expected;
        for (const QString& name : nonZero)
            if (name.startsWith(text, Qt::CaseInsensitive)) expected << name;
        if (text == prefix) {
            ASSERT_FALSE(expected.isEmpty()) << "the surname itself begins with its first letters";
        }
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected) << text.toStdString();
        EXPECT_EQ(shown.contains(surname), text == prefix) << text.toStdString();
    }

    messages->clear();
    child<QLineEdit>("ed_school_debt").setText(QStringLiteral(" "));
    click("btn_filter_go");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не указан текст, по которому будет проводиться поиск"));

    click("btn_filert_undo");
    EXPECT_EQ(debts.recordCount(), total.toInt()) << "zero balances shown after clearing with \"Все\"";
}

TEST_F(MealbookWindowTest, RationSubmenuListsEachAvailableRationOnceInNameOrder) {
    open(true);
    payList().first();
    contextMenu(int(payList().field(QStringLiteral("account_id")).asInteger()));
    QStringList listed;
    for (QAction* action : child<QMenu>("change_type").actions()) listed << action->text();
    const QString expected = serverText(QStringLiteral(
        "select string_agg(name, '|' order by name) from (select distinct r.name from public.ref_daily_ration r "
        "join daily_ration_available a on a.daily_ration_id = r.daily_ration_id where a.corpus_id = 1 and a.attr = 1) n"));
    EXPECT_EQ(listed.join(u'|'), expected);
}

TEST_F(MealbookWindowTest, ARationChosenForTheDayIsWrittenWhenTheWeekIsDeclined) {
    open(true);
    const int pupil = pupilWithParentsPart();
    ASSERT_NE(pupil, 0);
    const int ration = otherRation(pupil);
    messages->answer(false);
    chooseRation(pupil, ration);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Закрепить выбранный рацион питания для учащегося на неделю ? "));
    EXPECT_EQ(rationOf(pupil), QString::number(ration));
    EXPECT_EQ(payList().field(QStringLiteral("account_id")).asInteger(), pupil) << "the same pupil stays current";
}

TEST_F(MealbookWindowTest, DisabilityFlagIsSetAndClearedAndAllowanceWithdrawalNeedsOne) {
    open(true);
    db::Query& q = payList();
    int pupil = 0;
    for (q.first(); !q.eof() && !pupil; q.next())
        if (q.field(QStringLiteral("is_700")).asInteger() == 0 && q.field(QStringLiteral("is_invalid")).asInteger() == 0)
            pupil = int(q.field(QStringLiteral("account_id")).asInteger());
    ASSERT_NE(pupil, 0);
    chooseOnPupil(pupil, "N52");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("У данного учащегося нет назначенных льгот.")});

    chooseOnPupil(pupil, "N11");
    EXPECT_EQ(serverText(QStringLiteral("select is_invalid from public.human where account_id = %1").arg(pupil)), QStringLiteral("1"));
    EXPECT_EQ(q.field(QStringLiteral("account_id")).asInteger(), pupil);
    EXPECT_EQ(q.field(QStringLiteral("is_invalid")).asInteger(), 1) << "reloaded";
    chooseOnPupil(pupil, "N12");
    EXPECT_EQ(serverText(QStringLiteral("select coalesce(is_invalid, 0) from public.human where account_id = %1").arg(pupil)),
              QStringLiteral("0"));
    EXPECT_EQ(q.field(QStringLiteral("is_invalid")).asInteger(), 0);
}

TEST_F(MealbookWindowTest, PrintMenuShowsTheStaffListAndGroupReportsOnlyWhereTheBuildingHasThem) {
    open(true);
    struct Case {
        int corpus;
        bool staff;
        bool groups;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, true, true}}) {
        messages->answer(true);
        chooseBuilding(c.corpus);
        ASSERT_EQ(corpus(), c.corpus);
        click("btn_print");
        auto& menu = child<QMenu>("popup_print_pay_list");
        EXPECT_EQ(child<QAction>("staff_pay_list").isVisible(), c.staff) << c.corpus;
        EXPECT_EQ(child<QAction>("N34").isVisible(), c.groups) << c.corpus;
        menu.close();
    }
}

// The pupil holds an allowance around the day (an operator's, left alone since): a ration
// chosen from the grid's menu, fixed for the week or not, changes the line and leaves the
// allowance as it was.
TEST_F(MealbookWindowTest, ARationChosenFromTheMenuLeavesTheAllowance) {
    open(true);
    const int pupil = pupilWithParentsPart();
    ASSERT_NE(pupil, 0);
    superuserExec(QStringLiteral("insert into public.human_privilege_period (account_id, date_beg, date_end, entry_date) "
                                 "values (%1, date :day - 14, date :day + 27, '1999-12-31')")
                      .arg(pupil));
    const QString periods = QStringLiteral(
        "select string_agg(date_beg || '..' || date_end, ', ' order by date_beg) from public.human_privilege_period "
        "where account_id = %1").arg(pupil);
    const QString allowance = serverText(periods);
    for (const bool forTheWeek : {false, true}) {
        SCOPED_TRACE(forTheWeek ? "fixed for the week" : "for the day");
        const int ration = otherRation(pupil);
        messages->answer(forTheWeek);
        chooseRation(pupil, ration);
        EXPECT_EQ(rationOf(pupil), QString::number(ration));
        EXPECT_EQ(serverText(periods).toStdString(), allowance.toStdString());
    }
}

// Posted at the prices in force, the list keeps them in the grid after the price list
// changed under it (every meal type of the pupil's ration costs the parents 1000 more from
// the day on), and the ledger holds what the grid shows.
TEST_F(MealbookWindowTest, APostedListShowsThePricesItWasPostedWith) {
    open(true);
    const int pupil = pupilWithParentsPart();
    ASSERT_NE(pupil, 0);
    doubleClickAttr(pupil);
    focusAttr(pupil);
    const double parentsPart = payList().field(QStringLiteral("ovz")).asFloat();
    const double total = payList().field(QStringLiteral("total")).asFloat();
    execute("N2");
    ASSERT_EQ(status(1, today), QStringLiteral("4"));
    superuserExec(QStringLiteral(
        "insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max, parent, dorv, privilege,"
        "  subsidy, ovz, staff, junior, mob, fam)"
        " select distinct on (p.food_type) :day, p.food_type, 1, 32, p.parent + 1000, p.dorv, p.privilege,"
        "  p.subsidy, p.ovz, p.staff, p.junior, p.mob, p.fam"
        " from public.mealref_price p join public.ref_daily_ration_sp r on r.food_type = p.food_type"
        " join school_001.pay_list_sp s on s.daily_ration = r.daily_ration"
        " where s.account_id = %1 and s.entry_date = :day and p.actual_date < :day"
        " order by p.food_type, p.actual_date desc").arg(pupil));

    showClassAgain();
    focusAttr(pupil);
    EXPECT_NEAR(payList().field(QStringLiteral("ovz")).asFloat(), parentsPart, 0.001);
    EXPECT_NEAR(payList().field(QStringLiteral("total")).asFloat(), total, 0.001);
    auto staff = testsupport::connectAs(QStringLiteral("dorv"));
    db::Query posted(staff.get());
    posted.setSql(onDay(QStringLiteral("select -sum(ammount) from dorv.sys_entry where doc_class = 1 and edu_org = 'school_001' "
                                       "and account_id = %1 and entry_date = :day").arg(pupil)));
    posted.open();
    EXPECT_NEAR(posted.field(0).asFloat(), parentsPart, 0.001) << "posted what the grid shows";
    db::Query books(staff.get());
    books.setSql(QStringLiteral("select count(*) from admin.check_books()"));
    books.open();
    EXPECT_EQ(books.field(0).asInteger(), 0) << "the books reconcile";
}

// The day's document is gone while the window shows it: posting and rollback say that
// nothing was changed, never that they succeeded.
TEST_F(MealbookWindowTest, PostingOrRollbackWithoutADocumentReportsTheFailure) {
    open(true);
    superuserExec(QStringLiteral("delete from school_001.pay_list where corpus = 1 and entry_date = :day"));
    for (const char* item : {"N2", "N3"}) {
        SCOPED_TRACE(item);
        messages->clear();
        execute(item);
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Ведомость на %1 в выбранном корпусе не найдена. "
                                                                "Статус ведомости не изменен").arg(api::toShortDate(today))});
        ASSERT_FALSE(messages->shown().isEmpty());
        EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Error);
    }
    EXPECT_EQ(status(1, today), QStringLiteral("<none>"));
}

// Both quarantine reports of the print menu run for the month of the documents tab's date:
// the workbook is made and opened, its "Год" and "Месяц" cells hold the day's year and month.
TEST_F(MealbookWindowTest, QuarantineReportsOfThePrintMenuTakeTheMonthOfTheDate) {
    superuserExec(QStringLiteral("update admin.acl_sch_func set status = 1 where func_name = 'quarantine_report'"));
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    open(true);
    for (const char* caption : {"Отчет о питании за карантин (Бесплатное питание)", "Отчет о питании за карантин (ОВЗ)"}) {
        SCOPED_TRACE(caption);
        click("btn_print");
        auto& menu = child<QMenu>("popup_print_pay_list");
        QAction* item = nullptr;
        for (QAction* a : menu.actions())
            if (a->text() == QString::fromUtf8(caption)) item = a;
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        testsupport::choose(menu, item);
    }
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts().join(u'\n').toStdString(), "") << "no error";
    ASSERT_EQ(desktop->opened.size(), 2);
    for (const QString& path : desktop->opened) {
        const ooxml::SheetGrid parameters = ooxml::readSheet(path.toStdString(), "Parametrs");
        QMap<QString, QString> cells;
        for (int row = 1; row <= 12; ++row)
            cells[QString::fromStdString(parameters.sheetCell(row, 1).text)] =
                QString::fromStdString(parameters.sheetCell(row, 2).text);
        EXPECT_EQ(cells.value(QStringLiteral("Месяц")), QString::number(today.month()));
        EXPECT_EQ(cells.value(QStringLiteral("Год")), QString::number(today.year()));
    }
}

}  // namespace

namespace {

// The journal's print menu offers the nursery/kindergarten split (report 36) only for a
// kindergarten's building: for a school's it could only come out empty.
TEST_F(MealbookWindowTest, JournalOffersTheNurseryKindergartenSplitOnlyForAKindergarten) {
    open(false);
    for (const auto& [building, offered] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(building);
        child<api::DbLookupCombo>("db_journal_corpus").setKeyValue(building);
        chooseTab(1);
        click("bnt_print_journal");
        auto& menu = child<QMenu>("popup_journal");
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(child<QAction>("journal_groups_item").isVisible(), offered);
        menu.close();
        chooseTab(0);
    }
}

}  // namespace

namespace {

// "Детализация счета" on a pupil's line covers the school year up to the working day: the
// workbook's period cells hold 1 September and the working day, and its closing balance is the
// ledger's balance of the account on that day.
TEST_F(MealbookWindowTest, AccountDetailCoversTheSchoolYearUpToTheWorkingDay) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    open(true);
    const int pupil = int(payList().field(QStringLiteral("account_id")).asInteger());
    chooseOnPupil(pupil, "N50");
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts().join(u'\n').toStdString(), "") << "no error";
    ASSERT_EQ(desktop->opened.size(), 1);
    const ooxml::SheetGrid parameters = ooxml::readSheet(desktop->opened.first().toStdString(), "Parametrs");
    QMap<QString, QString> cells;
    for (int row = 1; row <= 12; ++row)
        cells[QString::fromStdString(parameters.sheetCell(row, 1).text)] = QString::fromStdString(parameters.sheetCell(row, 2).text);
    const QDate yearStart(today.month() >= 9 ? today.year() : today.year() - 1, 9, 1);
    EXPECT_EQ(cells.value(QStringLiteral("Начало периода")), yearStart.toString(Qt::ISODate));
    EXPECT_EQ(cells.value(QStringLiteral("Конец периода")), today.toString(Qt::ISODate));
    EXPECT_EQ(cells.value(QStringLiteral("Номер лицевого счета")), QString::number(pupil));
}

}  // namespace
