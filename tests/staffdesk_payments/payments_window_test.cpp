// The payments sheet of the staff workstation as the staff uses it: the list of a period and
// its search, the manual registration through its dialog (an unknown account refused before
// anything is sent), the import of a payment file chosen in the file dialog (a faulty row
// writes nothing of the file and leaves the progress bar empty, a good file is written whole
// and told with its payments and their sum, the same file again is refused); after a payment
// or a file was written the list is read again by itself. The receipts by agent and the
// grid's menu. Everything on the staff's session, rolled back.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <variant>

#include "accounts/unit_acc_help.h"
#include "accounts/unit_reg_payment.h"
#include "db/query.h"
#include "desktop.h"
#include "recording_desktop.h"
#include "module_window_test.h"
#include "ooxml/workbook.h"
#include "reports/Unit_frm_report.h"
#include "test_cluster.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

// Drives the payments tab of the staff workstation through its widgets and then checks the server
// tables to prove what was or was not written. The fixture pins the application's day, signs in,
// seeds three payments, opens the workstation on the payments tab and clears the recorded
// messages, so each test compares only the messages it caused itself. Helpers build xlsx payment
// files in a temporary directory and send them through the registration button, with the question
// and the file dialog answered in advance. Other helpers read back the imported rows, the listed
// count and the progress bar.
QT_BEGIN_NAMESPACE
// failures show the texts, not their bytes
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Joined with " | " so that a mismatch in the message lists shows each message on one line, in its
// order.
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

using testsupport::answerModal;

// A day well behind any clock the suite runs under: its payments are never in the future.
const QDate kToday(2025, 11, 20);
// what the user is told once a payment or a file was written (the list is read again by itself)
QString registered(const char* account, const char* amount) {
    // The amount is the text the sheet shows, with a decimal comma and two places: a typed "150,5"
    // is expected back as "150,50".
    return QStringLiteral("Платеж на счет %1 на сумму %2 руб. зарегистрирован. Список платежей обновлен.")
        .arg(QString::fromLatin1(account), QString::fromLatin1(amount));
}
// `file` is the bare file name, not the path, and the number of payments goes in as an int through
// the second arg() call.
QString importedFrom(const QString& file, int payments, const char* sum) {
    return QStringLiteral("Из файла «%1» импортировано платежей: %2 на сумму %3 руб. Список платежей обновлен.")
        .arg(file)
        .arg(payments)
        .arg(QString::fromLatin1(sum));
}
// The first message of every press of btn_reg_payment. Answering false leads to the manual dialog
// and answering true to the file dialog. The trailing space is part of the expected text.
const QString kImportQuestion = QStringLiteral("Выполнить массовый импорт платежей ? ");

// A row of a payment file: date (a date cell, or the text when `dateText` is set), agent,
// account and amount cells (numbers, or texts when given as text), and the agent's
// transaction number in a fifth column when given.
struct Row {
    // Read only when dateText is null, so rows that carry a text date leave it default.
    std::chrono::year_month_day date{};
    // A CellValue that holds std::monostate is not written at all, which leaves its cell empty.
    ooxml::CellValue agent;
    ooxml::CellValue account;
    ooxml::CellValue amount;
    const char* dateText = nullptr;
    ooxml::CellValue transaction;
};

// Gives a day of the same month and year as kToday, so every generated payment falls inside the
// sheet's default period.
std::chrono::year_month_day nov(unsigned day) {
    return std::chrono::year{2025} / std::chrono::month{11} / std::chrono::day{day};
}

