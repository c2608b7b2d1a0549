// Meal types and prices: the window loaded from its plug-in as the staff login, its three
// grids, what each post or delete stores on the server, and the refusals of bad input
// (the window's own and the server's), after which nothing is stored. The window is on
// screen and used as the user uses it: rows and column titles are clicked, records are
// added, saved and deleted with the navigators' buttons and the rations' context menu, a
// date is chosen in the list, values are typed into the cells.
// An error of a click shows as a message, as in the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "db/connection.h"
#include "messages.h"
#include "module_launcher.h"
#include "db/query.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "module_window_test.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace {

using testsupport::superuserExec;

// A test ration (9100) of one meal type ("Завтрак (семьи мобилизованных)", 12) with prices
// from 01.09.2031, after every demo price; removed again by the fixture.
const char* kSetUp =
    "insert into public.ref_daily_ration values (9100, 'Тест: рацион окна', 0), (9101, 'Тест: пустой рацион', 0);"
    "insert into public.ref_daily_ration_sp values (9100, 12);"
    "insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max, parent, dorv) values"
    " ('2031-09-01', 12, 1, 4, 11, 1), ('2031-09-01', 12, 5, 11, 22, 2), ('2030-09-01', 12, 1, 11, 7, 0);";
const char* kTearDown =
    "delete from public.mealref_price where actual_date >= '2030-01-01';"
    "delete from public.ref_daily_ration_sp where daily_ration >= 9100;"
    "delete from public.ref_daily_ration where daily_ration_id >= 9100;";

// Answers the next modal picker once it is up: clicks the meal type of that id and
// "Выбрать" (or closes the picker unchosen).
void answerPicker(int foodTypeId) {
    testsupport::answerModal<QDialog>([foodTypeId](QDialog& dialog) {
        auto* grid = dialog.findChild<api::DbGrid*>(QStringLiteral("grid_ref"));
        int row = -1;
        for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, grid->columnOf(QStringLiteral("food_type_id"))).data().toInt() == foodTypeId) row = r;
        if (foodTypeId > 0 && row >= 0) {
            testsupport::clickCell(*grid, grid->model()->index(row, grid->columnOf(QStringLiteral("name"))));
            testsupport::click(dialog, QStringLiteral("btn_select"));
        } else {
            dialog.close();
        }
    });
}

// What the staff login reads on a connection of its own (what is committed).
QString committedText(const QString& sql) {
    auto connection = testsupport::connectAs(QStringLiteral("dorv"));
    db::Query query(connection.get());
    query.setSql(sql);
    query.open();
    return query.recordCount() ? query.field(0).asString() : QStringLiteral("<none>");
}

// The window opened by the staff login on its own test rations. Its work is rolled back when
// the test ends; the logging test commits it, as the message log is read by the administrator.
class MealrefWindowTest : public testsupport::ModuleWindowTest {
protected:
    explicit MealrefWindowTest(Work work = Work::RolledBack) : committed_(work == Work::Committed) {
        signIn(QStringLiteral("dorv"), work);
        if (committed_)
            superuserExec(QString::fromUtf8(kTearDown) + QString::fromUtf8(kSetUp));
        else
            connection().execute(QString::fromUtf8(kSetUp));
        openWindow(QStringLiteral("mealref"), QStringLiteral("tfrm_mealref"));
    }
    ~MealrefWindowTest() override {
        if (committed_) superuserExec(QString::fromUtf8(kTearDown));
    }

    // What the window's session reads ("<none>": no row).
    QString serverText(const QString& sql) {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("<none>") : values.first();
    }
    QString priceRow(const QString& date, int foodType, int min, int max) {
        return serverText(QStringLiteral("select concat_ws(' ', parent, dorv, privilege, subsidy, ovz, staff, junior) "
                                         "from mealref_price where actual_date = '%1' and food_type = %2 "
                                         "and paralel_min = %3 and paralel_max = %4")
                              .arg(date).arg(foodType).arg(min).arg(max));
    }

