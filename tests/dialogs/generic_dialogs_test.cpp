// The generic dialogs of api: created by class name, their checks, messages and outcomes.
// Each dialog is shown as its caller shows it and used with the mouse and the keyboard.

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTableView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "db/connection.h"
#include "dialog_tag.h"
#include "generic_dialogs/Paramedit.h"
#include "generic_dialogs/Shared_dlg.h"
#include "generic_dialogs/Unit_filter_period.h"
#include "generic_dialogs/Unit_input_dialog.h"
#include "generic_dialogs/Unit_legend.h"
#include "generic_dialogs/Unit_select_period.h"
#include "generic_dialogs/Unit_single_dialog.h"
#include "widgets/db_lookup_combo.h"
#include "lookups/dm_api_lookups.h"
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

// Casts the widget the registry builds to T and throws when the name is unknown or the object is
// not a T, since qobject_cast yields null in both cases. The caller owns the result.
template <class T>
T* create(const QString& className) {
    auto* dialog = qobject_cast<T*>(api::createByClassName(className));
    if (!dialog) throw std::runtime_error(className.toStdString() + " is not registered");
    return dialog;
}

using testsupport::click;

// Delivers pending DeferredDelete events now, so a dialog that called deleteLater is destroyed and
// a QPointer to it reads null.
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DialogsTest : public ::testing::Test, protected testsupport::RolledBackSession {
};

// Names are given in mixed case: "TFRM_FILTER_PERIOD" and "Tfrm_filter_period" reach the same
// class. Each component name is the class name without its leading T. The unique_ptr frees each
// dialog.
TEST_F(DialogsTest, EveryDialogIsCreatedByItsClassNameWithItsComponentName) {
    const QList<QPair<QString, QString>> classes = {
        {"tfrm_ref_sel", "frm_ref_sel"},        {"TParamEditForm", "ParamEditForm"},
        {"Tfrm_input", "frm_input"},            {"Tfrm_single_input_dialog", "frm_single_input_dialog"},
        {"Tfrm_period", "frm_period"},          {"Tfrm_select_period", "frm_select_period"},
        {"TFRM_FILTER_PERIOD", "frm_filter_period"}, {"Tfrm_legend", "frm_legend"}};
    for (const auto& [className, objectName] : classes) {
        std::unique_ptr<QWidget> dialog(api::createByClassName(className));
        ASSERT_TRUE(dialog) << className.toStdString();
        EXPECT_EQ(dialog->objectName(), objectName);
    }
}

