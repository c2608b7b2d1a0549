// The meal-accounting dialogs of api against the demo cluster; every test's statements run
// in one transaction that is rolled back. Each dialog is shown as its caller shows it and
// used with the mouse and the keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "db/connection.h"
#include "dialog_tag.h"
#include "generic_dialogs/Unit_select_period.h"
#include "widgets/db_lookup_combo.h"
#include "meals/U_multiply_set_ft.h"
#include "meals/Unit_orders.h"
#include "meals/Unit_people_privelege_period.h"
#include "meals/Unit_ration_sp_info.h"
#include "meals/Unit_refused_pay_list_date.h"
#include "meals/Unit_set_ft.h"
#include "meals/Unit_stat_report.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "scripted_messages.h"
#include "session.h"
#include "rolled_back_session.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

using testsupport::click;

// Tests the meal-accounting dialogs. Each dialog is created through the class-name registry, given
// the fields its caller sets, shown, and driven with clicks, context menus and keys. What it lists
// or writes is then compared with direct queries in the same rolled-back session. create takes
// ownership of the registry's object and throws when the cast to the requested type yields null.
// The fixture adds a column overload that reads one field across an open query, next to the
// session's SQL overload. The statistics test inserts its own pay list with superuserExec and
// deletes it in a destructor, which runs even when an assertion returns early.
template <class T>
std::unique_ptr<T> create(const QString& className) {
    auto* dialog = qobject_cast<T*>(api::createByClassName(className));
    if (!dialog) throw std::runtime_error(className.toStdString() + " is not registered");
    return std::unique_ptr<T>(dialog);
}

class MealDialogsTest : public ::testing::Test, protected testsupport::RolledBackSession {
protected:
    using RolledBackSession::column;
    // The loop leaves q at its end, so a caller that needs a current row must move it again.
    static QStringList column(db::Query& q, const QString& name) {
        QStringList values;
        for (q.first(); !q.eof(); q.next()) values << q.field(name).asString();
        return values;
    }
};

