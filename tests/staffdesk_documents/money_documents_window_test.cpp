// The money document sheets of the staff workstation, loaded from its plug-in as the staff's
// login against the demo data, as the user works them: the sheet's tab clicked, the grid's
// context menu and double click, the documents' dialogs answered by clicking their buttons.
// A transfer goes through its whole life (created, posted, rolled back, deleted, restored)
// with the balances and the books checked after each step; a posted cash return is
// corrected by a storno, never rolled back; the transfer dialog refuses an impossible date
// of issue and stays open, and a dialog closed by its window button does nothing. The
// session is rolled back at the end.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "accounts/unit_account_return.h"
#include "accounts/unit_account_transfer.h"
#include "db/query.h"
#include "desktop.h"
#include "recording_desktop.h"
#include "saved_files.h"
#include "module_window_test.h"
#include "scripted_messages.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace {

constexpr int kFrom = 100000001;  // school_001
constexpr int kTo = 100000009;    // the gymnasium, school_002
const QString kApplicant = QStringLiteral("Проверкина Ольга Ивановна");

class MoneyDocumentsWindowTest : public testsupport::ModuleWindowTest {
protected:
    MoneyDocumentsWindowTest() { api::setToday(QDate(2024, 9, 20)); }
    ~MoneyDocumentsWindowTest() override { api::setToday(QDate()); }

    void openTransfers() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();  // the workstation opens through the event loop
        auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
        QTabBar* bar = sheets.tabBar();
        const int index = sheets.indexOf(&child<QWidget>(QStringLiteral("tab_transfer")));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(sheets.currentIndex(), index);
    }

    api::DbGrid& grid() { return child<api::DbGrid>(QStringLiteral("grid_transfer")); }
    db::Query& list() { return child<db::Query>(QStringLiteral("z_q_transfer_list")); }

    void chooseFromGridMenu(const char* item) {
        auto& g = grid();
        const QModelIndex cell = g.model()->index(0, 0);
        ASSERT_TRUE(cell.isValid()) << "the transfer list is empty";
        testsupport::contextClick(g, cell);
        testsupport::choose(child<QMenu>(QStringLiteral("popup_transfer")), QString::fromLatin1(item));
    }
    // Double click on the row of the document.
    void openDocument(const QString& docNo) {
        auto& q = list();
        int row = -1;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.fieldAt(r, q.fieldIndex(QStringLiteral("doc_no"))).asString() == docNo) row = r;
        ASSERT_GE(row, 0) << "document " << docNo.toStdString() << " is not listed";
        testsupport::doubleClickCell(grid(), grid().model()->index(row, 0));
    }

    QString balance(int account) {
        return scalar(QStringLiteral("select debt from public.calc_current_debt where account_id = %1").arg(account));
    }
    QString documentState(const QString& docNo) {
        return scalar(QStringLiteral("select status || ' ' || ammount || ' ' || account_id_from || '>' || account_id_to"
                                     " from dorv.doc_account_transfer where doc_no = %1").arg(docNo));
    }
    // The buttons the dialog offers, in the order of the dialog.
    static QString offered(const api::Tfrm_account_transfer& d) {
        QStringList names;
        for (const QPushButton* b : {d.btn_go, d.btn_print_blank, d.btn_send, d.btn_del, d.btn_undo})
            if (b->isVisible()) names << b->text();
        return names.join(u',');
    }
    static void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        testsupport::type(*field, text);
    }
};

