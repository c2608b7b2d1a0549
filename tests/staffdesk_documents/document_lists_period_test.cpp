// The document lists of the staff workstation (references, transfers, cash returns, refund
// requests, feedback) as a user meets them on a working day outside the organisation's stored
// interval of the lists: a document of that day is listed when its sheet opens, and still
// after the sheet's filter is cleared. The money documents are saved through their dialogs;
// a refund request (dated by the server's clock when entered) and a parent's message (written
// by the parents' site) are the fixture's rows of that day, committed and removed at the end.
// The stored interval is the fixture's own, set on the rolled-back session.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "accounts/unit_acc_help.h"
#include "accounts/unit_account_return.h"
#include "accounts/unit_account_transfer.h"
#include "db/query.h"
#include "module_window_test.h"
#include "scripted_messages.h"
#include "test_cluster.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

const QDate kWorkingDay(2025, 3, 14);
constexpr int kFrom = 100000001;  // school_001
constexpr int kTo = 100000009;    // the gymnasium, school_002
constexpr int kRequest = 900201;
constexpr int kFeedback = 900301;
const QString kApplicant = QStringLiteral("Периодова Ирина Петровна");

class DocumentListsPeriodTest : public testsupport::ModuleWindowTest {
public:
    // What saves a document of the working day on its page, left open; returns its key.
    QString saveTransfer() {
        openWorkstation();
        showPage(QStringLiteral("tab_transfer"));
        testsupport::answerModal<api::Tfrm_account_transfer>([](api::Tfrm_account_transfer& d) {
            typeInto(d.edit_acc_from, QString::number(kFrom));
            typeInto(d.edit_acc_to, QString::number(kTo));
            typeInto(d.ed_fullname, kApplicant);
            typeInto(d.giveout_date, QStringLiteral("01062015"));
            typeInto(d.edit_ammount, QStringLiteral("3,50"));
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
        });
        chooseFromEmptyGridMenu(QStringLiteral("grid_transfer"), QStringLiteral("popup_transfer"),
                                QStringLiteral("N_create_transfer"));
        return scalar(QStringLiteral("select doc_no from dorv.doc_account_transfer where full_name = '%1' "
                                     "and entry_date = '2025-03-14'").arg(kApplicant));
    }
    QString saveCashReturn() {
        openWorkstation();
        showPage(QStringLiteral("tab_account_return"));
        testsupport::answerModal<api::Tfrm_account_return>([](api::Tfrm_account_return& d) {
            typeInto(d.edit_acc_from, QString::number(kFrom));
            typeInto(d.ed_fullname, kApplicant);
            typeInto(d.giveout_date, QStringLiteral("01062015"));
            typeInto(d.edit_ammount, QStringLiteral("2"));
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
        });
        chooseFromEmptyGridMenu(QStringLiteral("grid_account_return"), QStringLiteral("popup_account_return"),
                                QStringLiteral("N_create_return"));
        return scalar(QStringLiteral("select doc_no from dorv.doc_account_return where full_name = '%1' "
                                     "and entry_date = '2025-03-14'").arg(kApplicant));
    }
    // "Счет-справка" of a payment of the working day on the payments sheet.
    QString saveReference() {
        column(QStringLiteral("select dorv.doc_reg_payment_new('2025-03-14', 3, %1, 'ПЕРИОД-СПИСКОВ-1', '250')").arg(kFrom));
        openWorkstation();
        showPage(QStringLiteral("tab_payments"));
        auto& payments = child<api::DbGrid>(QStringLiteral("grid_payments"));
        const int row = int(listed(QStringLiteral("z_payments"), QStringLiteral("transaction_id"))
                                .indexOf(QStringLiteral("ПЕРИОД-СПИСКОВ-1")));
        if (row < 0) return {};
        testsupport::answerModal<api::Tfrm_acc_help>([](api::Tfrm_acc_help& d) {
            typeInto(d.edit_account_to, QString::number(kTo));
            typeInto(d.edit_payment_owner, kApplicant);
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
        });
        testsupport::contextClick(payments, payments.model()->index(row, 3));
        choose(QStringLiteral("popup_payments"), QStringLiteral("N_reference"));
        showPage(QStringLiteral("tab_reference"));
        return scalar(QStringLiteral("select doc_no from dorv.doc_account_reference "
                                     "where transaction_id = 'ПЕРИОД-СПИСКОВ-1'"));
    }
    QString saveRefundRequest() {
        testsupport::superuserExec(QStringLiteral(
            "insert into lk.refund_request (request_id, request_date, parent_last_name, parent_first_name, account_id, "
            "amount, reason_id) values (%1, '2025-03-14 11:30', 'Периодова', 'Ирина', %2, 10, 1)").arg(kRequest).arg(kFrom));
        openWorkstation();
        showPage(QStringLiteral("tab_refund_request"));
        return QString::number(kRequest);
    }
    QString saveFeedback() {
        testsupport::superuserExec(QStringLiteral(
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status, account_id) "
            "values (%1, '2025-03-14 19:10', 'Периодова Ирина Петровна', '+79000000301', 'p@example.org', 'school_001', "
            "'2А', 'Отзыв рабочего дня', 0, %2)").arg(kFeedback).arg(kFrom));
        openWorkstation();
        showPage(QStringLiteral("tab_feedback"));
        return QString::number(kFeedback);
    }

