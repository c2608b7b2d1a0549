// Parents' feedback on the staff workstation's page "Отзывы", as the staff and the
// technologist use it: marks read and unread (the server keeps the first reader and time),
// the feedback view with its attachment written byte for byte and opened, and an attachment
// gone from the server refused with a message and no file. The fixture's feedback is of
// 2031, far from the demo's; it is committed by the cluster's owner and removed at the end.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "accounts/unit_fedback_view.h"
#include "db/query.h"
#include "desktop.h"
#include "module_window_test.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include <QLineEdit>

namespace {

// 300 bytes of every value, the zero byte included
QByteArray attachmentBytes() {
    QByteArray bytes;
    for (int i = 0; i < 300; ++i) bytes.append(char(i % 256));
    return bytes;
}

class FeedbackPageTest : public testsupport::ModuleWindowTest {
protected:
    FeedbackPageTest() {
        previousDesktop_ = api::setDesktopService(desktop);
        testsupport::superuserExec(QStringLiteral(
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status) values "
            "(900001, '2031-05-10 10:00', 'Орлова Нина Павловна', '+79000000001', 'a@example.org', 'school_001', '2А', "
            "'Без вложения', 0), "
            "(900002, '2031-05-11 11:00', 'Попов Илья Ильич', '+79000000002', 'b@example.org', 'school_001', '4Б', "
            "'С вложением', 0); "
            "insert into lk.feedback_attach (id, feedback_id, attach, filename) values (900101, 900002, '\\x") +
            QString::fromLatin1(attachmentBytes().toHex()) + QStringLiteral("', 'check_900002.bin')"));
        QDir(api::programDir()).remove(QStringLiteral("doc/check_900002.bin"));
    }
    ~FeedbackPageTest() override {
        api::setDesktopService(previousDesktop_);
        testsupport::superuserExec(QStringLiteral("delete from lk.feedback where id in (900001, 900002)"));
        QDir(api::programDir()).remove(QStringLiteral("doc/check_900002.bin"));
    }

    void open(const QString& login, Work work = Work::RolledBack) {
        openWindow(login, QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"), work);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        pages.setCurrentWidget(&child<QWidget>(QStringLiteral("tab_feedback")));
        child<QDateEdit>(QStringLiteral("feedback_beg_date")).setDate(QDate(2031, 5, 1));
        child<QDateEdit>(QStringLiteral("feedback_end_date")).setDate(QDate(2031, 5, 31));
        click(QStringLiteral("btn_feedback_search"));
    }
    db::Query& list() { return child<db::Query>(QStringLiteral("z_feedback")); }
    api::DbGrid& grid() { return child<api::DbGrid>(QStringLiteral("grid_feedback")); }
    // Clicks the row of that feedback.
    void chooseRow(int id) {
        for (int r = 0; r < grid().model()->rowCount(); ++r) {
            testsupport::clickCell(grid(), grid().model()->index(r, 1));
            if (list().field(QStringLiteral("x_feedback_id")).asInteger() == id) return;
        }
        FAIL() << "no row of feedback " << id;
    }
    static QString markSql(int id) {
        return QStringLiteral("select status || '|' || coalesce(read_by, '') || '|' || coalesce(read_at::text, '') "
                              "from lk.feedback where id = %1").arg(id);
    }
    // The mark as the session sees it.
    QString mark(int id) { return column(markSql(id)).value(0); }
    // The mark as the staff read it on a connection of their own (the technologist reads no
    // reader's name); the work of the session must be committed.
    static QString committedMark(int id) {
        auto staff = testsupport::connectAs(QStringLiteral("dorv"));
        db::Query q(staff.get());
        q.addSql(markSql(id));
        q.open();
        return q.field(0).asString();
    }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

TEST_F(FeedbackPageTest, TheFirstReadMarkKeepsItsReaderAndTimeThroughLaterMarks) {
    for (const QString& login : {QStringLiteral("dorv"), QStringLiteral("dorv_technolog")}) {
        // an unread message again (the server never forgets a first reader)
        testsupport::superuserExec(QStringLiteral(
            "delete from lk.feedback where id = 900001; "
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status) values "
            "(900001, '2031-05-10 10:00', 'Орлова Нина Павловна', '+79000000001', 'a@example.org', 'school_001', '2А', "
            "'Без вложения', 0)"));
        open(login, Work::Committed);
        ASSERT_EQ(list().recordCount(), 2);
        chooseRow(900001);
        click(QStringLiteral("btn_set_feedback_status_done"));
        const QString first = committedMark(900001);
        EXPECT_TRUE(first.startsWith(QStringLiteral("4|") + login + u'|')) << first.toStdString();
        EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001) << "back on the same row";

        click(QStringLiteral("btn_set_feedback_status_new"));
        EXPECT_EQ(committedMark(900001), QStringLiteral("0") + first.mid(1));
        click(QStringLiteral("btn_set_feedback_status_done"));
        EXPECT_EQ(committedMark(900001), first);
        EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    }
}