// The user's whole transfer: created from the context menu, posted, rolled back, deleted and
// restored by the dialog's buttons; the money moves once and back, the books reconcile.
TEST_F(MoneyDocumentsWindowTest, ATransferCreatedPostedRolledBackDeletedAndRestoredMovesTheMoneyOnceAndBack) {
    openTransfers();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_filter_transfer")).text(), QStringLiteral("Счет-получатель"));
    const QString from0 = balance(kFrom);
    const QString to0 = balance(kTo);
    const double fromStart = from0.toDouble();
    const double toStart = to0.toDouble();

    testsupport::answerModal<api::Tfrm_account_transfer>([](api::Tfrm_account_transfer& d) {
        typeInto(d.edit_acc_from, QString::number(kFrom));
        typeInto(d.edit_acc_to, QString::number(kTo));
        typeInto(d.ed_fullname, kApplicant);
        typeInto(d.giveout_date, QStringLiteral("01062015"));
        typeInto(d.ed_giveout_org, QStringLiteral("ОВД"));
        typeInto(d.edit_ammount, QStringLiteral("12,34"));
        QTest::mouseClick(d.btn_go, Qt::LeftButton);
    });
    chooseFromGridMenu("N_create_transfer");
    EXPECT_EQ(messages->texts(), QStringList());
    const QString docNo = scalar(
        QStringLiteral("select max(doc_no) from dorv.doc_account_transfer where full_name = '%1'").arg(kApplicant));
    ASSERT_FALSE(docNo.isEmpty()) << "nothing was saved";
    EXPECT_EQ(documentState(docNo), QStringLiteral("0 12.34 100000001>100000009"));
    EXPECT_EQ(scalar(QStringLiteral("select giveout_date::text from dorv.doc_account_transfer where doc_no = ") + docNo),
              QStringLiteral("2015-06-01"));
    EXPECT_EQ(balance(kFrom), from0);

    // each step: the buttons the dialog offers, the one clicked, the state and balances after
    struct Step {
        const char* offered;
        const char* clicked;
        const char* state;
        double moved;
    };
    const Step steps[] = {
        {"Провести,Удалить", "btn_send", "4 12.34 100000001>100000009", 12.34},
        {"Печать,Откатить", "btn_undo", "0 12.34 100000001>100000009", 0},
        {"Провести,Удалить", "btn_del", "3 12.34 100000001>100000009", 0},
        {"Восстановить", "btn_undo", "0 12.34 100000001>100000009", 0},
        {"Провести,Удалить", "btn_send", "4 12.34 100000001>100000009", 12.34},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clicked);
        QString seen;
        const QString button = QString::fromLatin1(step.clicked);
        testsupport::answerModal<api::Tfrm_account_transfer>([&seen, button](api::Tfrm_account_transfer& d) {
            seen = offered(d);
            QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
        });
        openDocument(docNo);
        EXPECT_EQ(seen, QString::fromUtf8(step.offered));
        EXPECT_EQ(messages->texts(), QStringList());
        EXPECT_EQ(documentState(docNo), QString::fromUtf8(step.state));
        EXPECT_NEAR(balance(kFrom).toDouble(), fromStart - step.moved, 0.001);
        EXPECT_NEAR(balance(kTo).toDouble(), toStart + step.moved, 0.001);
        EXPECT_EQ(list().field(QStringLiteral("doc_no")).asString(), docNo) << "the cursor is back on the document";
    }
    // posted twice through the ledger's eyes: two postings, one reversal
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.ledger_entry where doc_class = 62 and doc_no = ") + docNo),
              QStringLiteral("6"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

// A posted cash return order of the demo (300.00 paid out of 100000001 on 20.09.2024) opened
// by a double click on the sheet "РКО": it offers "Сторно", not a rollback or a deletion.
// "Сторно" wants a reason typed over the order's note and the operator's yes; then a storno
// dated the working day credits the amount back through the ledger, the order stays
// posted, and a second storno is refused. The books reconcile.
TEST_F(MoneyDocumentsWindowTest, APostedCashReturnIsReversedByAStornoWithItsReasonNeverRolledBack) {
    openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    QCoreApplication::processEvents();
    auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
    const int index = sheets.indexOf(&child<QWidget>(QStringLiteral("tab_account_return")));
    QTest::mouseClick(sheets.tabBar(), Qt::LeftButton, {}, sheets.tabBar()->tabRect(index).center());
    ASSERT_EQ(sheets.currentIndex(), index);
    auto& returns = child<db::Query>(QStringLiteral("z_account_return"));
    auto& grid = child<api::DbGrid>(QStringLiteral("grid_account_return"));
    const QString docNo = scalar(QStringLiteral(
        "select min(r.doc_no) from dorv.doc_account_return r where r.status = 4 and r.entry_date = '2024-09-20' "
        "and r.account_id = %1 and not exists (select 1 from lk.refund_request q where q.rco_doc = r.doc_no)").arg(kFrom));
    ASSERT_FALSE(docNo.isEmpty()) << "the demo's posted cash return";
    const double before = balance(kFrom).toDouble();
    const auto open = [&] {
        int row = -1;
        for (int r = 0; r < returns.recordCount(); ++r)
            if (returns.fieldAt(r, returns.fieldIndex(QStringLiteral("doc_no"))).asString() == docNo) row = r;
        ASSERT_GE(row, 0) << "the order is listed";
        testsupport::doubleClickCell(grid, grid.model()->index(row, 0));
    };
    const QString stornos = QStringLiteral("select count(*) from dorv.doc_account_return_storno where return_doc_no = ") + docNo;

    // each click of "Сторно": the reason typed (null: the note left as it is), the answer to
    // the question, what the user is told, and whether the storno was made
    struct Click {
        const char* reason;
        bool yes;
        const char* told;
        int made;
    };
    const Click clicks[] = {
        {nullptr, true, "Укажите причину сторно в поле «Примечание» и нажмите «Сторно» еще раз", 0},
        {"Деньги не получены: касса закрыта", false, "Сторнировать расходный кассовый ордер № %1? Сумма 300,00 руб. вернется на лицевой счет 100000001.\nПричина: Деньги не получены: касса закрыта", 0},
        {"Деньги не получены: касса закрыта", true, "Сторнировать расходный кассовый ордер № %1? Сумма 300,00 руб. вернется на лицевой счет 100000001.\nПричина: Деньги не получены: касса закрыта", 1},
        {"Еще раз", true, "Расходный кассовый ордер № %1 уже сторнирован", 1},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.told);
        QString seen, undoText;
        bool delVisible = true;
        testsupport::answerModal<api::Tfrm_account_return>([&](api::Tfrm_account_return& d) {
            undoText = d.btn_undo->text();
            delVisible = d.btn_del->isVisible();
            if (c.reason) d.ed_note->setText(QString::fromUtf8(c.reason));
            QTest::mouseClick(d.btn_undo, Qt::LeftButton);
        });
        messages->clear();
        if (c.reason) messages->answer(c.yes);  // a question comes only once a reason is typed
        open();
        EXPECT_EQ(undoText, QStringLiteral("Сторно"));
        EXPECT_FALSE(delVisible);
        const QString told = QString::fromUtf8(c.told).replace(QStringLiteral("%1"), docNo);
        const QStringList texts = messages->texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&told](const QString& t) { return t.startsWith(told); }))
            << texts.join(u'|').toStdString();
        EXPECT_EQ(scalar(stornos).toInt(), c.made);
        EXPECT_EQ(scalar(QStringLiteral("select status from dorv.doc_account_return where doc_no = ") + docNo),
                  QStringLiteral("4"));
        EXPECT_NEAR(balance(kFrom).toDouble(), before + 300.0 * c.made, 0.001);
        EXPECT_EQ(returns.field(QStringLiteral("doc_no")).asString(), docNo) << "the cursor is back on the order";
    }
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws(' ', s.entry_date, s.reason, s.posted_by, e.ammount) "
                                    "from dorv.doc_account_return_storno s join dorv.sys_entry e on e.doc_class = 64 "
                                    "and e.doc_no = s.doc_no where s.return_doc_no = ") + docNo),
              QStringLiteral("2024-09-20 Деньги не получены: касса закрыта dorv 300.00"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

// "Сохранить" with the 31st of February as the date of issue: the message, the dialog still
// open with the focus in the date; closed by its window button it saves nothing.
TEST_F(MoneyDocumentsWindowTest, AnImpossibleDateOfIssueKeepsTheDialogOpenAndClosingItSavesNothing) {
    openTransfers();
    const QString before = scalar(QStringLiteral("select count(*) from dorv.doc_account_transfer"));
    bool stillOpen = false;
    QString focused;
    testsupport::answerModal<api::Tfrm_account_transfer>([&](api::Tfrm_account_transfer& d) {
        typeInto(d.edit_acc_from, QString::number(kFrom));
        typeInto(d.edit_acc_to, QString::number(kTo));
        typeInto(d.edit_ammount, QStringLiteral("5"));
        typeInto(d.giveout_date, QStringLiteral("31022024"));
        QTest::mouseClick(d.btn_go, Qt::LeftButton);
        stillOpen = d.isVisible();
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        d.close();  // the window button
    });
    chooseFromGridMenu("N_create_transfer");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focused, QStringLiteral("giveout_date"));
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Неверный формат даты выдачи документа. Исправьте ошибку и повторите попытку.")});
    ASSERT_FALSE(messages->shown().isEmpty());
    EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Warning);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.doc_account_transfer")), before);
}