TEST_F(DialogsTest, ReferenceSearchWrapsTheTextInPercentSignsAndIgnoresCase) {
    signIn(QStringLiteral("school_001"));
    QPointer<api::Tfrm_ref_sel> dialog = create<api::Tfrm_ref_sel>(QStringLiteral("Tfrm_ref_sel"));
    // The connection must be set before set_query and run_query, because the query opens against
    // it.
    dialog->z_ref->setConnection(&api::connection());
    dialog->set_query(QStringLiteral(
        "select h.account_id, h.last_name from public.human h, human_available ha where h.account_id = ha.account_id "
        "and (lower(h.last_name) like lower(:par_name) or (:par_name_all = 0)) and h.account_id < 100000009 order by 2"));
    // With par_name_all at 0 the name filter applies. Before any typing, the account bound below
    // 100000009 leaves eight rows.
    dialog->z_ref->param(QStringLiteral("par_name_all")).setInteger(0);
    dialog->run_query(QStringLiteral("Счет"), QStringLiteral("Фамилия"), 80, 200);
    dialog->show();
    EXPECT_EQ(dialog->z_ref->recordCount(), 8);

    // Typing rewrites par_name as "%text%" and re-runs the query. Because lower() is applied to
    // both sides, "ЛКИН" matches both "Ёлкин" and "Елкин", whose first letters differ.
    testsupport::type(*dialog->ed_search, QStringLiteral("ЛКИН"));  // inside "Ёлкин" and "Елкин"
    EXPECT_EQ(dialog->z_ref->param(QStringLiteral("par_name")).value().toString(), QStringLiteral("%ЛКИН%"));
    QStringList found;
    for (dialog->z_ref->first(); !dialog->z_ref->eof(); dialog->z_ref->next())
        found << dialog->z_ref->field(QStringLiteral("last_name")).asString();
    EXPECT_EQ(found.size(), 2);
    EXPECT_TRUE(found.contains(QStringLiteral("Ёлкин")) && found.contains(QStringLiteral("Елкин")));
    // The caller's layout survives the search.
    EXPECT_EQ(dialog->grid_ref->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Фамилия"));
    // The widths and captions passed to run_query must still hold after the re-query.
    testsupport::expectColumnWidth(*dialog->grid_ref, 1, 200);

    // Enter in the grid selects; the picker frees itself after the caller read it.
    QTest::keyClick(dialog->grid_ref, Qt::Key_Return);
    // The dialog still exists right after Enter, so the caller can read the tag and the current
    // record. The QPointer becomes null only once deferred deletes run.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(api::tagOf(dialog->btn_select), api::kTagSelected);
    EXPECT_FALSE(dialog->z_ref->field(QStringLiteral("account_id")).asString().isEmpty());
    runDeferredDeletes();
    EXPECT_FALSE(dialog);
}

// An empty date or an impossible one such as 31.02.2024 is refused with the Error icon and the tag
// reset to 0. A blank text is refused with a Warning. Otherwise the dialog saves and closes.
TEST_F(DialogsTest, InputFormRefusesABlankDateOrAnEmptyTextAndSavesOtherwise) {
    struct Case { QString date; QString text; QString message; api::MessageIcon icon; int tag; };
    const QList<Case> cases = {
        {QString(), QStringLiteral("7В"), QStringLiteral("Не указана дата создания класса либо формат даты введен с ошибкой "),
         api::MessageIcon::Error, 0},
        {QStringLiteral("31.02.2024"), QStringLiteral("7В"),
         QStringLiteral("Не указана дата создания класса либо формат даты введен с ошибкой "), api::MessageIcon::Error, 0},
        {QStringLiteral("01.09.2024"), QStringLiteral("   "),
         QStringLiteral("Нельзя указывать пустые значения поля. Введите текст"), api::MessageIcon::Warning, 666},
        {QStringLiteral("01.09.2024"), QStringLiteral("7В"), QString(), api::MessageIcon::Information, 666},
    };
    for (const Case& c : cases) {
        messages->clear();
        QPointer<api::Tfrm_input> dialog = create<api::Tfrm_input>(QStringLiteral("Tfrm_input"));
        dialog->show();
        // The empty date field shows only its mask separators.
        EXPECT_EQ(dialog->date_create_class->displayText(), QStringLiteral("  .  .    "));
        // The preset tag stands for one left from an earlier try. A date refusal must clear it
        // back to 0.
        api::setTag(dialog->btn_input_add, api::kTagConfirmed);  // left from an earlier try
        // An empty case date leaves the mask blank, which is the "not given" case.
        if (!c.date.isEmpty()) dialog->date_create_class->setText(c.date);
        dialog->ed_field->setText(c.text);
        click(*dialog, QStringLiteral("btn_input_add"));
        ASSERT_TRUE(dialog) << "the caller reads it before it is freed";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages->shown().isEmpty());
            EXPECT_FALSE(dialog->isVisible()) << "saved and closed";
        } else {
            ASSERT_EQ(messages->shown().size(), 1) << c.date.toStdString();
            EXPECT_EQ(messages->lastText(), c.message);
            EXPECT_EQ(messages->shown().last().icon, c.icon);
            EXPECT_TRUE(dialog->isVisible()) << "a refusal leaves the dialog open";
        }
        // The tag is compared only for a save or a date refusal. The blank-text row's 666 is not
        // checked.
        if (c.message.isEmpty() || c.tag == 0) {
            EXPECT_EQ(api::tagOf(dialog->btn_input_add), c.tag);
        }
        // The dialog is not owned by a smart pointer, so each case frees it through the QPointer's
        // raw pointer.
        delete dialog.data();
    }
}

// A name of spaces only is refused and the dialog stays open. A real name then tags btn_go and
// closes it, on the same instance.
TEST_F(DialogsTest, GroupInputRefusesAnEmptyName) {
    std::unique_ptr<api::Tfrm_single_input_dialog> dialog(
        create<api::Tfrm_single_input_dialog>(QStringLiteral("Tfrm_single_input_dialog")));
    dialog->show();
    dialog->ed_name->setText(QStringLiteral("  "));
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Нельзя указывать пустые значения поля. Введите текст"));
    EXPECT_NE(api::tagOf(dialog->btn_go), api::kTagConfirmed);
    EXPECT_TRUE(dialog->isVisible());
    dialog->ed_name->setText(QStringLiteral("Шахматы"));
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);
    EXPECT_FALSE(dialog->isVisible());
}