TEST_F(MealDialogsTest, WeekdayRationsPreselectTheFirstRationOrThePupilsSchedule) {
    signIn(QStringLiteral("school_001"));
    // This is the lowest ration of building 1 with attr 1, and below it the lowest account with no
    // stored schedule. Both must exist in the demo data.
    const QString first = column(QStringLiteral(
        "select min(daily_ration_id) from daily_ration_available where corpus_id = 1 and attr = 1")).value(0);
    const QString without = column(QStringLiteral(
        "select min(account_id) from human_available where account_id not in (select account_id from human_food_type)")).value(0);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(without.isEmpty());

    auto open = [](int account) {
        auto dialog = create<api::Tfrm_set_food_type>(QStringLiteral("Tfrm_set_food_type"));
        dialog->selected_corpus = 1;
        dialog->selected_account = account;
        dialog->show();
        return dialog;
    };
    auto dialog = open(without.toInt());
    // An account with no schedule gets the first ration on all seven days.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(dialog->rationOf(day).toString(), first) << day;

    db::Query schedule(&connection());
    schedule.addSql(QStringLiteral("select * from human_food_type order by account_id limit 1"));
    schedule.open();
    // With no stored schedule at all, the test ends here and passes on the first half alone.
    if (schedule.recordCount() == 0) return;
    dialog = open(int(schedule.field(QStringLiteral("account_id")).asInteger()));
    const char* const days[] = {"monday_ration", "tuesday_ration", "wednesday_ration", "thursday_ration",
                                "friday_ration", "saturday_ration", "sunday_ration"};
    // A stored day's ration is shown only when it is among the building's available rations;
    // otherwise that day is empty.
    for (int day = 0; day < 7; ++day) {
        const QString stored = schedule.field(QString::fromLatin1(days[day])).asString();
        const bool available = column(QStringLiteral("select daily_ration_id from daily_ration_available where corpus_id = 1 and attr = 1"))
                                   .contains(stored);
        EXPECT_EQ(dialog->rationOf(day).toString(), available ? stored : QString()) << day;
    }
    // Confirming tags the button with kTagConfirmed and hides the dialog.
    click(*dialog, QStringLiteral("btn_set_food_type"));
    EXPECT_EQ(api::tagOf(dialog->btn_set_food_type), api::kTagConfirmed);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MealDialogsTest, ClassRationsAreFilteredByTheFundThatPays) {
    signIn(QStringLiteral("school_001"));
    auto dialog = create<api::Tfrm_multiply_set_ft>(QStringLiteral("Tfrm_multiply_set_ft"));
    dialog->corpus_id = 1;
    dialog->show();
    dialog->z_pay_funds->last();
    EXPECT_EQ(dialog->z_pay_funds->field(QStringLiteral("pay_fund_id")).asInteger(), 999);
    EXPECT_EQ(dialog->z_pay_funds->field(QStringLiteral("name")).asString(), QStringLiteral("Все типы питания"));

    // Every fund of the list is clicked: "Все типы питания" lists every ration of the
    // building, a fund with a meal-type column the rations with a meal type it pays a part of,
    // the mixed funding the rations with a meal type paid by two or more funds.
    const QString rations = QStringLiteral(
        "select distinct r.name from public.ref_daily_ration r, daily_ration_available a, public.ref_daily_ration_sp sp, "
        "public.mealref_type t where a.daily_ration_id = r.daily_ration_id and a.corpus_id = 1 "
        "and sp.daily_ration = r.daily_ration_id and t.food_type_id = sp.food_type and ");
    // Ids and found_name values are read in list order. found_name names the mealref_type column
    // that the fund pays, and it is spliced into the ration query below.
    const QStringList funds = column(*dialog->z_pay_funds, QStringLiteral("pay_fund_id"));
    const QStringList fundColumns = column(*dialog->z_pay_funds, QStringLiteral("found_name"));
    EXPECT_EQ(funds.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,666,999"));
    int listed = 0;
    for (int row = 0; row < funds.size(); ++row) {
        SCOPED_TRACE(funds[row].toStdString());
        // A click on the row's name cell makes it current, and the ASSERT stops the case if the
        // query did not follow.
        testsupport::clickCell(*dialog->grid_pay_funds,
                               dialog->grid_pay_funds->model()->index(row, dialog->grid_pay_funds->columnOf(QStringLiteral("name"))));
        ASSERT_EQ(dialog->z_pay_funds->field(QStringLiteral("pay_fund_id")).asString(), funds[row]);
        QStringList shown = column(*dialog->z_ft_list, QStringLiteral("name"));
        if (funds[row] == QLatin1String("666")) {  // one row per mixed-funded meal type, and only the integer fund columns count
            const QStringList expected = column(rations + QStringLiteral(
                "a.attr = 1 and num_nonnulls(t.found_parent, t.found_dorv, t.found_privilege, t.found_subsidy, t.found_ovz, "
                "t.found_staff, t.found_junior, t.found_mob, t.found_fam) >= 2"));
            // Each shown name is checked alone first, so a stray entry is named. The set
            // comparison then ignores order and duplicates.
            for (const QString& name : shown) EXPECT_TRUE(expected.contains(name)) << name.toStdString();
            EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(expected.begin(), expected.end()));
            listed += int(shown.size());
            continue;
        }
        // 999 takes every ration linked to building 1, with no disabled or attr filter. Any other
        // fund takes the enabled rations whose meal type has a value in that fund's column.
        QStringList expected =
            funds[row] == QLatin1String("999")
                ? column(QStringLiteral("select r.name from public.ref_daily_ration r, daily_ration_available a "
                                        "where a.daily_ration_id = r.daily_ration_id and a.corpus_id = 1"))
                : column(rations + QStringLiteral("r.disabled = 0 and t.%1 is not null").arg(fundColumns[row]));
        shown.sort();
        expected.sort();
        // Sorted, joined strings make a mismatch print both whole lists.
        EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString());
        listed += int(shown.size());
    }
    // At least one fund must list something, so empty lists everywhere cannot pass.
    EXPECT_GT(listed, 0);
}