protected:
    void SetUp() override {
        api::setToday(kWorkingDay);
        signIn(QStringLiteral("dorv"));
        setStoredInterval(QStringLiteral("01.01.2024"), QStringLiteral("31.12.2024"));
    }
    void TearDown() override {
        endSession();
        api::setToday(QDate());
        testsupport::superuserExec(QStringLiteral("delete from lk.refund_request where request_id = %1; "
                                                  "delete from lk.feedback where id = %2")
                                       .arg(kRequest)
                                       .arg(kFeedback));
    }

    // The organisation's stored interval of the lists, on the session only.
    void setStoredInterval(const QString& first, const QString& last) {
        column(QStringLiteral("update dorv.ref_property set property_value = case name when 'beg_date_interval' then '%1' "
                              "else '%2' end where name in ('beg_date_interval', 'end_date_interval') returning name")
                   .arg(first, last));
    }
    void openWorkstation() {
        openWindow(QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();  // the workstation opens through the event loop
    }
    // A sheet of the lower row ("page_share", on the first page) or a page of the upper row.
    void showPage(const QString& name) {
        auto& page = child<QWidget>(name);
        auto& share = child<QTabWidget>(QStringLiteral("page_share"));
        auto& top = child<QTabWidget>(QStringLiteral("page_analyst"));
        if (share.indexOf(&page) >= 0) {
            testsupport::clickTab(top, *top.widget(0));
            testsupport::clickTab(share, page);
        } else {
            testsupport::clickTab(top, page);
        }
        QCoreApplication::processEvents();
    }
    // The grid's menu opened below its rows (the list may have none yet), the item chosen.
    void chooseFromEmptyGridMenu(const QString& grid, const QString& menu, const QString& item) {
        auto& view = child<api::DbGrid>(grid);
        const QPoint at(5, view.viewport()->height() - 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &event);
        choose(menu, item);
    }
    QStringList listed(const QString& query, const QString& field) {
        auto& list = child<db::Query>(query);
        QStringList values;
        for (int r = 0; r < list.recordCount(); ++r) values << list.fieldAt(r, list.fieldIndex(field)).asString();
        return values;
    }
    static void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Home);
        testsupport::type(*field, text);
    }
};

// One document list: its page, its query and key, its pickers, what saves a document of the
// working day, and how its filter is cleared: the money sheets' "Очистить фильтр" returns to
// the lists' period (the test first sets another period), the refund sheet's and the feedback
// page's "Снять" takes the search off and keeps the period (the test first searches for
// another account in `search`).
struct ListCase {
    const char* name;
    const char* query;
    const char* key;
    const char* begin;
    const char* end;
    const char* set;
    const char* clear;
    const char* search;  // null: the money sheets
    QString (DocumentListsPeriodTest::*save)();
};

