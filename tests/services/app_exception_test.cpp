/*
 * Tests how an error reaches the user and how errors thrown from slots are stopped. Each test
 * swaps in a ScriptedMessages service, which records every message shown and gives a scripted
 * answer to questions, and TearDown puts the previous service back. showErrorMessage is checked on
 * mixed Cyrillic and Latin text, where the user first sees only the Cyrillic lines, and on text
 * that is all one kind. The slot tests check that AppError is shown once and Abort shows nothing,
 * both for timer slots and for slots wired through connectAction and addMenuAction.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "abort.h"
#include "app_error.h"
#include "app_exception.h"
#include "scripted_messages.h"
#include "user_action.h"

namespace {

class AppExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<api::ScriptedMessages>();
        // setMessageService returns the service it replaces; that service is kept so TearDown can
        // restore it and later tests do not keep showing into this script.
        previous = api::setMessageService(script);
    }
    void TearDown() override { api::setMessageService(previous); }
    std::shared_ptr<api::ScriptedMessages> script;
    std::shared_ptr<api::MessageService> previous;
};

TEST_F(AppExceptionTest, OnlyCyrillicLinesAreShownWithAnOfferOfDetails) {
    const QString message = QStringLiteral("Ведомость уже проведена\nCONTEXT: PL/pgSQL function f() line 3");
    // Yes is scripted as the answer, so the offer of details leads to a second message.
    script->answer(true);
    api::showErrorMessage(message);
    // The first message is the question with the Cyrillic line alone; the second is the whole
    // raised text, shown as a warning.
    ASSERT_EQ(script->shown().size(), 2);
    EXPECT_TRUE(script->shown()[0].isQuestion);
    EXPECT_EQ(script->shown()[0].text, QStringLiteral("Ведомость уже проведена\nПоказать подробности?"));
    EXPECT_EQ(script->shown()[0].icon, api::MessageIcon::Error);
    EXPECT_EQ(script->shown()[1].text, message) << "Yes shows the whole text as raised";
    EXPECT_EQ(script->shown()[1].icon, api::MessageIcon::Warning);
}

TEST_F(AppExceptionTest, NoDetailsWhenDeclined) {
    // With No, the question is the only message.
    script->answer(false);
    api::showErrorMessage(QStringLiteral("Ошибка\nerror detail"));
    EXPECT_EQ(script->shown().size(), 1);
}

TEST_F(AppExceptionTest, TextWithoutCyrillicOrWithoutLatinLinesIsShownWhole) {
    for (const QString& message : {QStringLiteral("connection refused\nis the server running?"),
                                   QStringLiteral("Ошибка соединения\nСервер недоступен")}) {
        // The recording is cleared between the two messages so that each is counted on its own.
        script->clear();
        api::showErrorMessage(message);
        ASSERT_EQ(script->shown().size(), 1);
        EXPECT_FALSE(script->shown()[0].isQuestion);
        EXPECT_EQ(script->shown()[0].text, message);
        EXPECT_EQ(script->shown()[0].icon, api::MessageIcon::Error);
    }
}

// Both throwing lambdas run from the event loop. Only the AppError yields a message, so a count of
// one shows that the Abort stayed silent.
TEST_F(AppExceptionTest, ErrorsThrownInSlotsReachTheHandlerAndTheSilentAbortIsSwallowed) {
    QWidget target;
    QTimer::singleShot(0, &target, [] { throw api::AppError(QStringLiteral("Ошибка в обработчике")); });
    QTimer::singleShot(0, &target, [] { throw api::Abort(); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(script->shown().size(), 1);
    EXPECT_EQ(script->lastText(), QStringLiteral("Ошибка в обработчике"));
}

// A user action's error stops in its slot: the click returns normally (nothing unwinds
// through Qt's frames), the handler's message is shown, and the same button works again.
// The slot gets the signal's arguments when it takes them.
TEST_F(AppExceptionTest, AnErrorOfAClickedButtonStopsInItsSlotAndTheWindowKeepsWorking) {
    QWidget window;
    auto* button = new QPushButton(&window);
    int clicks = 0;
    // The counter picks the outcome: the first click throws AppError, the second throws Abort, and
    // the third returns normally.
    api::connectAction(button, &QPushButton::clicked, &window, [&clicks] {
        if (++clicks == 1) throw api::AppError(QStringLiteral("Ведомость не найдена"));
        if (clicks == 2) throw api::Abort();
    });
    EXPECT_NO_THROW(button->click());
    ASSERT_EQ(script->shown().size(), 1);
    EXPECT_EQ(script->lastText(), QStringLiteral("Ведомость не найдена"));
    EXPECT_NO_THROW(button->click()) << "a silent abort is swallowed";
    EXPECT_NO_THROW(button->click());
    EXPECT_EQ(clicks, 3) << "the button still works";
    // Still one message: neither the Abort nor the normal third click showed anything.
    EXPECT_EQ(script->shown().size(), 1);

    QMenu menu;
    bool checkedSeen = false;
    // The slot takes the triggered signal's bool. The item is made checkable before the trigger,
    // so triggering checks it and the slot receives true.
    QAction* item = api::addMenuAction(&menu, QStringLiteral("Пункт"), &window, [&](bool checked) { checkedSeen = checked; });
    item->setCheckable(true);
    EXPECT_NO_THROW(item->trigger());
    EXPECT_TRUE(checkedSeen);
}

}  // namespace
