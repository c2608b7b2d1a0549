// The page "Платежи" as the operator uses it: a payment registered through the payment
// dialog (a comma in the amount read as a decimal point), an account that does not exist
// refused before anything is sent, a correction through "Провести" (the old entry reversed
// and the new one written), "Откатить" leaving it un-posted, a refund on the fixed terminal
// 888 drawn in bold and corrected. The work is committed; the balance follows each step and
// the books reconcile at the end.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "db/query.h"
#include "extraedu/Unit_ae_reg_payment.h"
#include "extraedu_window.h"
#include "test_cluster.h"
#include "widgets/bold_rows_delegate.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace extraedu_test {
namespace {

using testsupport::answerModal;

constexpr int kTerminal = 9901;  // the tests' own terminal

class AePaymentsWindowTest : public ExtraEduWindowTest {
protected:
    void SetUp() override {
        testsupport::superuserExec(QStringLiteral("insert into school_001.ref_pay_terminal values (%1, 'ТЕСТ ДО Касса') "
                                                  "on conflict do nothing")
                                       .arg(kTerminal));
        signInSchool(Work::Committed);
        // a pupil whose extra-education account holds nothing owed, so that a refund of what
        // the test paid is not refused
        account_ = sql(QStringLiteral("select min(a.account_id) from human_available a join public.human h on "
                                      "h.account_id = a.account_id where a.attr = 0 and h.is_locked = 0 and "
                                      "coalesce((select debt from ae_balance b where b.account_id = a.account_id), 0) >= 0"))
                       .toLongLong();
        ASSERT_GT(account_, 0);
        balanceBefore_ = balance();
        openAfterFixture();
        showPage(QStringLiteral("Платежи"));
    }
    double balance() {
        return sql(QStringLiteral("select coalesce((select debt from ae_balance where account_id = %1), 0)").arg(account_))
            .toDouble();
    }
    // The movements of the tests' day of that account: amount/terminal/status, in order.
    QString movements() {
        return sql(QStringLiteral("select coalesce(string_agg(ammount || '/' || pay_terminal || '/' || status, ' ' order by seq_no), '') "
                                  "from terminal_extract where entry_date = '2030-03-11' and account_id = %1")
                       .arg(account_));
    }
    QString seqOf(const QString& amount) {
        return sql(QStringLiteral("select seq_no from terminal_extract where entry_date = '2030-03-11' and account_id = %1 "
                                  "and ammount = %2").arg(account_).arg(amount));
    }
    // The dialog filled and closed with the button.
    void fill(const QString& account, const QString& amount, const char* button) {
        const QString name = QString::fromLatin1(button);
        answerModal<api::Tfrm_ae_payment_reg>([account, amount, name](api::Tfrm_ae_payment_reg& d) {
            if (!account.isNull()) d.ed_account->setText(account);
            d.ed_ammount->setText(amount);
            testsupport::click(d, name);
        });
    }