    db::Query& query(const char* name) {
        auto* q = window().findChild<db::Query*>(QString::fromLatin1(name));
        if (!q) throw std::runtime_error(std::string(name) + " not found");
        return *q;
    }
    api::DbGrid& grid(const char* name) {
        auto* g = window().findChild<api::DbGrid*>(QString::fromLatin1(name));
        if (!g) throw std::runtime_error(std::string(name) + " not found");
        return *g;
    }
    QStringList titles(const char* gridName) {
        QStringList result;
        auto* model = grid(gridName).model();
        for (int c = 0; c < model->columnCount(); ++c) result << model->headerData(c, Qt::Horizontal).toString();
        return result;
    }
    // The row of a grid whose field holds that value (-1: none), read from what it shows.
    int rowOf(const char* gridName, const char* field, int value) {
        api::DbGrid& g = grid(gridName);
        const int column = g.columnOf(QString::fromLatin1(field));
        for (int row = 0; row < g.model()->rowCount(); ++row)
            if (g.model()->index(row, column).data().toInt() == value) return row;
        return -1;
    }
    // A column of a grid as it shows it, top to bottom.
    QStringList shown(const char* gridName, const char* field) {
        api::DbGrid& g = grid(gridName);
        return testsupport::shownColumn(g, g.columnOf(QString::fromLatin1(field)));
    }
    // A click on a cell of that row (the visible column of that field).
    void clickRow(const char* gridName, int row, const char* field) {
        api::DbGrid& g = grid(gridName);
        testsupport::clickCell(g, g.model()->index(row, g.columnOf(QString::fromLatin1(field))));
    }
    // Types into a column of the grid's current row.
    void typeCell(const char* gridName, int column, const QString& text) {
        api::DbGrid& g = grid(gridName);
        testsupport::typeIntoCell(g, g.model()->index(g.currentIndex().row(), column), text);
    }
    void typeCell(const char* gridName, const char* field, const QString& text) {
        typeCell(gridName, grid(gridName).columnOf(QString::fromLatin1(field)), text);
    }
    // A click on the ration's row.
    void chooseRation(int id) {
        const int row = rowOf("DBGrid1", "daily_ration_id", id);
        ASSERT_GE(row, 0) << "ration " << id << " is not listed";
        clickRow("DBGrid1", row, "name");
        ASSERT_EQ(query("z_q_main").field(QStringLiteral("daily_ration_id")).asInteger(), id);
    }
    // A date picked in the price date list.
    void chooseDate(int index) {
        testsupport::chooseInCombo(child<QComboBox>(QStringLiteral("lockup_date")), index);
    }
    // A button of a grid's navigator: "nav_insert", "nav_post", "nav_edit", "nav_delete", "nav_cancel".
    void navigate(const char* navigator, const char* button) {
        testsupport::click(child<api::DbNavigator>( QString::fromLatin1(navigator)),
                           QString::fromLatin1(button));
    }
    // An item of the rations' context menu, opened on the current ration's row.
    void chooseOnRation(const char* item) {
        api::DbGrid& g = grid("DBGrid1");
        const int row = qMax(0, g.currentIndex().row());
        testsupport::contextClick(g, g.model()->index(row, g.columnOf(QStringLiteral("name"))));
        testsupport::choose(child<QMenu>( QStringLiteral("popup_main_ref")), QString::fromLatin1(item));
    }
    // A click on the title of a column of the rations.
    void clickTitle(int column) {
        QHeaderView* header = grid("DBGrid1").horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The one message a refused click showed, taken from the list.
    QString refusal() {
        EXPECT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
        const QString text = messages->lastText();
        messages->clear();
        return text;
    }

private:
    bool committed_;
};

class MealrefLoggingTest : public MealrefWindowTest {
protected:
    MealrefLoggingTest() : MealrefWindowTest(Work::Committed) {}
};

TEST_F(MealrefWindowTest, OpensOnTheFirstRationWithItsMealTypesLatestDateAndPrices) {
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Справочник типов питания"));
    EXPECT_EQ(window().objectName(), QStringLiteral("frm_mealref"));
    EXPECT_EQ(titles("DBGrid1"), (QStringList{QStringLiteral("ID"), QStringLiteral("Наименование")}));
    testsupport::expectColumnWidth(grid("DBGrid1"), 0, 50);
    testsupport::expectColumnWidth(grid("DBGrid1"), 1, 400);
    EXPECT_EQ(titles("grid_ration_sp"), (QStringList{QStringLiteral("Тип питания"), QStringLiteral("Рацион")}));
    testsupport::expectColumnWidth(grid("grid_ration_sp"), 0, 100);
    EXPECT_EQ(titles("grid_price"),
              (QStringList{"Дата", "Мин параллель", "Макс параллель", "СЗП", "КШП", "Л", "Б", "ОВЗ", "ПС", "ПМК"}));
    testsupport::expectColumnWidth(grid("grid_price"), 1, 90);
    testsupport::expectColumnWidth(grid("grid_price"), 9, 60);

    // the withdrawn "no ration" row 0 is not listed; the first ration in use is current
    EXPECT_EQ(query("z_q_main").field(QStringLiteral("daily_ration_id")).asInteger(), 1);
    EXPECT_EQ(query("z_daily_ration_sp").field(QStringLiteral("name")).asString(), QStringLiteral("Завтрак"));
    auto* dates = window().findChild<QComboBox*>(QStringLiteral("lockup_date"));
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->currentText(), QStringLiteral("01.09.2026")) << "the latest date is chosen";
    EXPECT_EQ(query("z_price").recordCount(), 3);
}

