// The pupil choice and the personal-data request dialogs as their callers meet them: the
// choice is reported only by "Выбрать", the request's date field takes digits only and each
// of its buttons confirms.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialog_tag.h"
#include "pupils/unit_ch_human_attr.h"
#include "pupils/unit_pupil_list.h"
#include "rolled_back_session.h"
#include "user_actions.h"

namespace {

TEST(PupilDialogsTest, ThePupilListReportsAChoiceOnlyThroughItsButton) {
    auto closed = testsupport::createRegistered<api::Tfrm_pupil_list>(QStringLiteral("Tfrm_pupil_list"));
    closed->show();
    closed->close();  // the window's close box
    EXPECT_NE(api::tagOf(closed->btn_save), api::kTagConfirmed);
    EXPECT_EQ(closed->windowTitle(), QStringLiteral("Список учащихся, удовлетворяющих критериям поиска"));

    auto chosen = testsupport::createRegistered<api::Tfrm_pupil_list>(QStringLiteral("Tfrm_pupil_list"));
    chosen->show();
    testsupport::click(*chosen, QStringLiteral("btn_save"));
    EXPECT_EQ(api::tagOf(chosen->btn_save), api::kTagConfirmed);
    EXPECT_FALSE(chosen->isVisible());
}

TEST(PupilDialogsTest, TheRequestsBirthDateTakesDigitsOnlyAndEachButtonConfirms) {
    for (const char* button : {"btn_save", "btn_apply", "btn_ignore"}) {
        QPointer<api::Tfrm_ch_human_attr> dialog =
            testsupport::createRegistered<api::Tfrm_ch_human_attr>(QStringLiteral("Tfrm_ch_human_attr")).release();
        dialog->show();
        auto& date = *dialog->ed_birth_day;
        date.setFocus();
        date.home(false);
        testsupport::type(date, QStringLiteral("0x1a022015"));
        EXPECT_EQ(date.text(), QStringLiteral("01.02.2015")) << "letters are dropped";
        testsupport::click(*dialog, QString::fromLatin1(button));
        ASSERT_TRUE(dialog) << "freed only once the caller has read it";
        EXPECT_EQ(api::tagOf(dialog->btn_save), api::kTagConfirmed) << button;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog) << "closing frees the dialog";
    }
}

}  // namespace