// Each test gets a fresh fixture: a new session, a new window, a new temporary directory and a
// file counter that starts at zero.
class PaymentsWindowTest : public testsupport::ModuleWindowTest {
protected:
    // The order of steps matters here. The day is pinned before signing in and before the window
    // opens, so the dialogs' default dates and the sheet's period are derived from kToday. The
    // payments are seeded before the window opens, so its first read already lists them.
    void SetUp() override {
        api::setToday(kToday);
        signIn(QStringLiteral("dorv"));
        // payments of the sheet's period, whatever day the demo was loaded on
        connection().execute(QStringLiteral(
            "select dorv.doc_reg_payment_new('2025-11-05', 3, 100000001, 'ОКНО-Ф1', '500');"
            "select dorv.doc_reg_payment_new('2025-11-06', 1, 100000004, 'ОКНО-Ф2', '700,50');"
            "select dorv.doc_reg_payment_new('2025-11-06', 1, 100000005, 'ОКНО-Ф3', '250');"));
        openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();  // the workstation opens through the event loop
        auto& sheets = child<QTabWidget>(QStringLiteral("page_analyst"));
        // The payments tab sits inside the first sheet, so the test stops here if another sheet
        // opened first.
        ASSERT_EQ(sheets.currentIndex(), 0);
        auto& share = child<QTabWidget>(QStringLiteral("page_share"));
        // Clicking the centre of tab 1's rectangle goes through the tab bar's own mouse handling,
        // as a user's click would, rather than setting the index directly.
        QTest::mouseClick(share.tabBar(), Qt::LeftButton, {}, share.tabBar()->tabRect(1).center());
        ASSERT_EQ(share.currentWidget()->objectName(), QStringLiteral("tab_payments"));
        // Any message raised while the window opened is dropped, so each test's expected list
        // starts with its own first message.
        messages->clear();
    }
    // Passes a null QDate so the day pinned in SetUp does not carry over to the next test.
    void TearDown() override { api::setToday(QDate()); }

    QString workbook(const QList<Row>& rows) {
        auto book = ooxml::Workbook::create("Платежи");
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const auto put = [&](int column, const ooxml::CellValue& v) {
                // Only values other than std::monostate are written, so an empty field is an empty
                // cell and never a zero or an empty text.
                if (!std::holds_alternative<std::monostate>(v)) book.setCell({"Платежи", {r + 1, column}}, v);
            };
            // The date goes in as a string cell, so the import sees text and has to parse it
            // rather than read a date cell.
            if (row.dateText) put(1, std::string(row.dateText));
            else put(1, row.date);
            put(2, row.agent);
            put(3, row.account);
            put(4, row.amount);
            put(5, row.transaction);
        }
        const QString path = dir_.filePath(QStringLiteral("payments%1.xlsx").arg(++files_));
        book.save(path.toStdString());
        return path;
    }

    // "Зарегистрировать платеж", "Yes" to the mass import, the file chosen.
    void importFile(const QString& path) {
        // Both answers are queued before the click because the question and the file dialog are
        // modal and open inside the click.
        messages->answer(true);
        messages->answerFile(path);
        click(QStringLiteral("btn_reg_payment"));
    }

    // Lists each imported payment of the test period as "date agent account amount", ordered by
    // transaction id and joined by ", ". With no rows, coalesce yields an empty text, which
    // compares equal to QString().
    QString imported() {
        return scalar(QStringLiteral("select coalesce(string_agg(format('%s %s %s %s', entry_date, pay_terminal, account_id, ammount), ', '"
                                     " order by transaction_id), '') from dorv.terminal_extract where import_id is not null "
                                     "and entry_date between '2025-11-01' and '2025-11-20'"));
    }
    // Counts the records of the query behind the payments grid, which is how the tests check that
    // the list was read again.
    int listed() { return child<db::Query>(QStringLiteral("z_payments")).recordCount(); }
    // What the import's progress bar shows, in percent.
    int progressShown() {
        const auto& bar = child<QProgressBar>(QStringLiteral("pb_import"));
        // When minimum equals maximum the bar is in its busy state, or has no range, and this
        // counts as 0. Example: minimum 0, maximum 3, value 3 gives 100 * 3 / 3 = 100.
        return bar.maximum() > bar.minimum() ? 100 * (bar.value() - bar.minimum()) / (bar.maximum() - bar.minimum()) : 0;
    }

    // QTemporaryDir removes itself and the generated files when the fixture is destroyed.
    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(PaymentsWindowTest, TheDialogRefusesABlankAccountOrAmountAndTheSheetAnUnknownAccountBeforeSendingIt) {
    // The row count is taken before the dialog opens, so the final check proves that none of the
    // three refused attempts wrote anything.
    const QString before = scalar(QStringLiteral("select count(*) from dorv.terminal_extract"));
    bool stayedOpen = false;
    answerModal<api::Tfrm_reg_payment>([&](api::Tfrm_reg_payment& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Регистрация платежа"));
        EXPECT_EQ(dialog.sel_date_payment->date(), kToday);
        dialog.ed_account->setText(QStringLiteral("   "));
        dialog.ed_ammount->setText(QStringLiteral("10"));
        testsupport::click(dialog, QStringLiteral("btn_go"));
        dialog.ed_account->setText(QStringLiteral("999999998"));
        dialog.ed_ammount->setText(QStringLiteral(" "));
        testsupport::click(dialog, QStringLiteral("btn_go"));
        // Read after two refusals: a blank account or amount keeps the dialog open, and its
        // message is raised in the same order as the attempts.
        stayedOpen = dialog.isVisible();
        dialog.ed_ammount->setText(QStringLiteral("10"));
        testsupport::click(dialog, QStringLiteral("btn_go"));
    });
    // Answering no to the import question leads to the manual registration dialog.
    messages->answer(false);
    click(QStringLiteral("btn_reg_payment"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, QStringLiteral("Не указан номер счета. "),
                                              QStringLiteral("Не указана сумма платежа. "),
                                              QStringLiteral("Указаный номер счета 999999998 не существует")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.terminal_extract")), before);
}

// An amount too large for the books (eleven digits of roubles) or in fractions of a kopeck is
// refused in the dialog, which stays open, and nothing is sent; the same amount typed with its
// digits grouped is then registered to the kopeck.
TEST_F(PaymentsWindowTest, TheDialogRefusesAnAmountOfElevenDigitsBeforeAnythingIsSent) {
    const QString before = scalar(QStringLiteral("select count(*) from dorv.terminal_extract"));
    const QString refusal =
        QStringLiteral("Неверная сумма: «%1». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой");
    QStringList stayedOpen;
    answerModal<api::Tfrm_reg_payment>([&](api::Tfrm_reg_payment& dialog) {
        // Agent, account and transaction number are all valid, so only the typed amount decides
        // whether each attempt is refused.
        dialog.db_terminal->setKeyValue(3);
        dialog.ed_account->setText(QStringLiteral("100000001"));
        dialog.ed_ntrans->setText(QStringLiteral("ОКНО-11"));
        // The three amounts are eleven digits of roubles, a fraction of a kopeck and a negative
        // amount. Each must keep the dialog open and raise the refusal with the typed text quoted.
        for (const char* typed : {"12345678901", "15,005", "-15"}) {
            dialog.ed_ammount->clear();
            // keyClicks types the amount key by key, as a user would, so any input handling on the
            // line edit takes part.
            QTest::keyClicks(dialog.ed_ammount, QString::fromUtf8(typed));
            testsupport::click(dialog, QStringLiteral("btn_go"));
            if (dialog.isVisible()) stayedOpen << QString::fromUtf8(typed);
        }
        dialog.ed_ammount->clear();
        // Spaces between digit groups are accepted. The expected message shows the value as
        // "1234567890,50" and the table stores it as 1234567890.50.
        QTest::keyClicks(dialog.ed_ammount, QStringLiteral("1 234 567 890,5"));
        testsupport::click(dialog, QStringLiteral("btn_go"));
    });
    messages->answer(false);
    click(QStringLiteral("btn_reg_payment"));
    EXPECT_EQ(stayedOpen, (QStringList{QStringLiteral("12345678901"), QStringLiteral("15,005"), QStringLiteral("-15")}));
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, refusal.arg(QStringLiteral("12345678901")),
                                              refusal.arg(QStringLiteral("15,005")), refusal.arg(QStringLiteral("-15")),
                                              registered("100000001", "1234567890,50")}));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(t.ammount::text, ' ') from dorv.terminal_extract t "
                                    "where t.transaction_id = 'ОКНО-11'")),
              QStringLiteral("1234567890.50"));
    // Exactly one row more than before, so none of the refused amounts was written.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.terminal_extract")).toInt(), before.toInt() + 1);
}

