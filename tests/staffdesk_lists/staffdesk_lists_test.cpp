// The staff workstation's shell and its pupil and account lists, loaded from the plug-in and
// used as the staff does: the pages each login sees, the balances' filters, the exports'
// refusals, the personal card with the account lock, and new accounts. The session is rolled
// back at the end; what a test commits as the cluster's owner it removes again.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "db/background_read.h"
#include "db/query.h"
#include "desktop.h"
#include "duty_administrator.h"
#include "meals/Unit_ration_sp_info.h"
#include "ooxml/sheet_reader.h"
#include "pupils/unit_history_move.h"
#include "module_window_test.h"
#include "pupils/unit_change_pupil_info.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

// The refusal a login other than dorv gets for an operation only the staff may make; the
// school-login test expects it as the last message shown.
const QString kStaffLogin = QStringLiteral(
    "Для того чтобы совершить операцию необходимо авторизоваться как работник комбината, войдя в систему как пользователь dorv");

// The pages of the top row and of "Список ОУ"'s row, by position.
enum { ListSchool, SchoolStruct, Debt, Menu, Contracts, AllAccounts, Rations, Documents, Sms, Feedback, Period, Stat };
// The sheets of the page_share row, by position: PayListJournal is 0 and RefundRequest is 5, so
// the loops from Payments to AccountReturn cover positions 1 to 4.
enum { PayListJournal, Payments, Reference, Transfer, AccountReturn, RefundRequest };

// Every test here opens the workstation through this fixture, which swaps in a recording desktop
// and sets the duty administrator before any window exists.
class StaffdeskListsTest : public testsupport::ModuleWindowTest {
protected:
    StaffdeskListsTest() {
        // setDesktopService hands back the service it replaces; it is kept so the destructor can
        // put it back. Files the window opens land in desktop->opened instead of starting a
        // program, so the exports and the account detail can be checked by path.
        previousDesktop_ = api::setDesktopService(desktop);
        api::setDutyAdministrator({QStringLiteral("Смирнова Ольга Петровна"), QStringLiteral("4510"),
                                   QStringLiteral("123456"), QDate(2012, 5, 14), QStringLiteral("ОВД района Северный")});
    }
    ~StaffdeskListsTest() override {
        api::setDesktopService(previousDesktop_);
        // The refund-right tests commit the switch as superuser, outside the rolled-back session,
        // so every test sets it back to 1 (on) at its end, whether or not it touched it.
        testsupport::superuserExec(QStringLiteral("update admin.acl_sch_func set status = 1 where func_name = 'refund_request'"));
    }