// A posted demo transfer opened and closed by the window button: nothing is sent.
TEST_F(MoneyDocumentsWindowTest, ClosingAnOpenedDocumentByItsWindowButtonDoesNothing) {
    openTransfers();
    const QString posted = scalar(QStringLiteral("select min(doc_no) from dorv.doc_account_transfer where status = 4"));
    const QString entries = scalar(QStringLiteral("select count(*) from dorv.ledger_entry"));
    QString seen;
    testsupport::answerModal<api::Tfrm_account_transfer>([&](api::Tfrm_account_transfer& d) {
        seen = offered(d);
        d.close();
    });
    openDocument(posted);
    EXPECT_EQ(seen, QStringLiteral("Печать,Откатить"));
    EXPECT_EQ(scalar(QStringLiteral("select status from dorv.doc_account_transfer where doc_no = ") + posted),
              QStringLiteral("4"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from dorv.ledger_entry")), entries);
}

// "Импорт в Excel" of the sheet: the stored report 1333 over the pickers' period, a workbook
// with the demo's transfers (to the gymnasium's pupil among them) and the period written;
// "Печать" of a posted transfer: the form with the document's cells.
TEST_F(MoneyDocumentsWindowTest, TheSheetExportsItsPeriodAndAPostedTransferPrintsItsForm) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    openTransfers();
    click(QStringLiteral("btn_excel_transfer"));
    const QString posted = scalar(QStringLiteral("select min(doc_no) from dorv.doc_account_transfer where status = 4"));
    testsupport::answerModal<api::Tfrm_account_transfer>([](api::Tfrm_account_transfer& d) {
        QTest::mouseClick(d.btn_print_blank, Qt::LeftButton);
        d.close();
    });
    openDocument(posted);
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 2);

    const QString data = testsupport::sheetRows(desktop->opened[0], "Data").join(u'\n');
    EXPECT_TRUE(data.contains(QStringLiteral("Реестр счетов-переводов между лицевыми счетами"))) << data.toStdString();
    const QString period = testsupport::sheetRows(desktop->opened[0], "Parametrs").join(u'\n');
    EXPECT_TRUE(period.contains(QStringLiteral("01.01.2024 00:00:00"))) << period.toStdString();
    EXPECT_TRUE(period.contains(QStringLiteral("31.12.2024 00:00:00"))) << period.toStdString();
    EXPECT_TRUE(data.contains(QStringLiteral("100000009|Иванов Иван Иванович"))) << data.toStdString();
    EXPECT_EQ(data.count(QStringLiteral("Ершова Мария Ивановна")), 2) << data.toStdString();

    const QString form = testsupport::sheetRows(desktop->opened[1], "Parametrs").join(u'\n');
    EXPECT_TRUE(form.contains(QStringLiteral("Ершова Мария Ивановна"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("100000001"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("ОВД района Северный"))) << form.toStdString();
    // the document's number and date, the amount as the program shows money
    const QStringList document = scalar(QStringLiteral("select doc_no || '|' || to_char(entry_date, 'dd.mm.yyyy') || '|' || "
                                                       "replace(ammount::text, '.', ',') from dorv.doc_account_transfer "
                                                       "where doc_no = ") + posted).split(u'|');
    EXPECT_TRUE(form.contains(QStringLiteral("Номер документа|") + document[0])) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("Дата документа|") + document[1])) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("Сумма перевода|") + document[2])) << form.toStdString();
}