TEST_F(PaymentsWindowTest, APaymentRegisteredByHandIsPostedAndListedAtOnce) {
    const int shown = listed();
    answerModal<api::Tfrm_reg_payment>([](api::Tfrm_reg_payment& dialog) {
        dialog.db_terminal->setKeyValue(3);
        dialog.ed_account->setText(QStringLiteral("100000001"));
        dialog.ed_ntrans->setText(QStringLiteral("ОКНО-1"));
        dialog.ed_ammount->setText(QStringLiteral("150,5"));
        testsupport::click(dialog, QStringLiteral("btn_go"));
    });
    messages->answer(false);
    click(QStringLiteral("btn_reg_payment"));
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, registered("100000001", "150,50")}));
    // Joins the payment to its ledger entries of doc_class 7 by seq_no. Expected: the dialog's
    // default date kToday, agent 3, 150.50, and one entry.
    EXPECT_EQ(scalar(QStringLiteral("select format('%s %s %s %s', t.entry_date, t.pay_terminal, t.ammount, count(e.*)) "
                                    "from dorv.terminal_extract t join dorv.sys_entry e on e.doc_class = 7 and e.doc_no = t.seq_no "
                                    "where t.transaction_id = 'ОКНО-1' group by t.seq_no")),
              QStringLiteral("2025-11-20 3 150.50 1"));
    EXPECT_EQ(listed(), shown + 1) << "the list is read again by itself";
    // check_books() is expected to return no rows after the posting.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