    // dorv is the staff login; other logins pass their own name to see what that login is shown.
    QWidget& open(const QString& login = QStringLiteral("dorv")) {
        QWidget& w = openWindow(login, QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        // the opening runs once the window is on screen
        QTest::qWait(50);
        // The wait lets the queued opening work start; processEvents then drains whatever it
        // posted, so the pages are filled before the test looks at them.
        QCoreApplication::processEvents();
        return w;
    }
    QTabWidget& pages() { return child<QTabWidget>(QStringLiteral("page_analyst")); }
    QTabWidget& sheets() { return child<QTabWidget>(QStringLiteral("page_share")); }
    // A click on a tab of the top row.
    void showPage(int index) {
        QTabBar* bar = pages().tabBar();
        // A failed ASSERT here returns from this helper only; gtest records the failure and the
        // calling test goes on.
        ASSERT_TRUE(pages().isTabVisible(index)) << "page " << index << " is hidden";
        // A real mouse click on the tab's centre goes through the tab bar as a user's would, so
        // whatever the window does on a page change runs.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCoreApplication::processEvents();
        // Confirms the click actually switched the page rather than being taken by another tab.
        ASSERT_EQ(pages().currentIndex(), index);
    }
    db::Query& query(const char* name) { return child<db::Query>(QString::fromLatin1(name)); }
    // Types into a search box and presses "Установить".
    void search(const QString& list, const QString& text) {
        // The names follow one pattern: for the list all_accounts the box is ed_all_accounts and
        // the button btn_all_accounts_filter.
        child<QLineEdit>(QStringLiteral("ed_") + list).setText(text);
        click(QStringLiteral("btn_%1_filter").arg(list));
    }
    // The right mouse button on the current row of a grid, and an item of its menu.
    void chooseOnCurrentRow(const char* grid, const char* menu, const char* item) {
        auto& view = child<api::DbGrid>(QString::fromLatin1(grid));
        // With no current row the menu is opened on row 0, column 1.
        const QModelIndex cell = view.currentIndex().isValid() ? view.currentIndex() : view.model()->index(0, 1);
        testsupport::contextClick(view, cell);
        choose(QString::fromLatin1(menu), QString::fromLatin1(item));
    }
    // The same on a grid with no rows: the menu opens over its empty area.
    void chooseOnEmptyGrid(const char* grid, const char* menu, const char* item) {
        auto& view = child<api::DbGrid>(QString::fromLatin1(grid));
        // A grid with no rows has no cell to click, so a context-menu event is sent straight to
        // the viewport at a point inside it, with its global position mapped from that point.
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &event);
        choose(QString::fromLatin1(menu), QString::fromLatin1(item));
    }
    // Joins every message shown, one per line; with none shown it is empty, which is what
    // EXPECT_EQ(shown(), QString()) checks.
    QString shown() { return messages->texts().join(u'\n'); }
    // "Все счета" reads its list in the background: its rows (or its refusal) once read.
    void waitForAccounts() {
        auto& reader = child<db::BackgroundRead>(QStringLiteral("read_all_accounts"));
        // Polls until the background reader is idle, for at most 60 seconds; a reading that never
        // ends fails the test here instead of hanging it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.busy(); }, 60000)) << "the accounts were never read";
    }

    // Public so the tests can read desktop->opened and switch desktop->spreadsheetApplication.
    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

// --- the pages each login sees ------------------------------------------------------------------

TEST_F(StaffdeskListsTest, TheTechnologistSeesOnlyTheMenuAndTheFeedback) {
    open(QStringLiteral("dorv_technolog"));
    // The technologist's window opens on the menu page, not on the school list the staff login
    // starts on.
    EXPECT_EQ(pages().currentIndex(), Menu);
    for (int i = 0; i < pages().count(); ++i)
        EXPECT_EQ(pages().isTabVisible(i), i == Menu || i == Feedback) << pages().tabText(i).toStdString();
    // Only the sheets Payments to AccountReturn are checked hidden; the journal and refund sheets
    // are left unchecked here.
    for (int i = Payments; i <= AccountReturn; ++i) EXPECT_FALSE(sheets().isTabVisible(i)) << i;
}

// The right is the switch "refund_request" of admin.acl_sch_func (status 1: on).
class StaffdeskRefundRightTest : public StaffdeskListsTest {
protected:
    // The switch is committed before the window opens, so the window sees the given status when it
    // builds its sheets; 1 is on, 0 is off.
    void openWithRefundRight(int status) {
        testsupport::superuserExec(
            QStringLiteral("update admin.acl_sch_func set status = %1 where func_name = 'refund_request'").arg(status));
        open();
        // For the dorv login every top page is visible whatever the switch, and the window starts
        // on the school list and the pay-list journal.
        for (int i = 0; i < pages().count(); ++i) EXPECT_TRUE(pages().isTabVisible(i)) << i;
        EXPECT_EQ(pages().currentIndex(), ListSchool);
        EXPECT_EQ(sheets().currentIndex(), PayListJournal);
    }
};

TEST_F(StaffdeskRefundRightTest, WithTheRightTheRefundSheetIsShown) {
    openWithRefundRight(1);
    EXPECT_TRUE(sheets().isTabVisible(RefundRequest));
}

TEST_F(StaffdeskRefundRightTest, WithoutTheRightTheRefundSheetIsHidden) {
    openWithRefundRight(0);
    EXPECT_FALSE(sheets().isTabVisible(RefundRequest));
    // Switching the right off hides only the refund sheet; the five sheets before it stay visible.
    for (int i = PayListJournal; i < RefundRequest; ++i) EXPECT_TRUE(sheets().isTabVisible(i)) << i;
}

// --- balances ---------------------------------------------------------------------------------------

class StaffdeskBalancesTest : public StaffdeskListsTest {
protected:
    // A zero balance of a pupil of another school than the meal accounting's tests use.
    StaffdeskBalancesTest() {
        // Removing first clears any rows left with account 999999001 by an earlier run that
        // stopped before its destructor, so the inserts cannot collide.
        testsupport::superuserExec(QString::fromUtf8(kRemove));
        testsupport::superuserExec(QStringLiteral(
            "insert into public.human (account_id, last_name, first_name, middle_name) values (999999001, 'Нулевой', 'Тест', '');"
            "insert into public.calc_current_debt (account_id, edu_org, corpus, paralel, class, last_name, first_name, "
            "middle_name, debt) values (999999001, 'school_002', '002-1', 1, '1А', 'Нулевой', 'Тест', '', 0)"));
    }
    ~StaffdeskBalancesTest() override { testsupport::superuserExec(QString::fromUtf8(kRemove)); }
    // Run before and after each test; the account is deleted from both lists and from
    // public.human.
    static constexpr const char* kRemove =
        "delete from public.calc_current_debt where account_id = 999999001;"
        "delete from public.calc_all_accounts where account_id = 999999001;"
        "delete from public.human where account_id = 999999001;";
};

TEST_F(StaffdeskBalancesTest, ZeroBalancesAreHiddenOnOpeningAndShownAmongThePositiveOnes) {
    open();
    showPage(Debt);
    db::Query& debts = query("z_debt_school");
    // Counts straight from the server table, as the expected value for each filter of the page.
    const auto count = [&](const char* where) {
        return scalar(QStringLiteral("select count(*) from public.calc_current_debt where ") + QString::fromLatin1(where)).toInt();
    };
    // A balance strictly between -0.01 and 0.01 counts as zero; for example 0.004 is zero, hidden
    // on opening and shown under "above".
    ASSERT_GT(count("debt > -0.01 and debt < 0.01"), 0);
    // On opening the page lists every school's pupils but leaves out the zero balances, so the
    // count is the rows at or beyond 0.01 either way.
    EXPECT_EQ(debts.recordCount(), count("debt <= -0.01 or debt >= 0.01")) << "every school, zeros hidden";
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_count_debt")).text(),
              QStringLiteral("Всего учащихся - ") + QString::number(debts.recordCount()));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_field")).text(), QStringLiteral("Фамилия"));