class EveryDocumentList : public DocumentListsPeriodTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(EveryDocumentList, ADocumentOfTheWorkingDayIsListedAlsoAfterTheFilterIsCleared) {
    const ListCase& c = GetParam();
    const QString key = (this->*c.save)();
    ASSERT_FALSE(key.isEmpty()) << "nothing was saved: " << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(messages->texts(), QStringList());
    const QString query = QString::fromLatin1(c.query);
    const QString field = QString::fromLatin1(c.key);
    auto& begin = child<QDateEdit>(QString::fromLatin1(c.begin));
    auto& end = child<QDateEdit>(QString::fromLatin1(c.end));
    EXPECT_EQ(begin.date(), QDate(2025, 1, 1));
    EXPECT_EQ(end.date(), QDate(2025, 12, 31));
    EXPECT_TRUE(listed(query, field).contains(key)) << "the list the page shows";

    if (c.search) {
        typeInto(&child<QLineEdit>(QString::fromLatin1(c.search)), QString::number(kTo));
    } else {
        begin.setDate(QDate(2024, 1, 1));
        end.setDate(QDate(2024, 12, 31));
    }
    click(QString::fromLatin1(c.set));
    EXPECT_FALSE(listed(query, field).contains(key)) << "another period or search hides it";

    click(QString::fromLatin1(c.clear));
    EXPECT_EQ(begin.date(), QDate(2025, 1, 1));
    EXPECT_EQ(end.date(), QDate(2025, 12, 31));
    EXPECT_TRUE(listed(query, field).contains(key)) << "the list after the filter was cleared";
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    WorkingDayOutsideTheStoredInterval, EveryDocumentList,
    ::testing::Values(
        ListCase{"Transfers", "z_q_transfer_list", "doc_no", "date_transfer_beg", "date_transfer_end",
                 "btn_set_transfer", "btn_clear_transfer", nullptr, &DocumentListsPeriodTest::saveTransfer},
        ListCase{"CashReturns", "z_account_return", "doc_no", "beg_date_return", "end_date_return",
                 "btn_set_account_return", "btn_clear_account_return", nullptr, &DocumentListsPeriodTest::saveCashReturn},
        ListCase{"References", "z_reference", "doc_no", "date_beg_reference", "date_end_reference", "btn_set_reference",
                 "btn_clear_reference", nullptr, &DocumentListsPeriodTest::saveReference},
        ListCase{"RefundRequests", "z_refund_request", "x_request_id", "request_date_beg", "request_date_end",
                 "btn_set_refund_request", "btn_clear_refund_request", "ed_filter_refund_request",
                 &DocumentListsPeriodTest::saveRefundRequest},
        ListCase{"Feedback", "z_feedback", "x_feedback_id", "feedback_beg_date", "feedback_end_date",
                 "btn_feedback_filter_set", "btn_feedback_filter_clear", "ed_feedback_filter",
                 &DocumentListsPeriodTest::saveFeedback}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// A stored interval that holds the working day (a school year) is the period every document
// list opens on.
TEST_F(DocumentListsPeriodTest, AStoredIntervalHoldingTheWorkingDayIsThePeriodOfEveryList) {
    setStoredInterval(QStringLiteral("01.09.2024"), QStringLiteral("31.08.2025"));
    openWorkstation();
    const std::pair<const char*, const char*> pickers[] = {{"date_transfer_beg", "date_transfer_end"},
                                                           {"beg_date_return", "end_date_return"},
                                                           {"date_beg_reference", "date_end_reference"},
                                                           {"request_date_beg", "request_date_end"},
                                                           {"feedback_beg_date", "feedback_end_date"}};
    for (const auto& [begin, end] : pickers) {
        EXPECT_EQ(child<QDateEdit>(QString::fromLatin1(begin)).date(), QDate(2024, 9, 1)) << begin;
        EXPECT_EQ(child<QDateEdit>(QString::fromLatin1(end)).date(), QDate(2025, 8, 31)) << end;
    }
}

}  // namespace
