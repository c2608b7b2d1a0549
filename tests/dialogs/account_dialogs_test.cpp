// The account document dialogs of api (Tfrm_acc_help, Tfrm_account_transfer,
// Tfrm_account_return): created by class name in any letter case with their component
// names and captions, only "Сохранить" offered at first, every action button tagging
// itself 666 and closing the dialog, the window button tagging nothing, and the date of
// issue refused with its message and the focus in the field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "accounts/unit_acc_help.h"
#include "accounts/unit_account_return.h"
#include "accounts/unit_account_transfer.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "rolled_back_session.h"
#include "scripted_messages.h"
#include "user_actions.h"

namespace {

// Tests run inside testsupport::RolledBackSession, whose messages member records the texts and
// icons of the messages the dialogs show.
class AccountDialogsTest : public ::testing::Test, protected testsupport::RolledBackSession {};

// Creates a dialog through api::createByClassName and casts it to T; a null result, from an
// unknown name or from a class of another type, throws with the class name so the test fails
// clearly.
template <class T>
std::unique_ptr<T> create(const char* className) {
    auto* dialog = qobject_cast<T*>(api::createByClassName(QString::fromLatin1(className)));
    if (!dialog) throw std::runtime_error(std::string(className) + " is not registered");
    return std::unique_ptr<T>(dialog);
}

// Lists the object names of visible push buttons, sorted, leaving out those captioned '...', so
// tests compare only the action buttons.
QStringList visibleButtons(const QDialog& dialog) {
    QStringList names;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() != QStringLiteral("...")) names << b->objectName();
    names.sort();
    return names;
}

TEST_F(AccountDialogsTest, EachDialogIsFoundByItsClassNameWithItsNameCaptionAndOnlySaveOffered) {
    struct Case { const char* className; const char* objectName; const char* caption; };
    const Case cases[] = {{"tfrm_acc_help", "frm_acc_help", "Счет-справка"},
                          {"Tfrm_account_transfer", "frm_account_transfer", "Счет-перевод"},
                          {"TFRM_ACCOUNT_RETURN", "frm_account_return", "Расходный кассовый ордер"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<QDialog> dialog = create<QDialog>(c.className);
        // The dialog is shown first because a child's isVisible is false while its window is
        // hidden, and visibleButtons relies on it.
        dialog->show();
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        // Only btn_go is visible at first; the other action buttons exist but are hidden.
        EXPECT_EQ(visibleButtons(*dialog), QStringList{QStringLiteral("btn_go")});
        EXPECT_EQ(testsupport::child<QPushButton>(*dialog, QStringLiteral("btn_go")).text(), QStringLiteral("Сохранить"));
    }
    auto transfer = create<api::Tfrm_account_transfer>("Tfrm_account_transfer");
    EXPECT_EQ(transfer->btn_calc->toolTip(), QStringLiteral("Получить баланс счета"));
    EXPECT_TRUE(transfer->ed_fio_from->isReadOnly());
    EXPECT_TRUE(transfer->edit_translate_to_fio->isReadOnly());
    // The date field takes at most 10 characters, the length of dd.mm.yyyy.
    EXPECT_EQ(transfer->giveout_date->maxLength(), 10);
}

// Each action button of each dialog: tagged 666, the others 0, the dialog closed; the date
// of issue is read by "Сохранить" only.
TEST_F(AccountDialogsTest, AnActionButtonTagsItselfAndClosesTheWindowButtonTagsNothing) {
    for (const char* className : {"Tfrm_acc_help", "Tfrm_account_transfer", "Tfrm_account_return"}) {
        // With an empty button name the dialog is closed with close(), as the window button would,
        // and every tag must stay 0.
        for (const char* button : {"btn_go", "btn_send", "btn_del", "btn_undo", ""}) {
            SCOPED_TRACE(std::string(className) + " " + button);
            std::unique_ptr<QDialog> dialog = create<QDialog>(className);
            // A valid date and amount are filled in wherever the dialog has those fields, so
            // Сохранить passes its checks and closes instead of warning.
            if (auto* date = dialog->findChild<QLineEdit*>(QStringLiteral("giveout_date")))
                date->setText(QStringLiteral("01.06.2015"));
            if (auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("edit_ammount")))
                amount->setText(QStringLiteral("10"));
            // Every button is made visible because only btn_go is shown at first.
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) b->setVisible(true);
            dialog->show();
            if (*button) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            } else {
                dialog->close();
            }
            EXPECT_FALSE(dialog->isVisible());
            for (const char* other : {"btn_go", "btn_send", "btn_del", "btn_undo"})
                EXPECT_EQ(api::tagOf(dialog->findChild<QPushButton*>(QString::fromLatin1(other))),
                          std::string(other) == button ? api::kTagConfirmed : 0)
                    << other;
        }
    }
    // No case may have shown a message, which also confirms that the filled date and amount were
    // accepted.
    EXPECT_EQ(messages->texts(), QStringList());
}