TEST_F(PaymentsWindowTest, AFileWhoseThirdRowNamesAnUnknownAgentWritesNothing) {
    // The first two rows are valid and the third names agent 77. Only one message follows the
    // question, so the fourth row is never reported.
    importFile(workbook({{nov(2), 3.0, 100000001.0, 100.0},
                         {nov(2), 1.0, 100000004.0, std::string("200,50")},
                         {nov(3), 77.0, 100000005.0, 300.0},
                         {nov(3), 1.0, 100000005.0, 300.0}}));
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, QStringLiteral("Строка 3 Указаный номер платежного агента 77 не существует")}));
    EXPECT_EQ(imported(), QString());
    // No import journal row exists for the file either, so the whole file was refused and not
    // merely its payments.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.payment_import where file_name like 'payments%'")), QStringLiteral("0"));
}

TEST_F(PaymentsWindowTest, AGoodFileIsWrittenWholeAndTheSameFileAgainIsRefused) {
    const QString path = workbook({{nov(2), 3.0, 100000001.0, 100.0},
                                   {{}, {}, {}, {}, "03.11.2025"},  // a date typed as text, nothing else: refused
                                   {nov(3), 1.0, 100000005.0, 300.25}});
    importFile(path);
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, QStringLiteral("Строка 2 Не указан номер платежного агента")}));
    EXPECT_EQ(imported(), QString());
    // The first file is refused, and the progress bar still shows zero.
    EXPECT_EQ(progressShown(), 0) << "a refused file leaves the bar empty";

    const QString good = workbook({{nov(2), 3.0, 100000001.0, 100.0},
                                   {{}, 1.0, 100000004.0, std::string("200,50"), "02.11.2025"},
                                   {nov(3), 1.0, 100000005.0, 300.25}});
    const int shown = listed();
    messages->clear();
    importFile(good);
    // 100 + 200.50 + 300.25 = 600.75, shown with a decimal comma. The name is payments2.xlsx
    // because this is the second workbook of the test.
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, importedFrom(QStringLiteral("payments2.xlsx"), 3, "600,75")}));
    EXPECT_EQ(imported(), QStringLiteral("2025-11-02 3 100000001 100.00, 2025-11-02 1 100000004 200.50, 2025-11-03 1 100000005 300.25"));
    EXPECT_EQ(child<QProgressBar>(QStringLiteral("pb_import")).maximum(), 3) << "the validation pass went over every row";
    EXPECT_EQ(progressShown(), 100);
    EXPECT_EQ(listed(), shown + 3) << "the list is read again by itself";

    messages->clear();
    // A byte copy under another name is refused, so repeats are recognised by what the rows say
    // and not by the file name.
    QFile::copy(good, dir_.filePath(QStringLiteral("copy.xlsx")));
    importFile(dir_.filePath(QStringLiteral("copy.xlsx")));
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(progressShown(), 0) << "a file refused by the server leaves the bar empty";
    // The time of the first import is read back so the refusal text can be matched exactly.
    const QString importedAt = scalar(QStringLiteral(
        "select to_char(imported_at, 'dd.mm.yyyy hh24:mi') from dorv.payment_import where file_name = 'payments2.xlsx'"));
    EXPECT_EQ(messages->texts()[1],
              QStringLiteral("Строка 1 Платеж агента 3 от 02.11.2025 на счет 100000001 на сумму 100,00 уже импортирован %1 "
                             "из файла «payments2.xlsx» (строка 1, пользователь dorv). Повторный импорт отклонен").arg(importedAt));

    // the same payments in another order, a blank row among them: the row that repeats one is named
    messages->clear();
    // The repeated payment in row 1 was row 3 of the earlier file. The blank second row does not
    // stop the check and is not reported.
    importFile(workbook({{nov(3), 1.0, 100000005.0, 300.25},
                         {},
                         {nov(2), 3.0, 100000001.0, 100.0},
                         {{}, 1.0, 100000004.0, std::string("200,50"), "02.11.2025"}}));
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts()[1],
              QStringLiteral("Строка 1 Платеж агента 1 от 03.11.2025 на счет 100000005 на сумму 300,25 уже импортирован %1 "
                             "из файла «payments2.xlsx» (строка 3, пользователь dorv). Повторный импорт отклонен").arg(importedAt));
    // Still only the three payments of the good file carry an import id.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.terminal_extract where import_id is not null "
                                    "and entry_date between '2025-11-01' and '2025-11-20'")),
              QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