    qint64 account_ = 0;
    double balanceBefore_ = 0;
};

TEST_F(AePaymentsWindowTest, PaymentsAndRefundsAreRegisteredCorrectedAndReconciled) {
    // registered: the server's date, the first terminal that takes payments, only "Добавить"
    answerModal<api::Tfrm_ae_payment_reg>([this](api::Tfrm_ae_payment_reg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Регистрация платежа"));
        EXPECT_EQ(d.sel_date_payment->date(), kDay);
        EXPECT_GE(d.db_terminal->currentIndex(), 0);
        EXPECT_NE(d.db_terminal->keyValue().toInt(), 888) << "the refunds' terminal takes no payment";
        EXPECT_TRUE(d.btn_go->isEnabled());
        EXPECT_FALSE(d.btn_accept->isEnabled());
        EXPECT_FALSE(d.btn_undo->isEnabled());
        d.db_terminal->setKeyValue(kTerminal);
        d.ed_account->setText(QString::number(account_));
        d.ed_ammount->setText(QStringLiteral("250,5"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    click(QStringLiteral("Button12"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(movements(), QStringLiteral("250.50/%1/4").arg(kTerminal));
    EXPECT_DOUBLE_EQ(balance(), balanceBefore_ + 250.5);

    // an account that does not exist: refused with its number, nothing sent
    answerModal<api::Tfrm_ae_payment_reg>([](api::Tfrm_ae_payment_reg& d) {
        d.ed_account->setText(QStringLiteral("999999998"));
        d.ed_ammount->setText(QStringLiteral("10"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    click(QStringLiteral("Button12"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Указаный номер счета 999999998 не существует")});
    EXPECT_EQ(sql(QStringLiteral("select count(*) from terminal_extract where entry_date >= '2030-01-01'")), QStringLiteral("1"));
    messages->clear();

    // corrected through "Провести": the amount changed, posted again, the same row current
    const QString payment = seqOf(QStringLiteral("250.50"));
    int row = rowOf("grid_payments", "seq_no", payment);
    ASSERT_GE(row, 0);
    answerModal<api::Tfrm_ae_payment_reg>([this](api::Tfrm_ae_payment_reg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Изменение информации о платеже"));
        EXPECT_FALSE(d.btn_go->isEnabled());
        EXPECT_TRUE(d.btn_accept->isEnabled());
        EXPECT_TRUE(d.btn_undo->isEnabled());
        EXPECT_EQ(d.db_terminal->keyValue().toInt(), kTerminal);
        EXPECT_EQ(d.ed_account->text(), QString::number(account_));
        EXPECT_EQ(d.ed_ammount->text(), QStringLiteral("250,50"));
        d.ed_ammount->setText(QStringLiteral("300"));
        testsupport::click(d, QStringLiteral("btn_accept"));
    });
    testsupport::doubleClickCell(grid("grid_payments"), cell("grid_payments", row, "full_name"));
    settle();
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(movements(), QStringLiteral("300.00/%1/4").arg(kTerminal));
    EXPECT_EQ(query("z_ae_list_payments").field(QStringLiteral("seq_no")).asString(), payment);
    EXPECT_EQ(asStaff(QStringLiteral("select string_agg(ammount::text, ' ' order by entry_id) from dorv.ledger_entry "
                                 "where doc_class = 72 and edu_org = 'school_001' and doc_no = %1").arg(payment)),
              QStringLiteral("250.50 -250.50 300.00"));
    EXPECT_DOUBLE_EQ(balance(), balanceBefore_ + 300);

    // "Откатить" leaves it un-posted; then only "Провести" is offered
    fill(QString(), QStringLiteral("300"), "btn_undo");
    testsupport::doubleClickCell(grid("grid_payments"), cell("grid_payments", rowOf("grid_payments", "seq_no", payment), "full_name"));
    settle();
    EXPECT_EQ(movements(), QStringLiteral("300.00/%1/0").arg(kTerminal));
    EXPECT_DOUBLE_EQ(balance(), balanceBefore_);
    answerModal<api::Tfrm_ae_payment_reg>([](api::Tfrm_ae_payment_reg& d) {
        EXPECT_FALSE(d.btn_undo->isEnabled());
        testsupport::click(d, QStringLiteral("btn_accept"));
    });
    testsupport::doubleClickCell(grid("grid_payments"), cell("grid_payments", rowOf("grid_payments", "seq_no", payment), "full_name"));
    settle();
    EXPECT_EQ(movements(), QStringLiteral("300.00/%1/4").arg(kTerminal));

    // a refund: terminal 888 fixed and disabled, negative, bold
    answerModal<api::Tfrm_ae_payment_reg>([this](api::Tfrm_ae_payment_reg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Регистрация возврата средств за ДО"));
        EXPECT_EQ(d.db_terminal->keyValue().toInt(), 888);
        EXPECT_FALSE(d.db_terminal->isEnabled());
        d.ed_account->setText(QString::number(account_));
        d.ed_ammount->setText(QStringLiteral("100"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    click(QStringLiteral("Button13"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(movements(), QStringLiteral("300.00/%1/4 -100.00/888/4").arg(kTerminal));
    EXPECT_DOUBLE_EQ(balance(), balanceBefore_ + 200);
    const QString refund = seqOf(QStringLiteral("-100"));
    auto* bold = dynamic_cast<api::BoldRowsDelegate*>(grid("grid_payments").itemDelegate());
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isBold(rowOf("grid_payments", "seq_no", refund)));
    EXPECT_FALSE(bold->isBold(rowOf("grid_payments", "seq_no", payment)));

    // the refund corrected from the grid's menu: its terminal stays disabled
    answerModal<api::Tfrm_ae_payment_reg>([](api::Tfrm_ae_payment_reg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Изменение информации о документе возврата за ДО"));
        EXPECT_FALSE(d.db_terminal->isEnabled());
        EXPECT_EQ(d.db_terminal->keyValue().toInt(), 888);
        EXPECT_EQ(d.ed_ammount->text(), QStringLiteral("-100,00"));
        d.ed_ammount->setText(QStringLiteral("-80,5"));
        testsupport::click(d, QStringLiteral("btn_accept"));
    });
    chooseOn("grid_payments", rowOf("grid_payments", "seq_no", refund), "Popup_payments", "N19");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(movements(), QStringLiteral("300.00/%1/4 -80.50/888/4").arg(kTerminal));
    EXPECT_DOUBLE_EQ(balance(), balanceBefore_ + 219.5);
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

// The whole balance refunded, that refund taken back with "Откатить", the whole balance
// refunded again: posting the first refund once more through "Провести" would pay the money
// out twice and is refused; it stays un-posted, the balance stays 0, the books reconcile.
TEST_F(AePaymentsWindowTest, ARefundPostedAgainIsCheckedAgainstTheBalance) {
    answerModal<api::Tfrm_ae_payment_reg>([this](api::Tfrm_ae_payment_reg& d) {
        d.db_terminal->setKeyValue(kTerminal);
        d.ed_account->setText(QString::number(account_));
        d.ed_ammount->setText(QStringLiteral("444,5"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    click(QStringLiteral("Button12"));
    const QString whole = QString::number(balanceBefore_ + 444.5, 'f', 2);
    fill(QString::number(account_), QString(whole).replace(u'.', u','), "btn_go");
    click(QStringLiteral("Button13"));
    EXPECT_EQ(messages->texts(), QStringList{});
    const QString first = seqOf(QStringLiteral("-") + whole);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NEAR(balance(), 0, 0.001);

    fill(QString(), QStringLiteral("-") + whole, "btn_undo");
    chooseOn("grid_payments", rowOf("grid_payments", "seq_no", first), "Popup_payments", "N19");
    EXPECT_NEAR(balance(), balanceBefore_ + 444.5, 0.001);
    fill(QString::number(account_), QString(whole).replace(u'.', u','), "btn_go");
    click(QStringLiteral("Button13"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_NEAR(balance(), 0, 0.001);

    answerModal<api::Tfrm_ae_payment_reg>([](api::Tfrm_ae_payment_reg& d) {
        EXPECT_FALSE(d.btn_undo->isEnabled()) << "the first refund is un-posted";
        testsupport::click(d, QStringLiteral("btn_accept"));
    });
    chooseOn("grid_payments", rowOf("grid_payments", "seq_no", first), "Popup_payments", "N19");
    EXPECT_TRUE(messages->texts().join(u'|').contains(QStringLiteral("вернуть %1 руб. нельзя").arg(QString(whole).replace(u'.', u','))))
        << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(movements(), QStringLiteral("444.50/%1/4 -%2/888/0 -%2/888/4").arg(kTerminal).arg(whole));
    EXPECT_NEAR(balance(), 0, 0.001);
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

TEST_F(AePaymentsWindowTest, TheListFiltersOnTheAccountNumber) {
    answerModal<api::Tfrm_ae_payment_reg>([this](api::Tfrm_ae_payment_reg& d) {
        d.db_terminal->setKeyValue(kTerminal);
        d.ed_account->setText(QString::number(account_));
        d.ed_ammount->setText(QStringLiteral("10"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    click(QStringLiteral("Button12"));
    child<QDateEdit>(QStringLiteral("date_beg_payment")).setDate(kDay);
    click(QStringLiteral("SpeedButton1"));
    ASSERT_GE(query("z_ae_list_payments").recordCount(), 1);
    click(QStringLiteral("btn_go"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Не указан текст, по которому будет проводиться поиск")});
    child<QLineEdit>(QStringLiteral("edit_account_id")).setText(QStringLiteral("999"));
    click(QStringLiteral("btn_go"));
    EXPECT_EQ(query("z_ae_list_payments").recordCount(), 0);
    child<QLineEdit>(QStringLiteral("edit_account_id")).setText(QString::number(account_).left(5));
    click(QStringLiteral("btn_go"));
    EXPECT_GE(query("z_ae_list_payments").recordCount(), 1);
    click(QStringLiteral("btn_undo_filter"));
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("edit_account_id")).text().isEmpty());
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

}  // namespace
}  // namespace extraedu_test
