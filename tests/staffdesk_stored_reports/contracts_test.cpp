// Contracts with parents, on the staff workstation's page "Договора" and in the contracts
// window, used as the staff does: the list of a school, the edit of a contract's parent,
// date and note through the contract dialog (an empty date clears it on the page, a date
// typed wrongly is refused everywhere and nothing changes), the export, and a new contract
// in the window (its note is not sent).

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "accounts/u_contracts_action.h"
#include "db/query.h"
#include "desktop.h"
#include "module_window_test.h"
#include "ooxml/sheet_reader.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace {

constexpr int kContractsPage = 4;
// A pupil of the demo school with a contract, and one without (account % 7 = 0).
const QString kSigned = QStringLiteral("100001005");
const QString kUnsigned = QStringLiteral("100001006");

struct Typed {
    QString parent, date, note;
};

class ContractsTest : public testsupport::ModuleWindowTest {
protected:
    ContractsTest() { previousDesktop_ = api::setDesktopService(desktop); }
    ~ContractsTest() override { api::setDesktopService(previousDesktop_); }

    void openPage() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        settle();
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kContractsPage).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(pages.currentIndex(), kContractsPage);
    }
    void openModule() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_agreements"), QStringLiteral("Tfrm_contracts"));
        settle();
    }
    static void settle() {
        QTest::qWait(50);
        QCoreApplication::processEvents();
    }
    db::Query& list() { return child<db::Query>(QStringLiteral("z_contracts")); }
    // The account typed into the search box and "Установить".
    void findAccount(const QString& account) {
        child<QLineEdit>(QStringLiteral("ed_contracts")).setText(account);
        click(QStringLiteral("btn_contracts_filter"));
    }
    // The contract dialog answered with what the user types, "Сохранить" pressed.
    void answerDialog(const Typed& typed, QString* title = nullptr, QString* account = nullptr) {
        testsupport::answerModal<api::Tfrm_contracts_action>([typed, title, account](api::Tfrm_contracts_action& d) {
            if (title) *title = d.windowTitle();
            if (account) *account = d.ed_account_id->text();
            d.ed_parent_fio->setText(typed.parent);
            d.mask_date_contract->setFocus();
            d.mask_date_contract->selectAll();
            QTest::keyClick(d.mask_date_contract, Qt::Key_Delete);
            d.mask_date_contract->setCursorPosition(0);
            QTest::keyClicks(d.mask_date_contract, typed.date);
            d.ed_note->setText(typed.note);
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
        });
    }
    void chooseOnCurrentRow(const QString& item) {
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_contracts"));
        const QModelIndex cell = grid.currentIndex().isValid() ? grid.currentIndex() : grid.model()->index(0, 1);
        testsupport::contextClick(grid, cell);
        choose(QStringLiteral("popup_contracts"), item);
    }
    QString contract(const QString& account) {
        return scalar(QStringLiteral("select concat_ws('|', parent_fio, to_char(contract_date, 'DD.MM.YYYY'), note) "
                                     "from dorv.contract where account_id = ") + account);
    }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

// The school choice: "Все", then a school (keyboard on the closed list, as the user moves on
// it) shows that school's contracts only, with the count.
TEST_F(ContractsTest, ASchoolShowsItsOwnContractsWithTheirCount) {
    openPage();
    auto& schools = child<api::DbLookupCombo>(QStringLiteral("db_contracts_corpus"));
    EXPECT_EQ(schools.currentText(), QStringLiteral("Все"));
    EXPECT_EQ(list().recordCount(), scalar(QStringLiteral("select count(*) from public.human")).toInt());
    schools.setFocus();
    for (int i = 0; i < schools.count() && schools.keyValue().toString() != QStringLiteral("school_001"); ++i)
        QTest::keyClick(&schools, Qt::Key_Down);
    ASSERT_EQ(schools.keyValue().toString(), QStringLiteral("school_001"));
    const int ofSchool = scalar(QStringLiteral("select count(*) from dorv.get_contract_info() where x_edu_org = 'school_001'")).toInt();
    ASSERT_GT(ofSchool, 0);
    EXPECT_EQ(list().recordCount(), ofSchool);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_contract_count")).text(),
              QStringLiteral("Всего договоров - ") + QString::number(ofSchool));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_filter_contracts")).text(), QStringLiteral("№ счета"));
    QTest::mouseClick(&child<QRadioButton>(QStringLiteral("radio_empty_contracts")), Qt::LeftButton);
    EXPECT_EQ(list().recordCount(),
              scalar(QStringLiteral("select count(*) from dorv.get_contract_info() where x_edu_org = 'school_001' and x_is_empty = 1")).toInt());
    QTest::mouseClick(&child<QRadioButton>(QStringLiteral("radio_all_contracts")), Qt::LeftButton);
    EXPECT_EQ(list().recordCount(), ofSchool);
}