TEST_F(MealrefWindowTest, NavigationFollowsRationMealTypeAndDate) {
    chooseRation(9100);
    EXPECT_EQ(query("z_daily_ration_sp").recordCount(), 1);
    auto* dates = window().findChild<QComboBox*>(QStringLiteral("lockup_date"));
    ASSERT_EQ(dates->count(), 5);
    EXPECT_EQ(dates->itemText(0), QStringLiteral("01.09.2031"));
    db::Query& prices = query("z_price");
    EXPECT_EQ(prices.recordCount(), 2);
    chooseDate(1);
    ASSERT_EQ(prices.recordCount(), 1);
    EXPECT_EQ(prices.field(QStringLiteral("parent")).asInteger(), 7);

    chooseRation(9101);  // a ration without meal types: no dates, no prices
    EXPECT_EQ(query("z_daily_ration_sp").recordCount(), 0);
    EXPECT_EQ(dates->count(), 0);
    EXPECT_EQ(query("z_price").recordCount(), 0);
}

TEST_F(MealrefWindowTest, RationsAreInsertedRenamedAndWithdrawnNeverRemoved) {
    db::Query& rations = query("z_q_main");
    chooseOnRation("L1");  // "Добавить"
    ASSERT_EQ(rations.state(), db::Query::State::Insert);
    typeCell("DBGrid1", "daily_ration_id", QStringLiteral("9102"));
    typeCell("DBGrid1", "name", QStringLiteral("Тест: новый"));
    navigate("nav_main", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(serverText("select name || ' ' || disabled from ref_daily_ration where daily_ration_id = 9102"),
              QStringLiteral("Тест: новый 0"));

    chooseRation(9102);
    chooseOnRation("N1");  // "Изменить"
    ASSERT_EQ(rations.state(), db::Query::State::Edit);
    typeCell("DBGrid1", "name", QStringLiteral("Тест: переименован"));
    navigate("nav_main", "nav_post");
    EXPECT_EQ(serverText("select name from ref_daily_ration where daily_ration_id = 9102"),
              QStringLiteral("Тест: переименован"));

    const int before = rations.recordCount();
    chooseOnRation("N2");  // "Удалить"
    EXPECT_EQ(rations.recordCount(), before - 1) << "hidden at once";
    EXPECT_EQ(serverText("select disabled from ref_daily_ration where daily_ration_id = 9102"), QStringLiteral("1"));
    chooseOnRation("N3");  // "Обновить"
    ASSERT_GT(rations.recordCount(), 0);
    for (rations.first(); !rations.eof(); rations.next())
        EXPECT_NE(rations.field(QStringLiteral("daily_ration_id")).asInteger(), 9102) << "withdrawn rations are not listed";
}

TEST_F(MealrefWindowTest, TitleClickOrdersTheRationsByThatColumn) {
    clickRow("DBGrid1", 0, "name");
    clickTitle(1);
    // the names in the order the server sorts them (9101 "Тест: пустой..." before 9100 "Тест: рацион...")
    EXPECT_EQ(shown("DBGrid1", "name").join(u'|'),
              serverText(QStringLiteral("select string_agg(name, '|' order by name) from ref_daily_ration where disabled = 0")));
    QStringList ids = shown("DBGrid1", "daily_ration_id");
    EXPECT_LT(ids.indexOf(QStringLiteral("9101")), ids.indexOf(QStringLiteral("9100")));

    chooseOnRation("N3");  // "Обновить"
    ids = shown("DBGrid1", "daily_ration_id");
    EXPECT_EQ(ids.join(u','), serverText(QStringLiteral(
                                  "select string_agg(daily_ration_id::text, ',' order by daily_ration_id) "
                                  "from ref_daily_ration where disabled = 0")));
    EXPECT_LT(ids.indexOf(QStringLiteral("9100")), ids.indexOf(QStringLiteral("9101")));
}

TEST_F(MealrefWindowTest, MealTypeIsPickedFromTheReferenceLinkedAndUnlinked) {
    chooseRation(9101);
    db::Query& mealTypes = query("z_daily_ration_sp");
    answerPicker(3);
    navigate("nav_ration_sp", "nav_insert");
    EXPECT_EQ(mealTypes.field(QStringLiteral("food_type_id")).asInteger(), 3);
    EXPECT_EQ(mealTypes.field(QStringLiteral("name")).asString(), QStringLiteral("Полдник"));
    navigate("nav_ration_sp", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(serverText("select string_agg(food_type::text, ',') from ref_daily_ration_sp where daily_ration = 9101"),
              QStringLiteral("3"));

    answerPicker(3);  // the same meal type again: the server refuses, nothing is added
    navigate("nav_ration_sp", "nav_insert");
    navigate("nav_ration_sp", "nav_post");
    EXPECT_EQ(refusal(), QStringLiteral("Тип питания «Полдник» уже входит в рацион «Тест: пустой рацион»"));
    EXPECT_EQ(mealTypes.state(), db::Query::State::Insert);
    navigate("nav_ration_sp", "nav_cancel");

    answerPicker(0);  // closed without a choice: posting the empty row is refused
    navigate("nav_ration_sp", "nav_insert");
    navigate("nav_ration_sp", "nav_post");
    EXPECT_FALSE(refusal().isEmpty());
    EXPECT_EQ(mealTypes.state(), db::Query::State::Insert);
    navigate("nav_ration_sp", "nav_cancel");
    EXPECT_EQ(serverText("select string_agg(food_type::text, ',') from ref_daily_ration_sp where daily_ration = 9101"),
              QStringLiteral("3"));

    clickRow("grid_ration_sp", 0, "name");
    navigate("nav_ration_sp", "nav_delete");
    EXPECT_EQ(serverText("select count(*) from ref_daily_ration_sp where daily_ration = 9101"), QStringLiteral("0"));
}

TEST_F(MealrefWindowTest, PriceNeedsAMealTypeOfTheRation) {
    chooseRation(9101);
    db::Query& prices = query("z_price");
    navigate("nav_price", "nav_insert");
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("Отсутствует тип питания, перед указанием спецификации добавьте хотя бы 1 тип питания и "
                             "повторите попытку. "));
    EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Warning);
    EXPECT_EQ(prices.state(), db::Query::State::Browse);
    EXPECT_EQ(prices.recordCount(), 0);
}