// Quarter buttons are named SpeedButton15 to SpeedButton18, i.e. 14 plus the quarter.
// SpeedButton16 is "2 квартал" and gives 2024-04-01 to 2024-06-30 for the year typed in ed_year.
TEST_F(DialogsTest, PeriodChooserGivesMonthsQuartersAndYears) {
    std::unique_ptr<api::Tfrm_filter_period> dialog(create<api::Tfrm_filter_period>(QStringLiteral("Tfrm_filter_period")));
    dialog->ed_year->setText(QStringLiteral("2024"));
    const QList<std::tuple<int, QDate, QDate>> quarters = {
        {1, QDate(2024, 1, 1), QDate(2024, 3, 31)}, {2, QDate(2024, 4, 1), QDate(2024, 6, 30)},
        {3, QDate(2024, 7, 1), QDate(2024, 9, 30)}, {4, QDate(2024, 10, 1), QDate(2024, 12, 31)}};
    for (const auto& [quarter, beg, end] : quarters) {
        // Reset before each click, so each pass proves that its own click set the tag.
        dialog->quarter_tag = 0;
        dialog->show();  // each choice closes the dialog; the caller shows it again
        click(*dialog, QStringLiteral("SpeedButton%1").arg(14 + quarter));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->period_beg, beg) << quarter;
        EXPECT_EQ(dialog->period_end, end) << quarter;
        EXPECT_EQ(dialog->quarter_tag, api::kTagConfirmed);
    }
    EXPECT_EQ(dialog->findChild<QToolButton*>(QStringLiteral("SpeedButton16"))->text(), QStringLiteral("2 квартал"));
    dialog->show();
    click(*dialog, QStringLiteral("SpeedButton11"));  // September
    EXPECT_EQ(dialog->month_num, 9);
    EXPECT_EQ(dialog->month_tag, api::kTagConfirmed);
    EXPECT_FALSE(dialog->isVisible());
    dialog->show();
    // SpeedButton1 steps the year down and SpeedButton2 steps it up: 2024 → 2023, then two steps
    // give 2025.
    click(*dialog, QStringLiteral("SpeedButton1"));
    EXPECT_EQ(dialog->ed_year->text(), QStringLiteral("2023"));
    click(*dialog, QStringLiteral("SpeedButton2"));
    click(*dialog, QStringLiteral("SpeedButton2"));
    EXPECT_EQ(dialog->ed_year->text(), QStringLiteral("2025"));
    EXPECT_TRUE(dialog->isVisible()) << "the year buttons keep the dialog open";
    // SpeedButton19 shows the calendar. Choosing a day there tags the calendar and closes the
    // dialog.
    click(*dialog, QStringLiteral("SpeedButton19"));
    ASSERT_TRUE(dialog->calendar->isVisible());
    // Enter on the calendar's day chooses that day
    QTest::keyClick(&testsupport::child<QTableView>(*dialog->calendar, QStringLiteral("qt_calendar_calendarview")),
                    Qt::Key_Return);
    EXPECT_EQ(api::tagOf(dialog->calendar), api::kTagConfirmed);
    EXPECT_FALSE(dialog->isVisible());
}

// The privilege period of the demo pupil Абрамова: 09.01.2024 to 31.05.2024.
class SelectPeriodTest : public DialogsTest {
protected:
    // Signs in, fills the month list from the year field, then picks month 3 of 2024 for account
    // 100000004. The period starts 09.01.2024, so the proposed end is 31.03.2024. The dialog is
    // returned through a QPointer because it may delete itself.
    QPointer<api::Tfrm_select_period> open() {
        signIn(QStringLiteral("school_001"));
        QPointer<api::Tfrm_select_period> dialog = create<api::Tfrm_select_period>(QStringLiteral("Tfrm_select_period"));
        api::Tapi_dm_lookups::get_list_months(dialog->ed_year, *dialog->z_months);
        dialog->ed_year->setText(QStringLiteral("2024"));
        dialog->db_months->setKeyValue(3);
        dialog->account_id = 100000004;
        dialog->beg_date = QDate(2024, 1, 9);
        dialog->entry_date = QDate(2024, 3, 4);
        dialog->pupil_fio = QStringLiteral("Абрамова Яна Денисовна");
        dialog->show();
        return dialog;
    }
    // Reads the period's end date as the session formats it, e.g. "31.03.2024".
    QString endDate() {
        return scalar(QStringLiteral("select date_end from public.human_privilege_period where account_id = 100000004 "
                                     "and date_beg = '2024-01-09'"));
    }
};

