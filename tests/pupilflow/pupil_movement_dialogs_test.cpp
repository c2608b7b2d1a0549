// The movement history and the class movement dialogs of api, created by class name as a
// school's login in a rolled-back session: the date check of the confirmations, the class
// choice of a building without classes, the lock reason box of the pupil's card, the
// history's school names shown whole, and the refusal to cancel another school's document.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "db/query.h"
#include "dialog_tag.h"
#include "pupils/unit_ch_move.h"
#include "pupils/unit_change_pupil_info.h"
#include "pupils/unit_confirm_destroy_class.h"
#include "pupils/unit_confirm_enrol.h"
#include "pupils/unit_confirm_move.h"
#include "pupils/unit_history_move.h"
#include "rolled_back_session.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

using testsupport::click;
using testsupport::createRegistered;

class PupilMovementDialogsTest : public ::testing::Test, protected testsupport::RolledBackSession {};

// "Применить" with the empty mask: the dialog's own message, the tag 0, still open; a date
// closes it with the tag 666.
TEST_F(PupilMovementDialogsTest, ConfirmationsRefuseAnEmptyDateAndStayOpen) {
    struct Case {
        const char* className;
        const char* dateBox;
        QString message;
    };
    const QString enrolMessage = QStringLiteral("Не указана дата зачисления учащегося либо формат даты введен с ошибкой ");
    for (const Case& c : {Case{"Tfrm_confirm_enrol", "date_enrol", enrolMessage},
                          Case{"Tfrm_confirm_move", "date_enrol", enrolMessage},
                          Case{"Tfrm_destroy_class", "date_destroy_class",
                               QStringLiteral("Не указана дата расформирования класса либо формат даты введен с ошибкой ")}}) {
        SCOPED_TRACE(c.className);
        messages->clear();
        auto dialog = createRegistered<QDialog>(QString::fromLatin1(c.className));
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::disconnect(dialog.get(), &QDialog::finished, dialog.get(), nullptr);   // kept for the checks
        dialog->show();
        auto& date = testsupport::child<QLineEdit>(*dialog, QString::fromLatin1(c.dateBox));
        EXPECT_EQ(date.displayText(), QStringLiteral("  .  .    "));
        click(*dialog, QStringLiteral("btn_go"));
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(api::tagOf(&testsupport::child<QPushButton>(*dialog, QStringLiteral("btn_go"))), 0);
        date.setFocus();
        QTest::keyClick(&date, Qt::Key_Home);
        QTest::keyClicks(&date, QStringLiteral("04032031"));
        click(*dialog, QStringLiteral("btn_go"));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(api::tagOf(&testsupport::child<QPushButton>(*dialog, QStringLiteral("btn_go"))), api::kTagConfirmed);
    }
}

// A building without classes on the date: an empty list, and "Подтвердить" still confirms
// with the class 0 (the server then refuses the move).
TEST_F(PupilMovementDialogsTest, ClassChoiceOfABuildingWithoutClassesConfirmsClassZero) {
    signIn(QStringLiteral("school_001"));
    auto dialog = createRegistered<api::Tfrm_ch_move>(QStringLiteral("Tfrm_ch_move"));
    dialog->on_date = QDate(2020, 1, 10).startOfDay();
    dialog->corpus_id = 1;
    dialog->class_id = -1;
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->z_move_paralel->recordCount(), 0);
    click(*dialog, QStringLiteral("btn_go"));
    EXPECT_EQ(dialog->class_id, 0);
    EXPECT_EQ(api::tagOf(dialog->btn_go), api::kTagConfirmed);

    // on a day with classes the chosen row's class is stored
    auto other = createRegistered<api::Tfrm_ch_move>(QStringLiteral("Tfrm_ch_move"));
    other->on_date = QDate(2024, 3, 4).startOfDay();
    other->corpus_id = 1;
    other->show();
    QCoreApplication::processEvents();
    ASSERT_GT(other->z_move_paralel->recordCount(), 0);
    const int last = other->z_move_paralel->recordCount() - 1;
    testsupport::clickCell(*other->grid_paralel, other->grid_paralel->model()->index(last, other->grid_paralel->columnOf(QStringLiteral("class_name"))));
    click(*other, QStringLiteral("btn_go"));
    EXPECT_EQ(other->class_id, int(other->z_move_paralel->fieldAt(last, 0).asInteger()));
}