TEST_F(MealDialogsTest, OrderCountsIgnoreLetters) {
    auto dialog = create<api::Tfrm_orders>(QStringLiteral("Tfrm_orders"));
    dialog->show();
    // Letters, spaces and the minus sign are dropped as they are typed, so "1x2 y-3" leaves "123".
    QTest::keyClicks(dialog->ed_tub_chgard_5, QStringLiteral("1x2 y-3"));
    EXPECT_EQ(dialog->ed_tub_chgard_5->text(), QStringLiteral("123"));
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MealDialogsTest, DeletingAPrivilegePeriodAsksWithTheNameAndThePeriod) {
    signIn(QStringLiteral("school_001"));
    auto dialog = create<api::Tfrm_account_privelege_period>(QStringLiteral("Tfrm_account_privelege_period"));
    dialog->account_id = 100000004;
    dialog->pupil_fio = QStringLiteral("Абрамова Яна Денисовна");
    dialog->get_list_priv(*dialog->z_priv, dialog->account_id);
    dialog->show();
    const int periods = dialog->z_priv->recordCount();
    ASSERT_GT(periods, 0);
    dialog->z_priv->first();
    const QString beg = dialog->z_priv->field(QStringLiteral("date_beg")).asString();
    const QString end = dialog->z_priv->field(QStringLiteral("date_end")).asString();
    // "Удалить льготный период" from the menu of the first period's line
    auto deleteFirst = [&] {
        api::DbGrid& grid = *dialog->grid_priv;
        testsupport::contextClick(grid, grid.model()->index(0, grid.columnOf(QStringLiteral("date_beg"))));
        testsupport::choose(*dialog->popup_action, QStringLiteral("N1"));
    };

    messages->answer(false);
    deleteFirst();
    // The expected question keeps the double space and the carriage returns exactly, with the name
    // and both dates of the first period.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вы действительно хотите удалить льготный период для учащегося  \r"
                                                   "Абрамова Яна Денисовна\r c ") + beg + QStringLiteral(" по ") + end +
                                        QStringLiteral(" ?"));
    EXPECT_EQ(dialog->z_priv->recordCount(), periods);

    messages->answer(true);
    deleteFirst();
    // A yes answer removes one period, and its start date no longer appears in the re-read list.
    EXPECT_EQ(dialog->z_priv->recordCount(), periods - 1);
    EXPECT_FALSE(column(*dialog->z_priv, QStringLiteral("date_beg")).contains(beg));
}