// "Редактировать договор": the dialog shows the row's contract with the account locked; the
// parent, date and note typed are what the server holds, and the edited account stays current.
TEST_F(ContractsTest, EditingAContractOnThePageSendsWhatWasTyped) {
    openPage();
    findAccount(kSigned);
    ASSERT_EQ(list().field(QStringLiteral("account_id")).asString(), kSigned);
    QString title, account;
    answerDialog({QStringLiteral("Петрова Анна Ивановна"), QStringLiteral("05092025"), QStringLiteral("Переоформлен")},
                 &title, &account);
    chooseOnCurrentRow(QStringLiteral("N_edit_contract"));
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(title, QStringLiteral("Редактирование договора № ") + kSigned);
    EXPECT_EQ(account, kSigned);
    EXPECT_EQ(contract(kSigned), QStringLiteral("Петрова Анна Ивановна|05.09.2025|Переоформлен"));
    EXPECT_EQ(list().field(QStringLiteral("account_id")).asString(), kSigned);
}

// The date: left empty it clears the contract's date on the page; typed wrongly (an
// impossible day, a half-typed year) it is refused and nothing changes.
TEST_F(ContractsTest, AnEmptyDateClearsItAWrongDateIsRefused) {
    openPage();
    findAccount(kSigned);
    const QString before = contract(kSigned);
    for (const QString& wrong : {QStringLiteral("31022025"), QStringLiteral("050920")}) {
        messages->clear();
        answerDialog({QStringLiteral("Иванова"), wrong, QString()});
        chooseOnCurrentRow(QStringLiteral("N_edit_contract"));
        EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Неверная дата заключения договора"))) << wrong.toStdString();
        EXPECT_EQ(contract(kSigned), before) << wrong.toStdString();
    }
    messages->clear();
    answerDialog({QStringLiteral("Иванова Ольга Петровна"), QString(), QStringLiteral("Без даты")});
    chooseOnCurrentRow(QStringLiteral("N_edit_contract"));
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(contract(kSigned), QStringLiteral("Иванова Ольга Петровна|Без даты"));
}

// The export: the rows shown (one account) into the contracts template.
TEST_F(ContractsTest, TheExportWritesTheRowsShown) {
    openPage();
    findAccount(kSigned);
    ASSERT_EQ(list().recordCount(), 1);
    click(QStringLiteral("btn_contracts_excel"));
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 1);
    const ooxml::SheetGrid data = ooxml::readSheet(desktop->opened.first().toStdString(), "Data");
    int found = 0;
    for (int r = 1; r <= data.rowCount; ++r)
        for (int c = 1; c <= data.columnCount; ++c) found += QString::fromStdString(data.at(r, c).text) == kSigned;
    EXPECT_EQ(found, 1);
}

// The window: "Добавить договор" for an account without one (its note is not sent), then
// the edit with an empty date refused.
TEST_F(ContractsTest, TheWindowCreatesAContractAndRefusesAnEmptyDate) {
    openModule();
    ASSERT_GT(list().recordCount(), 0);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_contract_count")).text(),
              QStringLiteral("Всего договоров - ") + QString::number(list().recordCount()));
    QString title;
    testsupport::answerModal<api::Tfrm_contracts_action>([&title](api::Tfrm_contracts_action& d) {
        title = d.windowTitle();
        QTest::keyClicks(d.ed_account_id, QStringLiteral("1000x01006"));  // a letter is dropped
        d.ed_parent_fio->setText(QStringLiteral("Сидорова Мария Павловна"));
        d.mask_date_contract->setCursorPosition(0);
        QTest::keyClicks(d.mask_date_contract, QStringLiteral("01092025"));
        d.ed_note->setText(QStringLiteral("не отправляется"));
        QTest::mouseClick(d.btn_go, Qt::LeftButton);
    });
    chooseOnCurrentRow(QStringLiteral("N_add_contract"));
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(title, QStringLiteral("Создание нового договора"));
    EXPECT_EQ(contract(kUnsigned), QStringLiteral("Сидорова Мария Павловна|01.09.2025"));

    findAccount(kUnsigned);
    ASSERT_EQ(list().field(QStringLiteral("x_account_id")).asString(), kUnsigned);
    answerDialog({QStringLiteral("Сидорова"), QString(), QString()});
    chooseOnCurrentRow(QStringLiteral("N_edit_contract"));
    EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Неверная дата заключения договора")));
    EXPECT_EQ(contract(kUnsigned), QStringLiteral("Сидорова Мария Павловна|01.09.2025"));
}

}  // namespace