    // "Above" means debt >= 0, which brings the zero balances back; the loop then checks that the
    // fixture's zero pupil is among the rows.
    click(QStringLiteral("radio_button_above"));
    EXPECT_EQ(debts.recordCount(), count("debt >= 0"));
    bool zeroShown = false;
    for (debts.first(); !debts.eof(); debts.next())
        zeroShown = zeroShown || debts.field(QStringLiteral("account_id")).asInteger() == 999999001;
    EXPECT_TRUE(zeroShown);
    // "Below" is strictly negative, so zeros are hidden again.
    click(QStringLiteral("radio_button_belowe"));
    EXPECT_EQ(debts.recordCount(), count("debt < 0"));
    EXPECT_EQ(shown(), QString());
}

// --- exports --------------------------------------------------------------------------------------

// The all-accounts list searched for a surname of its own: 65500 rows go to the workbook, 65501
// are refused with the 65536 message, none with the empty-list message; neither refusal
// writes a workbook.
TEST_F(StaffdeskListsTest, AnExportTakesAtMost65500RowsAndRefusesAnEmptyList) {
    open();
    // Every row gets the surname Экспортов and its number as middle name, so each pupil is
    // distinct and one search finds them all.
    const auto addNamesakes = [&](int n) {
        db::Query insert(&connection());
        insert.setSql(QStringLiteral("insert into public.human (last_name, first_name, middle_name, birth_day) "
                                     "select 'Экспортов', 'Тест', g::text, date '2015-01-01' from generate_series(1, %1) g").arg(n));
        insert.exec();
    };
    // The cases add up: the first adds 65500 rows, which are exported; the second adds 1 more,
    // making 65501, which is refused.
    const struct {
        int added;
        QString refusal;
    } cases[] = {
        {65500, QString()},
        {1, QStringLiteral("Excel не удалось построить отчет, содержащий более 65536 строк. Попробуйте изменить критерии поиска и повторите попытку.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        addNamesakes(c.added);
        // Leaving the page and coming back makes it read its list again, since the accounts
        // changed; without that the new pupils would not be listed.
        showPage(ListSchool);
        showPage(AllAccounts);
        waitForAccounts();
        search(QStringLiteral("all_accounts"), QStringLiteral("экспортов"));
        messages->clear();
        // Cleared per case so the count below sees only this export: one workbook when nothing is
        // refused, none on a refusal.
        desktop->opened.clear();
        click(QStringLiteral("btn_all_accounts_excel"));
        EXPECT_EQ(shown(), c.refusal);
        EXPECT_EQ(desktop->opened.size(), c.refusal.isEmpty() ? 1 : 0);
    }
    // A surname no pupil has leaves the list with zero rows, which gives the empty-list refusal.
    search(QStringLiteral("all_accounts"), QStringLiteral("Нет такой фамилии"));
    ASSERT_EQ(query("z_all_accounts").recordCount(), 0);
    messages->clear();
    desktop->opened.clear();
    click(QStringLiteral("btn_all_accounts_excel"));
    EXPECT_EQ(shown(), QStringLiteral("Список пуст. Попробуйте изменить критерии поиска и повторите попытку."));
    EXPECT_TRUE(desktop->opened.isEmpty());

    desktop->spreadsheetApplication = false;
    search(QStringLiteral("all_accounts"), QStringLiteral("Нет такой фамилии"));
    messages->clear();
    click(QStringLiteral("btn_all_accounts_excel"));
    EXPECT_EQ(shown(), QStringLiteral("Список пуст. Попробуйте изменить критерии поиска и повторите попытку."))
        << "without a spreadsheet program a workbook is still saved, but an empty list makes none";
}

// --- the personal card ----------------------------------------------------------------------------

class StaffdeskCardTest : public StaffdeskListsTest {
protected:
    // A locked pupil of the demo with the reason of its lock.
    QString lockedAccount() {
        // The lowest account id locked both in public.human and in the calculated list; scalar
        // returns it as text, spliced into the queries below.
        return scalar(QStringLiteral("select min(h.account_id) from public.human h join public.calc_all_accounts a "
                                     "using (account_id) where h.is_locked = 1 and a.is_blocked = 1"));
    }
    // Shows the locked accounts, finds the account by its name and opens its card.
    void openCard(const QString& account, std::function<void(api::Tfrm_pupil_change_info&)> answer) {
        // The locked-accounts filter and a search by full name narrow the list; namesakes may
        // remain, so the loop clicks the row whose first field is the account itself.
        showPage(AllAccounts);
        waitForAccounts();
        click(QStringLiteral("radio_blocked_accounts"));
        search(QStringLiteral("all_accounts"),
               scalar(QStringLiteral("select full_name from public.calc_all_accounts where account_id = ") + account));
        db::Query& accounts = query("z_all_accounts");
        ASSERT_GT(accounts.recordCount(), 0);
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_all_accounts"));
        for (int row = 0; row < accounts.recordCount(); ++row)
            if (accounts.fieldAt(row, 0).asString() == account) testsupport::clickCell(grid, grid.model()->index(row, 1));
        ASSERT_EQ(accounts.field(QStringLiteral("account_id")).asString(), account);
        // The card is modal, so its answer must be registered before the menu item that opens it;
        // the callback runs while the dialog is shown.
        testsupport::answerModal<api::Tfrm_pupil_change_info>(std::move(answer));
        chooseOnCurrentRow("grid_all_accounts", "popup_all_accounts", "N_card");
        // Saving makes the list read again; waiting here keeps the checks after openCard from
        // seeing the old rows.
        waitForAccounts();
    }
    QString history(const QString& account) {
        // Gives "count|status|user|note" of the account's history, the last three from its highest
        // id; with no history it is "0|".
        return scalar(QStringLiteral("select count(*) || '|' || coalesce(max(status::text || '|' || username || '|' || note) "
                                     "filter (where id = (select max(id) from dorv.history_block where account_id = %1)), '') "
                                     "from dorv.history_block where account_id = %1").arg(account));
    }
};

TEST_F(StaffdeskCardTest, UncheckingTheLockUnlocksTheAccountWithTheReasonTyped) {
    open();
    const QString account = lockedAccount();
    const int before = scalar(QStringLiteral("select count(*) from dorv.history_block where account_id = ") + account).toInt();
    // The latest reason by date is what the card is expected to show in its reason box.
    const QString latestReason = scalar(
        QStringLiteral("select note from dorv.history_block where account_id = %1 order by entry_date desc limit 1").arg(account));
    QString caption, reasonShown;
    // Each flag starts at the opposite of its expected value, so a card that never opens fails the
    // checks below.
    bool reasonOpenBefore = true, reasonOpenAfter = false;
    openCard(account, [&](api::Tfrm_pupil_change_info& card) {
        caption = card.windowTitle();
        reasonShown = card.edit_reason_lock->text();
        reasonOpenBefore = card.edit_reason_lock->isEnabled();
        EXPECT_TRUE(card.check_blocked->isChecked());
        testsupport::click(card, QStringLiteral("check_blocked"));
        reasonOpenAfter = card.edit_reason_lock->isEnabled();
        card.edit_reason_lock->setText(QStringLiteral("Карта найдена"));
        testsupport::click(card, QStringLiteral("btn_save"));
    });
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(caption, QStringLiteral("Редактирование карточки учащегося"));
    EXPECT_EQ(reasonShown, latestReason);
    EXPECT_FALSE(reasonOpenBefore);
    EXPECT_TRUE(reasonOpenAfter);
    // One new history row, status 0 (unlocked), under the duty administrator set by the fixture,
    // with the reason typed.
    EXPECT_EQ(history(account), QStringLiteral("%1|0|Смирнова Ольга Петровна|Карта найдена").arg(before + 1));
    EXPECT_EQ(scalar(QStringLiteral("select is_locked from public.human where account_id = ") + account), QStringLiteral("0"));
    // the list read again shows the account open at once
    EXPECT_EQ(scalar(QStringLiteral("select is_blocked from public.calc_all_accounts where account_id = ") + account),
              QStringLiteral("0"));
    db::Query& accounts = query("z_all_accounts");
    for (accounts.first(); !accounts.eof(); accounts.next())
        EXPECT_NE(accounts.field(QStringLiteral("account_id")).asString(), account) << "no longer among the locked accounts";
}

TEST_F(StaffdeskCardTest, SavingWithoutTouchingTheLockChangesOnlyTheNames) {
    open();
    const QString account = lockedAccount();
    const QString historyBefore = history(account);
    openCard(account, [&](api::Tfrm_pupil_change_info& card) {
        card.Edit_first_name->setText(QStringLiteral("Переименованный"));
        // A reason is typed but the lock is left checked; the history must stay as it was.
        card.edit_reason_lock->setText(QStringLiteral("не отправляется"));
        testsupport::click(card, QStringLiteral("btn_save"));
    });
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(scalar(QStringLiteral("select first_name || '|' || is_locked from public.human where account_id = ") + account),
              QStringLiteral("Переименованный|1"));
    EXPECT_EQ(history(account), historyBefore) << "no call of the lock manager";
}

// A school's login reaches the card's dialog only over an empty list (the lists are the
// staff's, the school's reading is refused); what it saves is refused with the staff-login
// message before anything is sent.
TEST_F(StaffdeskCardTest, ASchoolLoginIsRefusedANewAccount) {
    // school_001's reading of the all-accounts list is refused, so its grid is empty and the menu
    // has to be opened over the blank area.
    open(QStringLiteral("school_001"));
    showPage(AllAccounts);
    waitForAccounts();
    messages->clear();
    testsupport::answerModal<api::Tfrm_pupil_change_info>([](api::Tfrm_pupil_change_info& card) {
        card.Edit_last_name->setText(QStringLiteral("Школьный"));
        card.Edit_first_name->setText(QStringLiteral("Отказ"));
        testsupport::click(card, QStringLiteral("btn_save"));
    });
    chooseOnEmptyGrid("grid_all_accounts", "popup_all_accounts", "N_new_account");
    // refused before the insert is tried (the school could not make it: no error follows)
    EXPECT_EQ(messages->lastText(), kStaffLogin);
}

TEST_F(StaffdeskCardTest, ANewAccountIsCreatedAndListedAtOnce) {
    open();
    showPage(AllAccounts);
    waitForAccounts();
    QString caption;
    bool lockedBox = true;
    // The new-account card is expected to come up with the lock unchecked.
    testsupport::answerModal<api::Tfrm_pupil_change_info>([&](api::Tfrm_pupil_change_info& card) {
        caption = card.windowTitle();
        lockedBox = card.check_blocked->isChecked();
        card.Edit_last_name->setText(QStringLiteral("Новосёлов"));
        card.Edit_first_name->setText(QStringLiteral("Тимур"));
        card.Edit_middle_name->setText(QStringLiteral("Олегович"));
        // The birthday is typed day first: 03.04.2016 is stored as 2016-04-03.
        card.edit_birthday->setText(QStringLiteral("03.04.2016"));
        testsupport::click(card, QStringLiteral("btn_save"));
    });
    chooseOnCurrentRow("grid_all_accounts", "popup_all_accounts", "N_new_account");
    waitForAccounts();
    EXPECT_EQ(caption, QStringLiteral("Создание нового лицевого счета"));
    EXPECT_FALSE(lockedBox);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Лицевой счет учащеося создан успешно"));
    // Only ids from 100000001 up are looked at, where the new account is expected to be numbered.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) || '|' || max(birth_day::text) || '|' || max(is_locked) from public.human "
                                    "where last_name = 'Новосёлов' and first_name = 'Тимур' and middle_name = 'Олегович' "
                                    "and account_id >= 100000001")),
              QStringLiteral("1|2016-04-03|0"));
    search(QStringLiteral("all_accounts"), QStringLiteral("Новосёлов Тимур"));
    EXPECT_EQ(query("z_all_accounts").recordCount(), 1) << "listed without a recalculation";
}

}  // namespace