// "Выбрать период окончания льготы" on a period's line: the month and year chosen in the
// dialog that comes up end that period on the month's last day, and the list shows it.
TEST_F(MealDialogsTest, ChoosingThePeriodEndFromTheMenuMovesItToTheMonthsLastDay) {
    signIn(QStringLiteral("school_001"));
    auto dialog = create<api::Tfrm_account_privelege_period>(QStringLiteral("Tfrm_account_privelege_period"));
    dialog->account_id = 100000004;
    dialog->pupil_fio = QStringLiteral("Абрамова Яна Денисовна");
    dialog->entry_date = QDate(2024, 3, 4);
    dialog->get_list_priv(*dialog->z_priv, dialog->account_id);
    dialog->show();
    db::Query& periods = *dialog->z_priv;
    int row = -1;
    // If several periods start on 09.01.2024, the last one found is used.
    for (periods.first(); !periods.eof(); periods.next())
        if (periods.field(QStringLiteral("date_beg")).asDate() == QDate(2024, 1, 9)) row = periods.recNo();
    ASSERT_GE(row, 0) << "the demo period from 09.01.2024";

    // the dialog that comes up: March 2024, "Выбрать", Yes to its question
    int answered = 0;
    // The handler is registered before the menu opens the modal dialog. It enters 2024 and month
    // key 3, queues yes for the confirmation that follows, and presses btn_go.
    testsupport::answerModal<api::Tfrm_select_period>([&](api::Tfrm_select_period& select) {
        ++answered;
        select.ed_year->setText(QStringLiteral("2024"));
        testsupport::chooseKeyInCombo(*select.db_months, 3);
        messages->answer(true);
        click(select, QStringLiteral("btn_go"));
    });
    api::DbGrid& grid = *dialog->grid_priv;
    testsupport::contextClick(grid, grid.model()->index(row, grid.columnOf(QStringLiteral("date_beg"))));
    testsupport::choose(*dialog->popup_action, QStringLiteral("N2"));

    EXPECT_EQ(answered, 1);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().isQuestion);
    // March 2024 ends on the 31st. The table holds 31.03.2024, and the re-read list shows it once
    // for that start date.
    EXPECT_EQ(column(QStringLiteral("select to_char(date_end, 'DD.MM.YYYY') from public.human_privilege_period "
                                    "where account_id = 100000004 and date_beg = '2024-01-09'")),
              QStringList{QStringLiteral("31.03.2024")});
    QStringList ends;
    for (periods.first(); !periods.eof(); periods.next())
        if (periods.field(QStringLiteral("date_beg")).asDate() == QDate(2024, 1, 9))
            ends << periods.field(QStringLiteral("date_end")).asString();
    EXPECT_EQ(ends, QStringList{QStringLiteral("31.03.2024")}) << "the list is read again";
}

TEST_F(MealDialogsTest, StatisticsCountMarkedPupilsPerRationAndNothingForAnUnmarkedClass) {
    signIn(QStringLiteral("school_001"));
    // A pay list of its own on a day no demo reaches: two of class 1А marked, one not.
    testsupport::superuserExec(QStringLiteral(
        "insert into school_001.pay_list (doc_no, entry_date, corpus, status) values (900001, '2031-02-03', 1, 0);"
        "insert into school_001.pay_list_sp (doc_no, entry_date, account_id, daily_ration, attr, paralel, class)"
        " select 900001, '2031-02-03', a, r, m, 1, 1 from (values (100000001, 1), (100000002, 1), (100000003, 0)) v(a, m),"
        " (select min(daily_ration_id) as r from school_001.daily_ration_available where corpus_id = 1) x"));
    // The destructor deletes the pay list on every way out of the test, including an ASSERT that
    // returns early.
    struct Cleanup {
        ~Cleanup() { testsupport::superuserExec(QStringLiteral("delete from school_001.pay_list where doc_no = 900001")); }
    } cleanup;
    auto open = [](int paralel, int classId) {
        auto dialog = create<api::Tfrm_stat_report>(QStringLiteral("Tfrm_stat_report"));
        dialog->on_date = QDate(2031, 2, 3);
        dialog->paralel_id = paralel;
        dialog->class_id = classId;
        dialog->doc_no = 900001;
        dialog->show();
        return dialog;
    };
    auto dialog = open(1, 1);
    // Accounts 100000001 and 100000002 are marked and 100000003 is not, all in paralel 1, class 1,
    // with one ration. That gives one line with r_count 2.
    ASSERT_EQ(dialog->z_report->recordCount(), 1);
    EXPECT_EQ(dialog->z_report->field(QStringLiteral("r_count")).asString(), QStringLiteral("2"));

    dialog = open(5, 2);  // 5Б has no line in that pay list
    EXPECT_EQ(dialog->z_report->recordCount(), 0);
}