TEST_F(PaymentsWindowTest, TheAgentsTransactionNumbersOfAFifthColumnAreThePaymentsAndAreNotTakenTwice) {
    // The transaction cells are a text and a number. The number 502.0 is stored as "502". The
    // third row has none, so it gets IMP-<import id>-<row>.
    importFile(workbook({{nov(4), 3.0, 100000001.0, 100.0, nullptr, std::string("AG-501")},
                         {nov(4), 3.0, 100000001.0, 100.0, nullptr, 502.0},
                         {nov(4), 3.0, 100000004.0, 40.0}}));
    // 100 + 100 + 40 = 240. The first two rows repeat date, agent, account and amount and are
    // still both taken, because their transaction numbers differ.
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion, importedFrom(QStringLiteral("payments1.xlsx"), 3, "240,00")}));
    const QString journal = scalar(QStringLiteral("select max(import_id) from dorv.payment_import"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(transaction_id || ' ' || account_id || ' ' || ammount, ', ' order by import_row) "
                                    "from dorv.terminal_extract where import_id = %1").arg(journal)),
              QStringLiteral("AG-501 100000001 100.00, 502 100000001 100.00, IMP-%1-3 100000004 40.00").arg(journal));

    // a number registered already, whatever else the row says
    messages->clear();
    // ОКНО-Ф3 is the transaction number seeded in SetUp. The file is refused even though its date,
    // account and amount differ from the seeded payment.
    importFile(workbook({{nov(5), 1.0, 100000005.0, 10.0, nullptr, std::string("ОКНО-Ф3")}}));
    EXPECT_EQ(messages->texts(), (QStringList{kImportQuestion,
                                              QStringLiteral("Строка 1 Платеж с номером транзакции ОКНО-Ф3 уже зарегистрирован "
                                                             "(06.11.2025, агент 1, счет 100000005, сумма 250,00)")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.terminal_extract where account_id = 100000005 and entry_date = '2025-11-05'")),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

TEST_F(PaymentsWindowTest, AHeaderRowOrAFileThatIsNoWorkbookIsRefused) {
    // A header line puts texts in the number columns. The refusal names row 1 and quotes the agent
    // text.
    const QString header = workbook({{{}, std::string("Агент"), std::string("Счет"), std::string("Сумма"), "Дата"},
                                     {nov(2), 3.0, 100000001.0, 100.0}});
    importFile(header);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Строка 1 Номер платежного агента «Агент» не является числом"));
    // A semicolon text file given an .xls name is refused as not being a workbook, and nothing is
    // imported.
    const QString text = dir_.filePath(QStringLiteral("payments.xls"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2025-11-02;3;100000001;100\n");
    file.close();
    messages->clear();
    importFile(text);
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts()[1].startsWith(QStringLiteral("Файл не является книгой Excel"))) << messages->texts()[1].toStdString();
    EXPECT_EQ(imported(), QString());
    EXPECT_EQ(progressShown(), 0);
}

TEST_F(PaymentsWindowTest, AConnectionLostDuringTheImportPassShowsThatNothingOfTheFileWasWritten) {
    const QString path = workbook({{nov(2), 3.0, 100000001.0, 100.0}, {nov(3), 1.0, 100000005.0, 300.25}});
    // The server process id of the test's session, so that exactly this session can be ended from
    // a superuser connection.
    const QString pid = scalar(QStringLiteral("select pg_backend_pid()"));
    // the server ends the session while the import pass runs (its progress bar busy the second time)
    auto& bar = child<QProgressBar>(QStringLiteral("pb_import"));
    int busyPasses = 0;
    QTimer watch;
    // With a zero interval the timer fires on every pass of the event loop, including the loops
    // run inside the modal import.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // A maximum of 0 is the bar's busy state. The second busy pass is the import pass, the
        // moment at which the session is ended.
        if (bar.maximum() != 0) return;
        if (++busyPasses == 2) {
            watch.stop();
            testsupport::superuserExec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        }
    });
    watch.start();
    importFile(path);
    watch.stop();
    ASSERT_EQ(busyPasses, 2);
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts()[1].startsWith(QStringLiteral("Связь с сервером прервана во время импорта платежей. "
                                                               "Файл записывается целиком или не записывается совсем")))
        << messages->texts()[1].toStdString();

    // The ended session cannot be queried any more, so the check of the server runs in a new
    // session.
    signIn(QStringLiteral("dorv"));  // a new session: nothing of the file is on the server
    EXPECT_EQ(imported(), QString());
}

TEST_F(PaymentsWindowTest, SetFilterWithoutTextShowsTheMessageAndClearFilterResetsThePeriodWithoutReading) {
    // Searching with an empty search field reads nothing and raises only the message.
    click(QStringLiteral("btn_set_filter"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Не указан текст, по которому будет проводиться поиск")});

    auto& payments = child<db::Query>(QStringLiteral("z_payments"));
    ASSERT_GT(payments.recordCount(), 1);
    // The account of the current record is used as the search text, so at least one row must
    // match.
    const QString account = payments.field(QStringLiteral("account_id")).asString();
    child<QLineEdit>(QStringLiteral("edit_acc_id")).setText(account);
    click(QStringLiteral("btn_set_filter"));
    ASSERT_GT(payments.recordCount(), 0);
    for (payments.first(); !payments.eof(); payments.next())
        EXPECT_EQ(payments.field(QStringLiteral("account_id")).asString(), account);

    child<QDateEdit>(QStringLiteral("date_beg_payment")).setDate(QDate(2025, 6, 1));
    const int filtered = payments.recordCount();
    click(QStringLiteral("btn_clear_filter"));
    // Clearing resets the period to the first day of kToday's month through kToday and empties the
    // search field.
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("date_beg_payment")).date(), QDate(2025, 11, 1));
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("date_end_payment")).date(), kToday);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("edit_acc_id")).text(), QString());
    EXPECT_GT(payments.recordCount(), filtered) << "the filter is off";
}