namespace {

// --- rations ----------------------------------------------------------------------------------------

// The rations of the school chosen in the day journal (its first row, the first school's first
// building, when the workstation opens): by number, by name after a click on the name's title,
// and a double click shows the ration's meal types.
TEST_F(StaffdeskListsTest, RationsOfABuildingAreOrderedByTheClickedTitleAndShowTheirMealTypes) {
    open();
    showPage(Rations);
    db::Query& rations = query("z_avallible_rations");
    // The school schema is built from the first three characters of the lowest building label, so
    // 001-1 gives school_001.
    const QString school = QStringLiteral("school_") +
                           scalar(QStringLiteral("select min(x_corpus_name) from dorv.get_statistic_rows()")).left(3);
    // The same column is selected and sorted on; %2 is the school's schema, and only rations with
    // attr 1 in its first building count.
    const auto available = [&](const char* columnAndOrder) {
        return column(QStringLiteral("select r.%1 from public.ref_daily_ration r join %2.daily_ration_available a "
                                     "using (daily_ration_id) where a.corpus_id = (select min(corpus_id) from %2.ref_corpus) "
                                     "and a.attr = 1 order by r.%1")
                          .arg(QString::fromLatin1(columnAndOrder), school));
    };
    const QStringList byNumber = available("daily_ration_id");
    // More than one ration is needed for the order to be tested at all.
    ASSERT_GT(byNumber.size(), 1);
    const auto shownIds = [&] {
        QStringList ids;
        for (rations.first(); !rations.eof(); rations.next()) ids << rations.field(QStringLiteral("daily_ration_id")).asString();
        return ids;
    };
    EXPECT_EQ(shownIds(), byNumber);

    auto& grid = child<api::DbGrid>(QStringLiteral("grid_avallible_rations"));
    QHeaderView* titles = grid.horizontalHeader();
    const int nameColumn = grid.columnOf(QStringLiteral("name"));
    // The click lands 5 pixels inside the name title's left edge, at half the header's height.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(nameColumn) + 5, titles->height() / 2));
    QStringList names;
    for (rations.first(); !rations.eof(); rations.next()) names << rations.field(QStringLiteral("name")).asString();
    EXPECT_EQ(names, available("name"));

    int shownRation = 0;
    testsupport::answerModal<api::Tfrm_ration_sp_info>([&](api::Tfrm_ration_sp_info& dialog) {
        shownRation = dialog.ration_id;
        dialog.close();
    });
    // The double click also makes row 1 current, so the ration the dialog shows must equal the
    // current record's id.
    testsupport::doubleClickCell(grid, grid.model()->index(1, nameColumn));
    EXPECT_EQ(shownRation, rations.field(QStringLiteral("daily_ration_id")).asInteger());
    EXPECT_EQ(shown(), QString());
}

}  // namespace