TEST_F(AccountDialogsTest, SaveRefusesADateOfIssueThatIsNoDateAndKeepsTheFocusThere) {
    struct Case { const char* typed; bool accepted; };
    // Digits are typed from the start of the field: refused are 31 February, nothing, digits that
    // make no date, and only seven digits; accepted are 1 June 2015 and 29 February of the leap
    // year 2024.
    const Case cases[] = {{"31022024", false}, {"", false}, {"99999999", false}, {"0106201", false},
                          {"01062015", true}, {"29022024", true}};
    for (const char* className : {"Tfrm_account_transfer", "Tfrm_account_return"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(className) + " '" + c.typed + "'");
            messages->clear();
            std::unique_ptr<api::AccountDocumentDialog> dialog = create<api::AccountDocumentDialog>(className);
            dialog->edit_ammount->setText(QStringLiteral("10"));
            dialog->show();
            // The dialog is made the active window so that setFocus and hasFocus take effect.
            QApplication::setActiveWindow(dialog.get());
            dialog->ed_note->setFocus();
            dialog->giveout_date->setFocus();
            QTest::keyClick(dialog->giveout_date, Qt::Key_Home);
            QTest::keyClicks(dialog->giveout_date, QString::fromLatin1(c.typed));
            // The focus is left on ed_note before the click, so finding it on giveout_date after a
            // refusal shows the dialog put it there.
            dialog->ed_note->setFocus();
            QTest::mouseClick(dialog->btn_go, Qt::LeftButton);
            if (c.accepted) {
                EXPECT_EQ(messages->texts(), QStringList());
                EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);
                EXPECT_FALSE(dialog->isVisible());
            } else {
                EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                                 "Неверный формат даты выдачи документа. Исправьте ошибку и повторите попытку.")});
                ASSERT_FALSE(messages->shown().isEmpty());
                EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Warning);
                EXPECT_EQ(api::tagOf(dialog->btn_go), 0);
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_TRUE(dialog->giveout_date->hasFocus());
            }
        }
    }
}

// "Сохранить" refuses an amount that is no amount (api::parseAmountKopecks) with the one
// message of a refused amount, keeps the dialog open and puts the focus on the amount.
TEST_F(AccountDialogsTest, SaveRefusesAnAmountItDoesNotReadAndKeepsTheFocusThere) {
    struct Case { const char* typed; bool accepted; };
    // Refused: eleven integer digits, above the 9 999 999 999,99 limit; three decimals; a minus
    // sign; nothing; a comma with no digits after it. Accepted: a space between thousands, and 0,5
    // with one decimal.
    const Case cases[] = {{"12345678901", false}, {"10,005", false}, {"-5", false}, {"", false},
                          {"5,", false},          {"1 500,50", true},  {"0,5", true}};
    for (const char* className : {"Tfrm_account_transfer", "Tfrm_account_return"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(className) + " '" + c.typed + "'");
            messages->clear();
            std::unique_ptr<api::AccountDocumentDialog> dialog = create<api::AccountDocumentDialog>(className);
            dialog->giveout_date->setText(QStringLiteral("01.06.2015"));
            dialog->show();
            QApplication::setActiveWindow(dialog.get());
            dialog->edit_ammount->setFocus();
            QTest::keyClicks(dialog->edit_ammount, QString::fromUtf8(c.typed));
            dialog->ed_note->setFocus();
            QTest::mouseClick(dialog->btn_go, Qt::LeftButton);
            if (c.accepted) {
                EXPECT_EQ(messages->texts(), QStringList());
                EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);
                EXPECT_FALSE(dialog->isVisible());
            } else {
                // The message quotes exactly what was typed, so the empty case shows «».
                EXPECT_EQ(messages->texts(),
                          QStringList{QStringLiteral("Неверная сумма: «%1». Сумма — число от 0 до 9 999 999 999,99 с не более чем "
                                                     "двумя знаками после запятой").arg(QString::fromUtf8(c.typed))});
                EXPECT_EQ(api::tagOf(dialog->btn_go), 0);
                EXPECT_TRUE(dialog->isVisible());
                // As with the date, the focus was left on ed_note, so finding it on edit_ammount
                // shows the dialog moved it.
                EXPECT_TRUE(dialog->edit_ammount->hasFocus());
            }
        }
    }
}

}  // namespace