// A stored new document whose applicant showed a document other than the list's first
// (a foreign passport, type 4) opened by a double click on its sheet: the dialog shows that
// type, and "Провести" sends it back as it was, so the server still holds type 4 after the
// posting. One case per kind of document; the books reconcile.
struct StoredTypeCase {
    const char* tab;     // the sheet
    const char* list;    // its query
    const char* table;   // the document's table
    const char* insert;  // the document stored on the fixture's day with type 4 ({from}, {to}: the accounts)
};

class StoredDocumentTypeTest : public MoneyDocumentsWindowTest, public ::testing::WithParamInterface<StoredTypeCase> {};

TEST_P(StoredDocumentTypeTest, PostingAnOpenedDocumentKeepsItsIdentityDocumentType) {
    const StoredTypeCase& c = GetParam();
    signIn(QStringLiteral("dorv"));
    column(QStringLiteral("select dorv.doc_reg_payment_new('2024-09-20', 3, %1, 'ТИП-ДОКУМЕНТА-1', '40')").arg(kFrom));
    const QString docNo = scalar(QString::fromUtf8(c.insert)
                                     .replace(QStringLiteral("{from}"), QString::number(kFrom))
                                     .replace(QStringLiteral("{to}"), QString::number(kTo)));
    ASSERT_FALSE(docNo.isEmpty());
    openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    QCoreApplication::processEvents();
    auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
    testsupport::clickTab(sheets, child<QWidget>(QString::fromLatin1(c.tab)));
    auto& list = child<db::Query>(QString::fromLatin1(c.list));
    auto& grid = *child<QWidget>(QString::fromLatin1(c.tab)).findChild<api::DbGrid*>();
    int row = -1;
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.fieldAt(r, list.fieldIndex(QStringLiteral("doc_no"))).asString() == docNo) row = r;
    ASSERT_GE(row, 0) << "document " << docNo.toStdString() << " is not listed";

    QVariant shownType;
    testsupport::answerModal<QDialog>([&shownType](QDialog& d) {
        shownType = d.findChild<api::DbLookupCombo*>(QStringLiteral("db_doc_type"))->keyValue();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btn_send")), Qt::LeftButton);
    });
    testsupport::doubleClickCell(grid, grid.model()->index(row, 0));
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(shownType.toInt(), 4) << "the dialog shows the stored type";
    EXPECT_EQ(scalar(QStringLiteral("select status || ' ' || doc_type from %1 where doc_no = %2")
                         .arg(QString::fromLatin1(c.table), docNo)),
              QStringLiteral("4 4"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, StoredDocumentTypeTest,
    ::testing::Values(
        StoredTypeCase{"tab_transfer", "z_q_transfer_list", "dorv.doc_account_transfer",
                       "select dorv.doc_insert_account_transfer('2024-09-20', {from}, {to}, 'Иностранцева Анна', 4, 'AB', "
                       "'778899', '2015-06-01', 'Посольство', '5', null)"},
        StoredTypeCase{"tab_account_return", "z_account_return", "dorv.doc_account_return",
                       "select dorv.doc_insert_account_return('2024-09-20', {from}, 'Иностранцева Анна', 4, 'AB', '778899', "
                       "'2015-06-01', 'Посольство', '5', null)"},
        StoredTypeCase{"tab_reference", "z_reference", "dorv.doc_account_reference",
                       "select dorv.doc_insert_account_reference('2024-09-20', 3, 'ТИП-ДОКУМЕНТА-1', {to}, "
                       "'Иностранцева Анна', 4, 'AB', '778899', '40', null)"}),
    [](const ::testing::TestParamInfo<StoredTypeCase>& info) {
        return std::string(info.param.tab + 4);
    });

}  // namespace