namespace {

// --- pupils on the roll ---------------------------------------------------------------------------

// Today's roll of every school (the demo school's: each pupil on a class node today once), and from a
// pupil's row the account detail of its school and the movement history across the schools.
TEST_F(StaffdeskListsTest, PupilsOnTheRollGiveTheAccountDetailAndTheMovementHistoryOfTheirRow) {
    open();
    showPage(SchoolStruct);
    db::Query& pupils = query("z_school_struct");
    int ofDemoSchool = 0;
    // The bool from the comparison counts as 0 or 1 in the sum.
    for (pupils.first(); !pupils.eof(); pupils.next())
        ofDemoSchool += pupils.field(QStringLiteral("edu_org")).asString() == QLatin1String("school_001");
    // the roll of a date itself is checked on fixed dates on the server (pupil movement); here the
    // page shows the server's roll of the day it runs, whatever day that is
    EXPECT_EQ(ofDemoSchool, scalar(QStringLiteral("select count(*) from dorv.get_pupil_list_on_date(current_date) "
                                                  "where x_edu_org = 'school_001'")).toInt());
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_count_school_struct")).text(),
              QStringLiteral("Всего учащихся - ") + QString::number(pupils.recordCount()));
    ASSERT_GT(pupils.recordCount(), 0);

    // Searching for the first row's surname and going back to the first record gives a current row
    // whose account is known.
    search(QStringLiteral("school_struct"), pupils.field(QStringLiteral("last_name")).asString());
    pupils.first();
    const QString account = pupils.field(QStringLiteral("account_id")).asString();
    chooseOnCurrentRow("grid_school_struct", "popup_school_struct", "N_struct_detail");
    EXPECT_EQ(shown(), QString());
    ASSERT_EQ(desktop->opened.size(), 1);
    // The detail workbook is read from the path the recording desktop captured, on its sheet named
    // Parametrs.
    const ooxml::SheetGrid parameters = ooxml::readSheet(desktop->opened.first().toStdString(), "Parametrs");
    QString number, sheet;
    // Captions sit in column 1 and values in column 2; the first 20 rows are scanned, and all of
    // them are kept as text for the failure message.
    for (int row = 1; row <= 20; ++row) {
        const QString caption = QString::fromStdString(parameters.sheetCell(row, 1).text);
        sheet += caption + u'=' + QString::fromStdString(parameters.sheetCell(row, 2).text) + u'\n';
        if (caption == QStringLiteral("Номер лицевого счета")) number = QString::fromStdString(parameters.sheetCell(row, 2).text);
    }
    EXPECT_EQ(number, account) << sheet.toStdString();

    QString caption;
    int rows = -1;
    testsupport::answerModal<api::Tfrm_history_move>([&](api::Tfrm_history_move& dialog) {
        caption = dialog.windowTitle();
        rows = dialog.z_history->recordCount();
        dialog.close();
    });
    chooseOnCurrentRow("grid_school_struct", "popup_school_struct", "N_struct_history");
    EXPECT_EQ(caption, QStringLiteral("История движения"));
    // The dialog's row count must match the server's movement history of that account across every
    // school.
    EXPECT_EQ(rows, scalar(QStringLiteral("select count(*) from public.get_global_history_move_pupil(%1)").arg(account)).toInt());
}

}  // namespace
