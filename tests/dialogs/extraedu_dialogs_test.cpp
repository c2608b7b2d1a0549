// The payment dialog of extra education (Tfrm_ae_payment_reg): found by its class name with
// only "Добавить" enabled; "Добавить" and "Провести" check the account (given, exactly nine
// characters once trimmed) and the amount (given, then an amount: a minus only for a refund)
// in that order, stay open with the message on a refusal and otherwise tag themselves 666 and
// close; "Откатить" closes without checks.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "dialog_tag.h"
#include "extraedu/Unit_ae_reg_payment.h"
#include "registry.h"
#include "rolled_back_session.h"
#include "scripted_messages.h"
#include "user_actions.h"

namespace {

class AePaymentDialogTest : public ::testing::Test, protected testsupport::RolledBackSession {};

const QString kNoAccount = QStringLiteral("Не указан номер счета. ");
const QString kBadAccount = QStringLiteral("Неверно указан номер счета. Номер счет должен быть строго 9 цифр");
const QString kNoAmount = QStringLiteral("Не указана сумма платежа. ");
QString badAmount(const char* typed, bool refund) {
    return QStringLiteral("Неверная сумма: «%1». Сумма — число от %2 до 9 999 999 999,99 с не более чем двумя знаками после запятой")
        .arg(QString::fromUtf8(typed), refund ? QStringLiteral("-9 999 999 999,99") : QStringLiteral("0"));
}

// The class name is looked up in lowercase here and as "Tfrm_ae_payment_reg" in the other tests,
// so the registry lookup ignores case. The component name drops the leading T, and the window
// title equals that name.
TEST_F(AePaymentDialogTest, IsFoundByItsClassNameWithOnlyAddEnabled) {
    auto dialog = testsupport::createRegistered<api::Tfrm_ae_payment_reg>(QStringLiteral("tfrm_ae_payment_reg"));
    dialog->show();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("frm_ae_payment_reg"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("frm_ae_payment_reg"));
    EXPECT_EQ(dialog->btn_go->text(), QStringLiteral("Добавить"));
    EXPECT_EQ(dialog->btn_accept->text(), QStringLiteral("Провести"));
    EXPECT_EQ(dialog->btn_undo->text(), QStringLiteral("Откатить"));
    EXPECT_TRUE(dialog->btn_go->isEnabled());
    EXPECT_FALSE(dialog->btn_accept->isEnabled());
    EXPECT_FALSE(dialog->btn_undo->isEnabled());
}

TEST_F(AePaymentDialogTest, AddAndPostCheckTheAccountAndTheAmountInOrder) {
    // Each case is a row: the typed account, the typed amount and the expected refusal key. The
    // account rule counts characters, not digits: nine letters pass, and so does "  123456789 "
    // once trimmed. Amounts with a space for thousands ("1 500,50") and a comma pass. "1,005"
    // fails on its third decimal and "12345678901" is above 9 999 999 999,99. A row with both
    // fields empty reports only the account, since the account is checked first.
    const struct {
        const char* account;
        const char* amount;
        const char* refusal;  // nullptr: accepted
        bool refund = false;  // the dialog of a refund: a minus is taken
    } cases[] = {
        {"", "10", "no account"},          {"   ", "10", "no account"},      {"", "", "no account"},
        {"12345678", "10", "bad"},         {"1234567890", "10", "bad"},      {"12345678", "", "bad"},
        {"123456789", "", "no amount"},    {"123456789", "  ", "no amount"},  {"123456789", "10", nullptr},
        {"абвгдеёжз", "10", nullptr},      {"  123456789 ", "5,5", nullptr},  {"123456789", "0", nullptr},
        {"123456789", "1 500,50", nullptr},
        {"123456789", "12345678901", "bad amount"},  {"123456789", "12345678901", "bad amount", true},
        {"123456789", "1,005", "bad amount"},        {"123456789", "сто", "bad amount"},
        {"123456789", "-5", "bad amount"},           {"123456789", "-5", nullptr, true},
    };
    // Both buttons run the same table. Each case builds a fresh dialog, so a tag or hidden state
    // left by an accepted case cannot leak into the next one.
    for (const char* button : {"btn_go", "btn_accept"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(button) + " [" + c.account + "] [" + c.amount + "]" + (c.refund ? " refund" : ""));
            auto dialog = testsupport::createRegistered<api::Tfrm_ae_payment_reg>(QStringLiteral("Tfrm_ae_payment_reg"));
            // btn_accept starts disabled (see the first test), so it is enabled here to make the
            // click reach it.
            dialog->btn_accept->setEnabled(true);
            if (c.refund) dialog->amountSign = api::AmountSign::NegativeAllowed;
            dialog->show();
            dialog->ed_account->setText(QString::fromUtf8(c.account));
            dialog->ed_ammount->setText(QString::fromUtf8(c.amount));
            // Cleared before the click, so only messages raised by this press are compared.
            messages->clear();
            testsupport::click(*dialog, QString::fromLatin1(button));
            // The button is looked up again by name, because the tag is set on whichever button
            // was pressed.
            const QPushButton* pressed = &testsupport::child<QPushButton>(*dialog, QString::fromLatin1(button));
            if (!c.refusal) {
                EXPECT_EQ(messages->texts(), QStringList{});
                EXPECT_EQ(api::tagOf(pressed), api::kTagConfirmed);
                EXPECT_FALSE(dialog->isVisible());
                continue;
            }
            const QString refusal = QString::fromLatin1(c.refusal);
            // Maps the table's refusal keys to exact texts; any other key means the missing
            // amount. For example, ("-5", not a refund) expects badAmount("-5", false), whose
            // lower bound is 0.
            const QString expected = refusal == QLatin1String("no account")   ? kNoAccount
                                     : refusal == QLatin1String("bad")        ? kBadAccount
                                     : refusal == QLatin1String("bad amount") ? badAmount(c.amount, c.refund)
                                                                              : kNoAmount;
            EXPECT_EQ(messages->texts(), QStringList{expected});
            // A refusal shows exactly one message, with the warning icon. It does not tag the
            // button and leaves the dialog open.
            ASSERT_EQ(messages->shown().size(), 1);
            EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Warning);
            EXPECT_NE(api::tagOf(pressed), api::kTagConfirmed);
            EXPECT_TRUE(dialog->isVisible());
        }
    }
}

// Undo is enabled by hand because it starts disabled. Only btn_undo gets the tag; btn_go stays at
// 0, which shows no checks ran.
TEST_F(AePaymentDialogTest, UndoClosesWithoutChecks) {
    auto dialog = testsupport::createRegistered<api::Tfrm_ae_payment_reg>(QStringLiteral("Tfrm_ae_payment_reg"));
    dialog->btn_undo->setEnabled(true);
    dialog->show();
    testsupport::click(*dialog, QStringLiteral("btn_undo"));
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(api::tagOf(dialog->btn_undo), api::kTagConfirmed);
    EXPECT_EQ(api::tagOf(dialog->btn_go), 0);
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