// Answering no still accepts the dialog and tags btn_go with month 3 and year 2024, but writes
// nothing. The dialog then frees itself through deleteLater.
TEST_F(SelectPeriodTest, AnsweringNoClosesWithTheTagAndChangesNothing) {
    auto dialog = open();
    const QString before = endDate();
    messages->answer(false);
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(endDate(), before);
    EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->month_num, 3);
    EXPECT_EQ(dialog->year_num, 2024);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().last().isQuestion);
    EXPECT_EQ(messages->shown().last().caption, QStringLiteral("Вопрос"));
    // The text is compared exactly, including the double space before \r and the space before the
    // question mark.
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("Вы действительно хотите изменить конечную дату льготного периода для учащегося  \r"
                             "Абрамова Яна Денисовна на дату 31.03.2024 ? "));
    runDeferredDeletes();
    EXPECT_FALSE(dialog);
}

// Answering yes writes the last day of the chosen month: March 2024 gives 31.03.2024. Only the
// question is shown, with no further message.
TEST_F(SelectPeriodTest, AnsweringYesMovesTheEndToTheLastDayOfTheMonth) {
    auto dialog = open();
    messages->answer(true);
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(endDate(), QStringLiteral("31.03.2024"));
    EXPECT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
}

TEST_F(SelectPeriodTest, YearTakesDigitsBackspaceAndPasteOnly) {
    auto dialog = open();
    dialog->ed_year->clear();
    // Letters, the minus and the space are dropped as typed, leaving "2024". Backspace still
    // edits.
    QTest::keyClicks(dialog->ed_year, QStringLiteral("2a0x2-4 "));
    EXPECT_EQ(dialog->ed_year->text(), QStringLiteral("2024"));
    QTest::keyClick(dialog->ed_year, Qt::Key_Backspace);
    EXPECT_EQ(dialog->ed_year->text(), QStringLiteral("202"));
    delete dialog.data();
}

TEST_F(DialogsTest, ParameterEditorKeepsWhatTheCallerWroteAndAccepts) {
    std::unique_ptr<api::TParamEditForm> dialog(create<api::TParamEditForm>(QStringLiteral("TParamEditForm")));
    // The first index is the column: column 0 holds names and column 1 holds values. A value never
    // set reads as a null QString.
    dialog->setCell(0, 0, QStringLiteral("p_date"));
    dialog->setCell(1, 0, QStringLiteral("01.09.2024"));
    dialog->setCell(0, 1, QStringLiteral("p_corpus"));
    EXPECT_EQ(dialog->cell(1, 0), QStringLiteral("01.09.2024"));
    EXPECT_EQ(dialog->cell(1, 1), QString());
    dialog->show();
    click(*dialog, QStringLiteral("OkButton"));
    EXPECT_EQ(api::tagOf(dialog->OkButton), api::kTagConfirmed);
    // OK tags itself and hides the editor.
    EXPECT_TRUE(dialog->isHidden());
}

// For the dorv user the legend has three rows. Column 0 is hidden, and column 1 is titled
// "Значение" with width 280.
TEST_F(DialogsTest, LegendListsTheThreeMarksUnderValue) {
    signIn(QStringLiteral("dorv"));
    std::unique_ptr<api::Tfrm_legend> dialog(create<api::Tfrm_legend>(QStringLiteral("Tfrm_legend")));
    dialog->show();
    ASSERT_EQ(dialog->z_legend->recordCount(), 3);
    EXPECT_TRUE(dialog->grid_legend->isColumnHidden(0));
    EXPECT_EQ(dialog->grid_legend->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Значение"));
    testsupport::expectColumnWidth(*dialog->grid_legend, 1, 280);
    dialog->z_legend->first();
    EXPECT_EQ(dialog->z_legend->field(QStringLiteral("name")).asString(), QStringLiteral("Действующая льгота 700 р"));
}

}  // namespace