// The meal types of a ration and the dated prices of the one clicked or reached with the
// arrow keys.
TEST_F(MealDialogsTest, RationInfoShowsThePricesOfTheMealTypeChosen) {
    signIn(QStringLiteral("dorv"));
    auto dialog = create<api::Tfrm_ration_sp_info>(QStringLiteral("Tfrm_ration_sp_info"));
    dialog->ration_id = 3;  // "Завтрак и обед"
    dialog->show();
    db::Query& types = *dialog->z_ration_sp;
    // stored reads dates and paralel ranges from the table as text. shown formats the dialog's
    // dates in ISO form so the two can be compared as sorted strings.
    const auto stored = [this](qint64 foodType) {
        QStringList rows = column(QStringLiteral("select actual_date || ' ' || paralel_min || '-' || paralel_max "
                                                 "from mealref_price where food_type = %1").arg(foodType));
        rows.sort();
        return rows;
    };
    const auto shown = [&dialog] {
        QStringList rows;
        db::Query& prices = *dialog->z_ration_attr;
        for (prices.first(); !prices.eof(); prices.next())
            rows << prices.field(QStringLiteral("actual_date")).asDate().toString(Qt::ISODate) + u' ' +
                        prices.field(QStringLiteral("min_paralel")).asString() + u'-' +
                        prices.field(QStringLiteral("max_paralel")).asString();
        rows.sort();
        return rows;
    };
    // Ration 3 has two meal types, and the first one is current when the dialog opens.
    ASSERT_EQ(types.recordCount(), 2);
    const qint64 first = types.field(QStringLiteral("food_type_id")).asInteger();
    EXPECT_FALSE(stored(first).isEmpty());
    EXPECT_EQ(shown(), stored(first)) << "the first meal type's prices";

    api::DbGrid& grid = *dialog->grid_ration_sp;
    // Clicking row 1 makes the second meal type current and reloads the price list for it.
    testsupport::clickCell(grid, grid.model()->index(1, grid.columnOf(QStringLiteral("name"))));
    const qint64 second = types.field(QStringLiteral("food_type_id")).asInteger();
    EXPECT_NE(second, first);
    EXPECT_EQ(shown(), stored(second));
    QStringList names = column(types, QStringLiteral("name"));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Завтрак"), QStringLiteral("Обед")}));

    testsupport::clickCell(grid, grid.model()->index(1, grid.columnOf(QStringLiteral("name"))));
    // After row 1 is clicked again, Up moves to row 0, so the arrow keys also switch the meal type
    // and its prices.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(types.field(QStringLiteral("food_type_id")).asInteger(), first);
    EXPECT_EQ(shown(), stored(first));
}

TEST_F(MealDialogsTest, RefusedDaysAreAddedWithTheCalendarDateAndRemovedByRow) {
    signIn(QStringLiteral("dorv"));
    auto dialog = create<api::Tfrm_refused_pay_list_days>(QStringLiteral("Tfrm_refused_pay_list_days"));
    dialog->show();
    const int before = dialog->z_refused_days->recordCount();
    dialog->MonthCalendar1->setSelectedDate(QDate(2031, 3, 9));
    // btn_go adds the calendar's selected date as a refused day with note 111.
    click(*dialog, QStringLiteral("btn_go"));
    ASSERT_EQ(dialog->z_refused_days->recordCount(), before + 1);
    dialog->z_refused_days->first();  // latest first
    EXPECT_EQ(dialog->z_refused_days->field(QStringLiteral("entry_date")).asDate(), QDate(2031, 3, 9));
    EXPECT_EQ(column(QStringLiteral("select note from dorv.refused_paylist_date where entry_date = '2031-03-09'")),
              QStringList{QStringLiteral("111")});
    // Selecting the new day's line and pressing Button1 deletes it, which restores the count and
    // removes the row from the table.
    testsupport::clickCell(*dialog->grid_refused_paylist_date,
                           dialog->grid_refused_paylist_date->model()->index(0, 0));  // the new day's line
    click(*dialog, QStringLiteral("Button1"));
    EXPECT_EQ(dialog->z_refused_days->recordCount(), before);
    EXPECT_TRUE(column(QStringLiteral("select note from dorv.refused_paylist_date where entry_date = '2031-03-09'")).isEmpty());
}

}  // namespace