TEST_F(PupilMovementDialogsTest, TheLockReasonIsOpenOnlyWhileTheBoxDiffersFromTheStoredState) {
    for (bool stored : {false, true}) {
        auto dialog = createRegistered<api::Tfrm_pupil_change_info>(QStringLiteral("Tfrm_pupil_change_info"));
        dialog->blocked = stored;
        dialog->check_blocked->setChecked(stored);
        dialog->edit_reason_lock->setEnabled(false);
        dialog->show();
        QTest::mouseClick(dialog->check_blocked, Qt::LeftButton, {}, QPoint(5, dialog->check_blocked->height() / 2));
        EXPECT_TRUE(dialog->edit_reason_lock->isEnabled());
        QTest::mouseClick(dialog->check_blocked, Qt::LeftButton, {}, QPoint(5, dialog->check_blocked->height() / 2));
        EXPECT_FALSE(dialog->edit_reason_lock->isEnabled());
    }
}

// The school's name, longer than 32 characters, is shown whole: the cell holds all of it and
// the column is as wide as its text.
TEST_F(PupilMovementDialogsTest, TheHistoryShowsTheSchoolsNameWhole) {
    signIn(QStringLiteral("school_001"));
    const QString name = scalar(QStringLiteral("select name from public.ref_edu_org where org_id = 'school_001'"));
    ASSERT_GT(name.size(), 32);
    auto dialog = createRegistered<api::Tfrm_history_move>(QStringLiteral("Tfrm_history_move"));
    dialog->get_history_move(*dialog->z_history, 100000004);
    dialog->show();
    QCoreApplication::processEvents();  // the grid fits its columns once the set-up is over
    ASSERT_GT(dialog->z_history->recordCount(), 0);
    api::DbGrid& grid = *dialog->grid_history;
    const int column = grid.columnOf(QStringLiteral("x_edu_org"));
    const QString shown = grid.model()->index(0, column).data().toString();
    EXPECT_EQ(shown, name);
    EXPECT_GE(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(shown));
}

// school_002 looks at a pupil it shares with school_001: school_001's documents are listed
// but cannot be cancelled from school_002; the global history has nothing to cancel.
TEST_F(PupilMovementDialogsTest, AnotherSchoolsDocumentIsNotCancelled) {
    testsupport::superuserExec(QStringLiteral("insert into school_002.human_available values (100000004, 0) on conflict do nothing"));
    struct Cleanup {
        ~Cleanup() { testsupport::superuserExec(QStringLiteral("delete from school_002.human_available where account_id = 100000004")); }
    } cleanup;
    signIn(QStringLiteral("school_002"));
    auto dialog = createRegistered<api::Tfrm_history_move>(QStringLiteral("Tfrm_history_move"));
    dialog->get_history_move(*dialog->z_history, 100000004);
    dialog->show();
    const int row = dialog->z_history->recordCount() - 1;
    ASSERT_GE(row, 0) << "school_001's enrolment of the pupil";
    EXPECT_EQ(dialog->z_history->fieldAt(row, dialog->z_history->fieldIndex(QStringLiteral("edu_id"))).asString(),
              QStringLiteral("school_001"));
    testsupport::contextClick(*dialog->grid_history, dialog->grid_history->model()->index(row, 0));
    testsupport::choose(*dialog->popup_actions, QStringLiteral("del_doc"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Невозможно удалить документ созданный другим образовательным учреждением. "));
    EXPECT_TRUE(dialog->isVisible());
    auto school = testsupport::connectAs(QStringLiteral("school_001"));
    db::Query active(school.get());
    active.setSql(QStringLiteral("select count(*) from doc_move where account_id = 100000004 and status = 4"));
    active.open();
    EXPECT_EQ(active.field(0).asString(), QStringLiteral("1")) << "the document stays";

    dialog->get_global_history_move(*dialog->z_history, 100000004);
    EXPECT_EQ(dialog->z_history->recordCount(), row + 1);
    EXPECT_FALSE(dialog->del_doc->isEnabled());
}

}  // namespace