TEST_F(FeedbackPageTest, TheViewWritesTheAttachmentByteForByteOpensItAndMarksTheMessageRead) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    QString caption, text;
    bool attachmentShown = false;
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        caption = view.windowTitle();
        text = view.memo_feedback_view->toPlainText();
        attachmentShown = view.btn_load_doc->isVisible();
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        testsupport::click(view, QStringLiteral("btn_status_done"));
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    EXPECT_EQ(caption, QStringLiteral("Представитель Попов Илья Ильич Номер счета  Номер телефона +79000000002"));
    EXPECT_EQ(text, QStringLiteral("С вложением"));
    EXPECT_TRUE(attachmentShown);
    const QString path = QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), attachmentBytes());
    EXPECT_EQ(desktop->opened, QStringList{path});
    EXPECT_TRUE(mark(900002).startsWith(QStringLiteral("4|dorv|")));
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900002);
}

TEST_F(FeedbackPageTest, AFeedbackWithoutAttachmentShowsNoAttachmentButtonAndTheCloseBoxChangesNothing) {
    open(QStringLiteral("dorv"));
    chooseRow(900001);
    bool attachmentShown = true;
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        attachmentShown = view.btn_load_doc->isVisible();
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    EXPECT_FALSE(attachmentShown);
    EXPECT_EQ(mark(900001), QStringLiteral("0||"));
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001);
}

TEST_F(FeedbackPageTest, AnAttachmentTooLargeIsRefusedBeforeAnythingIsWritten) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    const qint64 limit = api::Tfrm_fedback_view::attachmentLimit();
    api::Tfrm_fedback_view::setAttachmentLimit(299);
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    api::Tfrm_fedback_view::setAttachmentLimit(limit);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вложение check_900002.bin слишком велико (300 байт, допустимо не более 299)."));
    EXPECT_FALSE(QFile::exists(QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"))));
    EXPECT_TRUE(desktop->opened.isEmpty());
}

TEST_F(FeedbackPageTest, AnAttachmentGoneFromTheServerIsRefusedAndNoFileIsWritten) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    testsupport::superuserExec(QStringLiteral("delete from lk.feedback_attach where id = 900101"));
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вложение 900101 не найдено на сервере."));
    EXPECT_FALSE(QFile::exists(QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"))));
    EXPECT_TRUE(desktop->opened.isEmpty());
    EXPECT_EQ(mark(900002), QStringLiteral("0||"));
}

// The SMS log of June 2031: two messages of purpose 1, one of purpose 2.
class SmsPageTest : public testsupport::ModuleWindowTest {
protected:
    SmsPageTest() {
        testsupport::superuserExec(QStringLiteral(
            "insert into sms.sms_log (sent_date, phone, message, sms_type) values "
            "('2031-06-02 08:00', '+79110000001', 'Низкий баланс', 1), ('2031-06-03 08:00', '+79220000002', 'Низкий баланс', 1), "
            "('2031-06-30 23:30', '+79110000003', 'Зачислено', 2), ('2031-07-01 00:00', '+79110000004', 'Зачислено', 2)"));
    }
    ~SmsPageTest() override {
        testsupport::superuserExec(QStringLiteral("delete from sms.sms_log where sent_date >= '2031-06-01' and sent_date < '2031-08-01'"));
    }
    db::Query& log() { return child<db::Query>(QStringLiteral("z_sms")); }
    QStringList phones() {
        QStringList shown;
        for (log().first(); !log().eof(); log().next()) shown << log().field(QStringLiteral("x_phone")).asString();
        return shown;
    }
};

TEST_F(SmsPageTest, TheLogOfAPeriodByPurposeAndPhone) {
    openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    child<QTabWidget>(QStringLiteral("page_analyst")).setCurrentWidget(&child<QWidget>(QStringLiteral("tab_sms")));
    child<QDateEdit>(QStringLiteral("sms_beg_date")).setDate(QDate(2031, 6, 1));
    child<QDateEdit>(QStringLiteral("sms_end_date")).setDate(QDate(2031, 6, 30));
    click(QStringLiteral("btn_sms_search"));
    EXPECT_EQ(child<api::DbLookupCombo>(QStringLiteral("db_sms_type")).keyValue().toInt(), 0);
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002", "+79110000003"})) << "every purpose, the last day whole";

    child<api::DbLookupCombo>(QStringLiteral("db_sms_type")).setKeyValue(1);
    click(QStringLiteral("btn_sms_search"));
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002"}));

    child<QLineEdit>(QStringLiteral("ed_search_sms")).setText(QStringLiteral("+7911"));
    click(QStringLiteral("btn_sms_filter_set"));
    EXPECT_EQ(phones(), QStringList{"+79110000001"});
    click(QStringLiteral("btn_sms_filter_clear"));
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002"}));

    child<QDateEdit>(QStringLiteral("sms_beg_date")).setDate(QDate(2000, 1, 1));
    click(QStringLiteral("btn_sms_search"));
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("sms_beg_date")).date(),
              QDate::fromString(scalar(QStringLiteral("select to_char(min(sent_date), 'YYYY-MM-DD') from sms.sms_log")), Qt::ISODate));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

}  // namespace