TEST_F(MealrefWindowTest, PricesAreStoredAsWholeNumbersAndEditedByTheirOldParallelRange) {
    chooseRation(9100);
    navigate("nav_price", "nav_insert");
    const QStringList typed = {"02.01.2032", "31", "32", "10,6", "1.4", "0", "", "3", "4", "5"};
    for (int c = 0; c < typed.size(); ++c) typeCell("grid_price", c, typed[c]);
    navigate("nav_price", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(priceRow("2032-01-02", 12, 31, 32), QStringLiteral("11.00 1.00 0.00 0.00 3.00 4.00 5.00"));

    // a click on the 5-11 row remembers its range; the update finds the row by it, also when
    // the parallel was typed first and the next cell clicked afterwards
    auto* dates = window().findChild<QComboBox*>(QStringLiteral("lockup_date"));
    chooseRation(9100);
    chooseDate(dates->findText(QStringLiteral("01.09.2031")));
    const int row = rowOf("grid_price", "min_paralel", 5);
    ASSERT_GE(row, 0);
    clickRow("grid_price", row, "parent");
    navigate("nav_price", "nav_edit");
    typeCell("grid_price", "min_paralel", QStringLiteral("6"));
    typeCell("grid_price", "parent", QStringLiteral("30"));
    navigate("nav_price", "nav_post");
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(priceRow("2031-09-01", 12, 6, 11), QStringLiteral("30.00 2.00 0.00 0.00 0.00 0.00 0.00"));
    EXPECT_EQ(priceRow("2031-09-01", 12, 5, 11), QStringLiteral("<none>"));
    EXPECT_EQ(priceRow("2031-09-01", 12, 1, 4), QStringLiteral("11.00 1.00 0.00 0.00 0.00 0.00 0.00"));

    navigate("nav_price", "nav_delete");
    EXPECT_EQ(priceRow("2031-09-01", 12, 6, 11), QStringLiteral("<none>"));
}

// Two rows of 01.09.2031 edited one after the other, the second reached by the keyboard
// after the first was posted: each update changes the row being edited and no other.
TEST_F(MealrefWindowTest, APriceRowReachedByKeyboardAfterAPostIsUpdatedByItsOwnKey) {
    window().resize(1200, 800);
    window().show();
    api::DbGrid& rations = grid("DBGrid1");
    db::Query& rationRows = query("z_q_main");
    int rationRow = -1;
    for (int r = 0; r < rationRows.recordCount() && rationRow < 0; ++r)
        if (rationRows.fieldAt(r, rationRows.fieldIndex(QStringLiteral("daily_ration_id"))).asInteger() == 9100) rationRow = r;
    ASSERT_GE(rationRow, 0);
    const QModelIndex rationCell = rations.model()->index(rationRow, 0);
    rations.scrollTo(rationCell);
    QTest::mouseClick(rations.viewport(), Qt::LeftButton, {}, rations.visualRect(rationCell).center());

    db::Query& prices = query("z_price");
    api::DbGrid& priceGrid = grid("grid_price");
    ASSERT_EQ(prices.recordCount(), 2) << "the prices of 01.09.2031";
    auto* navigator = window().findChild<api::DbNavigator*>(QStringLiteral("nav_price"));
    ASSERT_NE(navigator, nullptr);
    const auto press = [navigator](const char* button) {
        auto* b = navigator->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
    const auto typeParent = [&](int row, int value) {
        press("nav_edit");
        priceGrid.model()->setData(priceGrid.model()->index(row, prices.fieldIndex(QStringLiteral("parent"))), value,
                                   Qt::EditRole);
        EXPECT_NO_THROW(press("nav_post"));
    };
    const auto range = [&prices] {
        return std::pair<int, int>(int(prices.field(QStringLiteral("min_paralel")).asInteger()),
                                   int(prices.field(QStringLiteral("max_paralel")).asInteger()));
    };

    priceGrid.setFocus();
    QTest::keyClick(&priceGrid, Qt::Key_Down);
    const int first = prices.recNo();
    const auto [firstMin, firstMax] = range();
    typeParent(first, 12);
    QTest::keyClick(&priceGrid, first == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(prices.recNo(), first) << "the keyboard moved to the other row";
    const auto [secondMin, secondMax] = range();
    typeParent(prices.recNo(), 33);

    EXPECT_EQ(priceRow("2031-09-01", 12, firstMin, firstMax).section(u' ', 0, 0), QStringLiteral("12.00"));
    EXPECT_EQ(priceRow("2031-09-01", 12, secondMin, secondMax).section(u' ', 0, 0), QStringLiteral("33.00"));
}

// Each bad row is refused with its message, stays in the grid as typed, and nothing is stored.
TEST_F(MealrefWindowTest, BadPriceRowsAreRefusedAndNothingIsStored) {
    struct Case {
        QStringList typed;  // date, min, max, СЗП, КШП, Л, Б, ОВЗ, ПС, ПМК
        QString message;
    };
    const Case cases[] = {
        {{"01.02.2032", "1", "4", "-5", "0", "0", "0", "0", "0", "0"},
         "Часть цены «СЗП» не может быть отрицательной: -5.00"},
        {{"01.02.2032", "1", "4", "0", "0", "0", "0", "0", "0", "-1"},
         "Часть цены «ПМК» не может быть отрицательной: -1.00"},
        {{"01.02.2032", "1", "4", "сто", "0", "0", "0", "0", "0", "0"},
         "Значение «сто» в столбце «СЗП» не является числом"},
        {{"01.02.2032", "1", "x4", "0", "0", "0", "0", "0", "0", "0"},
         "Значение «x4» в столбце «Макс параллель» не является числом"},
        {{"2032-02-01", "1", "4", "0", "0", "0", "0", "0", "0", "0"},
         "Значение «2032-02-01» в столбце «Дата» не является датой в формате ДД.ММ.ГГГГ"},
        {{"31.02.2032", "1", "4", "0", "0", "0", "0", "0", "0", "0"},
         "Значение «31.02.2032» в столбце «Дата» не является датой в формате ДД.ММ.ГГГГ"},
        {{"01.02.2032", "9", "2", "0", "0", "0", "0", "0", "0", "0"}, "Минимальная параллель (9) больше максимальной (2)"},
        {{"01.02.2032", "1", "40", "0", "0", "0", "0", "0", "0", "0"}, "Параллели 40 нет в справочнике параллелей"},
        {{"01.09.2031", "3", "6", "0", "0", "0", "0", "0", "0", "0"},
         "Цена типа питания 12 с 01.09.2031 для параллелей 3-6 пересекается с ценой для параллелей 1-4"},
    };
    chooseRation(9100);
    db::Query& prices = query("z_price");
    const QString countSql = QStringLiteral("select count(*) from mealref_price where food_type = 12");
    const QString before = serverText(countSql);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        navigate("nav_price", "nav_insert");
        for (int column = 0; column < c.typed.size(); ++column) typeCell("grid_price", column, c.typed[column]);
        navigate("nav_price", "nav_post");
        EXPECT_EQ(refusal(), c.message);
        EXPECT_EQ(prices.state(), db::Query::State::Insert);
        EXPECT_EQ(prices.field(QStringLiteral("max_paralel")).value().toString(), c.typed[2]) << "kept as typed";
        navigate("nav_price", "nav_cancel");
    }
    EXPECT_EQ(serverText(countSql), before);

    // an edit that would overlap another range of the same date is refused as well
    const int row = rowOf("grid_price", "min_paralel", 1);
    ASSERT_GE(row, 0);
    clickRow("grid_price", row, "parent");
    navigate("nav_price", "nav_edit");
    typeCell("grid_price", "max_paralel", QStringLiteral("7"));
    navigate("nav_price", "nav_post");
    EXPECT_FALSE(refusal().isEmpty());
    EXPECT_EQ(prices.state(), db::Query::State::Edit);
    navigate("nav_price", "nav_cancel");
    EXPECT_EQ(priceRow("2031-09-01", 12, 1, 4), QStringLiteral("11.00 1.00 0.00 0.00 0.00 0.00 0.00"));
}

TEST_F(MealrefLoggingTest, FailuresAreLoggedUnderTheModulesName) {
    auto admin = testsupport::connectAs(QStringLiteral("admin"));
    auto logged = [&admin] {
        db::Query q(admin.get());
        q.setSql(QStringLiteral("select count(*) from admin.message_log where schema = 'dorv' and module_name = 'mealref'"));
        q.open();
        return q.field(0).asInteger();
    };
    const auto before = logged();
    navigate("nav_main", "nav_insert");
    typeCell("DBGrid1", "daily_ration_id", QStringLiteral("9100"));  // taken
    typeCell("DBGrid1", "name", QStringLiteral("Дубль"));
    navigate("nav_main", "nav_post");
    EXPECT_EQ(refusal(), QStringLiteral("Рацион с кодом 9100 уже есть: «Тест: рацион окна»"));
    EXPECT_EQ(logged(), before + 1);
}

TEST(MealTypeReferenceTest, AMealTypeInUseCannotBeDeleted) {
    try {
        superuserExec(QStringLiteral("delete from public.mealref_type where food_type_id = 1"));
        ADD_FAILURE() << "a meal type used by rations was deleted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("Тип питания «Завтрак» входит в рацион «Завтрак» "
                                                                     "и не может быть удален")),
                  -1)
            << e.what();
    }
    EXPECT_EQ(committedText("select name from mealref_type where food_type_id = 1"), QStringLiteral("Завтрак"));
}

}  // namespace