TEST_F(PaymentsWindowTest, TheReceiptsByAgentAndTheGridMenuAreReachable) {
    bool found = false;
    answerModal<api::Tfrm_report>([&](api::Tfrm_report& report) {
        EXPECT_EQ(report.windowTitle(), QStringLiteral("Поступления по платежным агентам"));
        // The report opens on the day before kToday with agent 3 selected. It is then pointed at
        // older demo days, which are expected to have receipts.
        EXPECT_EQ(report.date_beg->date(), kToday.addDays(-1));
        EXPECT_EQ(report.db_pay_agents->keyValue().toInt(), 3);
        report.date_beg->setDate(QDate(2024, 9, 1));
        report.date_end->setDate(QDate(2024, 9, 3));
        testsupport::click(report, QStringLiteral("btn_find_data"));
        found = report.z_report->recordCount() > 0;
        report.close();
    });
    click(QStringLiteral("btn_agent_receipts"));
    EXPECT_TRUE(found) << "agent 3's demo payments of September 2024";

    auto& grid = child<api::DbGrid>(QStringLiteral("grid_payments"));
    ASSERT_GT(grid.model()->rowCount(), 0);
    db::Query& payments = *grid.query();
    const QString account = payments.field(QStringLiteral("account_id")).asString();
    const QString references = scalar(QStringLiteral("select count(*) from dorv.doc_account_reference"));

    // "Счет-справка": a reference of that payment, closed by its window button: nothing made
    QString shownAccount;
    answerModal<api::Tfrm_acc_help>([&](api::Tfrm_acc_help& dialog) {
        shownAccount = dialog.edit_account_src->text();
        dialog.close();
    });
    // Right-clicks column 3 of the first row. The reference dialog is expected to show that row's
    // account.
    testsupport::contextClick(grid, grid.model()->index(0, 3));
    choose(QStringLiteral("popup_payments"), QStringLiteral("N_reference"));
    EXPECT_EQ(shownAccount, account);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.doc_account_reference")), references);

    // "Детализация счета": the account detail workbook of that account, opened on the desktop
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    // A recording desktop replaces the real one for the menu action and is restored right after
    // it, so the detail workbook is counted and not opened.
    const auto previousDesktop = api::setDesktopService(desktop);
    testsupport::contextClick(grid, grid.model()->index(0, 3));
    choose(QStringLiteral("popup_payments"), QStringLiteral("N_account_detail"));
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts(), QStringList());
    // One document opened and no message shown.
    EXPECT_EQ(desktop->opened.size(), 1);
}

}  // namespace
