// Parents' feedback on the staff workstation's page "Отзывы", as the staff and the
// technologist use it: marks read and unread (the server keeps the first reader and time),
// the feedback view with its attachment written byte for byte and opened, an attachment
// gone from the server refused with a message and no file, and the printed feedback (from
// the page and from the view) read back bookmark by bookmark. The fixture's feedback is of
// 2031, far from the demo's; it is committed by the cluster's owner and removed at the end.
// The SMS page: the log of a period and the SMS report of the period.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "accounts/unit_fedback_view.h"
#include "db/query.h"
#include "desktop.h"
#include "module_window_test.h"
#include "ooxml/package.h"
#include "recording_desktop.h"
#include "saved_files.h"
#include "scripted_messages.h"
#include "session.h"
#include "test_cluster.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace {

// 300 bytes of every value, the zero byte included
QByteArray attachmentBytes() {
    // i runs 0..299 and i % 256 maps 0..255 onto every byte value and 256..299 back onto 0..43, so
    // each value from 0 to 255 appears at least once, the zero byte included; comparing the
    // written file with these bytes then catches a write that stops at a zero or alters any byte.
    QByteArray bytes;
    for (int i = 0; i < 300; ++i) bytes.append(char(i % 256));
    return bytes;
}

// The constructor commits two unread feedback rows of May 2031 as the superuser, one with a
// pupil's account and no attachment (900001) and one without an account but with a 300-byte
// attachment (900002); the destructor ends the session and removes both rows and any written file.
// Each test then opens the page through open() and picks a row with chooseRow() before working it.
class FeedbackPageTest : public testsupport::ModuleWindowTest {
protected:
    FeedbackPageTest() {
        // Swapped in before any window opens, so every file or folder the program hands to the
        // desktop lands in desktop->opened; the service it replaces is kept to be put back in the
        // destructor.
        previousDesktop_ = api::setDesktopService(desktop);
        // The attachment goes in as a bytea hex literal: '\x' followed by toHex of the 300 bytes,
        // that is 600 hex digits, stored under the name check_900002.bin.
        testsupport::superuserExec(QStringLiteral(
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status, account_id) values "
            "(900001, '2031-05-10 10:00', 'Орлова Нина Павловна', '+79000000001', 'a@example.org', 'school_001', '2А', "
            "'Без вложения', 0, 100001005), "
            "(900002, '2031-05-11 11:00', 'Попов Илья Ильич', '+79000000002', 'b@example.org', 'school_001', '4Б', "
            "'С вложением', 0, null); "
            "insert into lk.feedback_attach (id, feedback_id, attach, filename) values (900101, 900002, '\\x") +
            QString::fromLatin1(attachmentBytes().toHex()) + QStringLiteral("', 'check_900002.bin')"));
        // Removes a file of that name already in doc/, so the checks that a file was or was not
        // written see only this test's work.
        QDir(api::programDir()).remove(QStringLiteral("doc/check_900002.bin"));
    }
    ~FeedbackPageTest() override {
        // The session must be gone before the superuser's delete below, or that delete would wait
        // on the rows the session still holds.
        endSession();  // its read marks lock the rows removed here
        api::setDesktopService(previousDesktop_);
        testsupport::superuserExec(QStringLiteral("delete from lk.feedback where id in (900001, 900002)"));
        QDir(api::programDir()).remove(QStringLiteral("doc/check_900002.bin"));
    }

    // Work::RolledBack by default; a test passes Work::Committed when another connection, as in
    // committedMark(), has to see the marks.
    void open(const QString& login, Work work = Work::RolledBack) {
        openWindow(login, QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"), work);
        // The short wait and processEvents let the events the opening window queued run before its
        // children are looked up.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        auto& pages = child<QTabWidget>(QStringLiteral("page_analyst"));
        pages.setCurrentWidget(&child<QWidget>(QStringLiteral("tab_feedback")));
        // May 2031 takes in both fixture rows (10 and 11 May), which the first test counts as
        // exactly two records.
        child<QDateEdit>(QStringLiteral("feedback_beg_date")).setDate(QDate(2031, 5, 1));
        child<QDateEdit>(QStringLiteral("feedback_end_date")).setDate(QDate(2031, 5, 31));
        click(QStringLiteral("btn_feedback_search"));
    }
    db::Query& list() { return child<db::Query>(QStringLiteral("z_feedback")); }
    api::DbGrid& grid() { return child<api::DbGrid>(QStringLiteral("grid_feedback")); }
    // Clicks the row of that feedback.
    void chooseRow(int id) {
        // Each click on a cell of column 1 moves the query's cursor to that row, so the row is
        // found by reading x_feedback_id after the click; on success the grid and the query are
        // left on it.
        for (int r = 0; r < grid().model()->rowCount(); ++r) {
            testsupport::clickCell(grid(), grid().model()->index(r, 1));
            if (list().field(QStringLiteral("x_feedback_id")).asInteger() == id) return;
        }
        FAIL() << "no row of feedback " << id;
    }
    // coalesce keeps the three parts when nobody has read the message: an unread row gives "0||",
    // a read one "4|dorv|<time>".
    static QString markSql(int id) {
        return QStringLiteral("select status || '|' || coalesce(read_by, '') || '|' || coalesce(read_at::text, '') "
                              "from lk.feedback where id = %1").arg(id);
    }
    // The mark as the session sees it.
    QString mark(int id) { return column(markSql(id)).value(0); }
    // The mark as the staff read it on a connection of their own (the technologist reads no
    // reader's name); the work of the session must be committed.
    static QString committedMark(int id) {
        // A fresh connection of its own sees only committed rows, which is why the first test
        // opens its window with Work::Committed.
        auto staff = testsupport::connectAs(QStringLiteral("dorv"));
        db::Query q(staff.get());
        q.addSql(markSql(id));
        q.open();
        return q.field(0).asString();
    }

    // The nine bookmarks of the printed feedback as the server holds the message.
    QMap<QString, QString> serverForm(int id) {
        // The names follow the order of the values in the concat_ws below, so the i-th name is
        // paired with the i-th value.
        const QStringList names{QStringLiteral("sent_date"), QStringLiteral("parent_fio"), QStringLiteral("phone"),
                                QStringLiteral("email"),     QStringLiteral("pupil_fio"),  QStringLiteral("account_id"),
                                QStringLiteral("edu_org"),   QStringLiteral("class"),      QStringLiteral("text")};
        // The inner join with public.human needs an account on the row; of the fixture rows only
        // 900001 has one (100001005), so the printing tests read their forms for 900001.
        const QStringList values =
            scalar(QStringLiteral("select concat_ws('|', to_char(f.sent_date, 'DD.MM.YYYY HH24:MI:SS'), f.parent_fio, "
                                  "f.phone, f.email, concat_ws(' ', h.last_name, h.first_name, h.middle_name), "
                                  "f.account_id, f.edu_org, f.class, trim(f.text)) "
                                  "from lk.feedback f join public.human h on h.account_id = f.account_id where f.id = %1")
                       .arg(id))
                .split(u'|');
        QMap<QString, QString> form;
        // values.value(i) yields an empty string where the statement returned fewer parts than
        // there are names.
        for (int i = 0; i < names.size(); ++i) form[names[i]] = values.value(i);
        return form;
    }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

// Run once as the staff and once as the technologist; for each login the message is made unread
// again first.
TEST_F(FeedbackPageTest, TheFirstReadMarkKeepsItsReaderAndTimeThroughLaterMarks) {
    for (const QString& login : {QStringLiteral("dorv"), QStringLiteral("dorv_technolog")}) {
        // an unread message again (the server never forgets a first reader)
        testsupport::superuserExec(QStringLiteral(
            "delete from lk.feedback where id = 900001; "
            "insert into lk.feedback (id, sent_date, parent_fio, phone, email, edu_org, class, text, status, account_id) values "
            "(900001, '2031-05-10 10:00', 'Орлова Нина Павловна', '+79000000001', 'a@example.org', 'school_001', '2А', "
            "'Без вложения', 0, 100001005)"));
        // Committed, so committedMark() reads the marks on its own connection.
        open(login, Work::Committed);
        ASSERT_EQ(list().recordCount(), 2);
        chooseRow(900001);
        click(QStringLiteral("btn_set_feedback_status_done"));
        // The first mark must be status 4 with the login as reader, followed by the time of this
        // click.
        const QString first = committedMark(900001);
        EXPECT_TRUE(first.startsWith(QStringLiteral("4|") + login + u'|')) << first.toStdString();
        EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001) << "back on the same row";

        click(QStringLiteral("btn_set_feedback_status_new"));
        // Marking it unread changes only the status: "4|dorv|T" becomes "0|dorv|T" with the reader
        // and the time T kept.
        EXPECT_EQ(committedMark(900001), QStringLiteral("0") + first.mid(1));
        click(QStringLiteral("btn_set_feedback_status_done"));
        // Marking it read again gives back the very first mark, time included, not the time of
        // this second click.
        EXPECT_EQ(committedMark(900001), first);
        EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    }
}

TEST_F(FeedbackPageTest, TheViewWritesTheAttachmentByteForByteOpensItAndMarksTheMessageRead) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    QString caption, text;
    bool attachmentShown = false;
    // The handler is registered before the double click that opens the modal view, and runs while
    // the view is shown.
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        caption = view.windowTitle();
        text = view.memo_feedback_view->toPlainText();
        attachmentShown = view.btn_load_doc->isVisible();
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        testsupport::click(view, QStringLiteral("btn_status_done"));
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    // The account number part is empty because 900002 has no account, hence the two spaces after
    // "Номер счета".
    EXPECT_EQ(caption, QStringLiteral("Представитель Попов Илья Ильич Номер счета  Номер телефона +79000000002"));
    EXPECT_EQ(text, QStringLiteral("С вложением"));
    EXPECT_TRUE(attachmentShown);
    // The attachment is written under the program's doc/ folder with the file name stored on the
    // server.
    const QString path = QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), attachmentBytes());
    // Exactly one open was asked of the desktop, and it was the written file.
    EXPECT_EQ(desktop->opened, QStringList{path});
    // Read through the session, since this test's work stays uncommitted.
    EXPECT_TRUE(mark(900002).startsWith(QStringLiteral("4|dorv|")));
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900002);
}

TEST_F(FeedbackPageTest, AFeedbackWithoutAttachmentShowsNoAttachmentButtonAndTheCloseBoxChangesNothing) {
    open(QStringLiteral("dorv"));
    chooseRow(900001);
    bool attachmentShown = true;
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        attachmentShown = view.btn_load_doc->isVisible();
        // reject() stands for the window's close box.
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    EXPECT_FALSE(attachmentShown);
    // The view's close leaves the message unread, with no reader and no time.
    EXPECT_EQ(mark(900001), QStringLiteral("0||"));
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001);
}

TEST_F(FeedbackPageTest, AnAttachmentTooLargeIsRefusedBeforeAnythingIsWritten) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    // The limit is static, so the test keeps it and puts it back after the view has closed; 299 is
    // one byte below the 300-byte attachment.
    const qint64 limit = api::Tfrm_fedback_view::attachmentLimit();
    api::Tfrm_fedback_view::setAttachmentLimit(299);
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    api::Tfrm_fedback_view::setAttachmentLimit(limit);
    ASSERT_EQ(messages->shown().size(), 1);
    // The message names the file, its 300 bytes and the limit of 299.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вложение check_900002.bin слишком велико (300 байт, допустимо не более 299)."));
    EXPECT_FALSE(QFile::exists(QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"))));
    EXPECT_TRUE(desktop->opened.isEmpty());
}

TEST_F(FeedbackPageTest, AnAttachmentGoneFromTheServerIsRefusedAndNoFileIsWritten) {
    open(QStringLiteral("dorv"));
    chooseRow(900002);
    // The attachment is deleted after the row was chosen but before the view is opened, so the
    // view still offers it and its download fails.
    testsupport::superuserExec(QStringLiteral("delete from lk.feedback_attach where id = 900101"));
    testsupport::answerModal<api::Tfrm_fedback_view>([&](api::Tfrm_fedback_view& view) {
        testsupport::click(view, QStringLiteral("btn_load_doc"));
        view.reject();
    });
    testsupport::doubleClickCell(grid(), grid().currentIndex());
    ASSERT_EQ(messages->shown().size(), 1);
    // The message names the attachment by its id, 900101.
    EXPECT_EQ(messages->lastText(), QStringLiteral("Вложение 900101 не найдено на сервере."));
    EXPECT_FALSE(QFile::exists(QDir(api::programDir()).filePath(QStringLiteral("doc/check_900002.bin"))));
    EXPECT_TRUE(desktop->opened.isEmpty());
    // Nothing was marked read, since the view was rejected after the refused download.
    EXPECT_EQ(mark(900002), QStringLiteral("0||"));
}

// "Печать отзыва" on the page, and "Печать" in the view: the message is read (by the one who
// printed it) and the form saved into doc/ holds every value of the row; the list stays on it.
class FeedbackPrintTest : public FeedbackPageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FeedbackPrintTest, MarksTheMessageReadAndFillsEveryBookmark) {
    // true prints from the view opened by a double click, false from the page's button.
    const bool fromView = GetParam();
    open(QStringLiteral("dorv"));
    chooseRow(900001);
    if (fromView) {
        testsupport::answerModal<api::Tfrm_fedback_view>(
            [](api::Tfrm_fedback_view& view) { testsupport::click(view, QStringLiteral("btn_print_feedback")); });
        testsupport::doubleClickCell(grid(), grid().currentIndex());
    } else {
        click(QStringLiteral("btn_feedback_print"));
    }
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_TRUE(mark(900001).startsWith(QStringLiteral("4|dorv|"))) << mark(900001).toStdString();
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001);
    ASSERT_EQ(desktop->opened.size(), 1);
    const QString printed = desktop->opened.first();
    // The form is saved in the program's doc/ folder.
    EXPECT_EQ(QFileInfo(printed).absolutePath(), QDir(api::programDir()).filePath(QStringLiteral("doc")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral(".docx"))) << printed.toStdString();
    const QMap<QString, QString> expected = serverForm(900001);
    // These two checks are on the server's form itself: the date format the print is compared
    // against, and that the join found the pupil's name.
    EXPECT_EQ(expected.value(QStringLiteral("sent_date")), QStringLiteral("10.05.2031 10:00:00"));
    EXPECT_FALSE(expected.value(QStringLiteral("pupil_fio")).trimmed().isEmpty());
    // Every one of the nine bookmarks of the saved form holds the server's value for it.
    EXPECT_EQ(testsupport::bookmarkTexts(printed), expected);
    QFile::remove(printed);
}

// The same print on a desktop without a word processor: the form is saved all the same, the
// box names it and its button "Открыть папку" hands doc/ to the desktop; the message stays
// unread, since nobody was shown it.
TEST_P(FeedbackPrintTest, WithoutAWordProcessorTheFormIsSavedNamedAndTheMessageStaysUnread) {
    const bool fromView = GetParam();
    // The recording desktop reports no application for Word documents, so the program cannot open
    // the printed form.
    desktop->typesWithoutApplication = {api::kWordDocumentMimeType};
    open(QStringLiteral("dorv"));
    chooseRow(900001);
    // The answer is queued before the box appears; true presses "Открыть папку".
    messages->answer(true);  // "Открыть папку"
    if (fromView) {
        testsupport::answerModal<api::Tfrm_fedback_view>(
            [](api::Tfrm_fedback_view& view) { testsupport::click(view, QStringLiteral("btn_print_feedback")); });
        testsupport::doubleClickCell(grid(), grid().currentIndex());
    } else {
        click(QStringLiteral("btn_feedback_print"));
    }
    ASSERT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
    const QString text = messages->lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("На компьютере не установлена программа для работы с документами Word")))
        << text.toStdString();
    const QString doc = QDir(api::programDir()).filePath(QStringLiteral("doc"));
    // \S+ takes the path up to the first whitespace, so the check holds only for a saved path
    // without spaces.
    const QRegularExpression saved(QStringLiteral("Файл сохранен: (\\S+\\.docx)"));
    const QString printed = saved.match(text).captured(1);
    ASSERT_FALSE(printed.isEmpty()) << text.toStdString();
    EXPECT_EQ(QFileInfo(printed).absolutePath(), doc);
    EXPECT_EQ(testsupport::bookmarkTexts(printed), serverForm(900001)) << "the saved form is the whole form";
    // The only thing handed to the desktop is the doc/ folder.
    EXPECT_EQ(desktop->opened, QStringList{doc}) << "the folder, not the form";
    EXPECT_EQ(mark(900001), QStringLiteral("0||"));
    EXPECT_EQ(list().field(QStringLiteral("x_feedback_id")).asInteger(), 900001);
    QFile::remove(printed);
}

// ::testing::Bool() runs each print test twice; the names show which button printed.
INSTANTIATE_TEST_SUITE_P(PageAndView, FeedbackPrintTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FromTheView" : "FromThePage"; });

// A form without the bookmark "email" (in another program folder): the print names it and
// fills the rest.
TEST_F(FeedbackPageTest, APrintedFormWithoutABookmarkNamesItAndFillsTheRest) {
    // The temporary folder becomes a second program folder holding only the changed template under
    // XLT/.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("XLT")));
    ooxml::Package form = ooxml::Package::openFile(
        QDir(api::programDir()).filePath(QStringLiteral("XLT/feedback.docx")).toStdString(), "not a package");
    QString xml = QString::fromStdString(form.read("word/document.xml"));
    // Only the bookmarkStart element named email is removed; the rest of document.xml is left as
    // it was.
    const QRegularExpression email(QStringLiteral("<w:bookmarkStart w:id=\"\\d+\" w:name=\"email\"/>"));
    ASSERT_TRUE(xml.contains(email));
    xml.remove(email);
    form.write("word/document.xml", xml.toStdString());
    form.save(QDir(folder.path()).filePath(QStringLiteral("XLT/feedback.docx")).toStdString());

    open(QStringLiteral("dorv"));
    chooseRow(900001);
    const QString programDir = api::programDir();
    // The program folder is switched only around the click, so the template is read from the
    // temporary folder and every later path uses the real one again.
    api::setProgramDir(folder.path());
    click(QStringLiteral("btn_feedback_print"));
    api::setProgramDir(programDir);
    // The missing bookmark is reported once, and the print goes on to open the form.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Bookmark email not found.")});
    ASSERT_EQ(desktop->opened.size(), 1);
    QMap<QString, QString> expected = serverForm(900001);
    // Every bookmark but email carries the server's value.
    expected.remove(QStringLiteral("email"));
    EXPECT_EQ(testsupport::bookmarkTexts(desktop->opened.first()), expected);
    EXPECT_TRUE(mark(900001).startsWith(QStringLiteral("4|dorv|")));
}

// The SMS log of June 2031: two messages of purpose 1, one of purpose 2.
class SmsPageTest : public testsupport::ModuleWindowTest {
protected:
    // Three rows fall in June 2031, the last at 23:30 on its last day; the fourth, at 00:00 on 1
    // July, falls just outside the month.
    SmsPageTest() {
        testsupport::superuserExec(QStringLiteral(
            "insert into sms.sms_log (sent_date, phone, message, sms_type) values "
            "('2031-06-02 08:00', '+79110000001', 'Низкий баланс', 1), ('2031-06-03 08:00', '+79220000002', 'Низкий баланс', 1), "
            "('2031-06-30 23:30', '+79110000003', 'Зачислено', 2), ('2031-07-01 00:00', '+79110000004', 'Зачислено', 2)"));
    }
    ~SmsPageTest() override {
        // The delete covers June and July 2031, which takes in the rows the report test adds.
        testsupport::superuserExec(QStringLiteral("delete from sms.sms_log where sent_date >= '2031-06-01' and sent_date < '2031-08-01'"));
    }
    db::Query& log() { return child<db::Query>(QStringLiteral("z_sms")); }
    // The page "Журнал SMS" of the staff, its pickers on June 2031.
    void openJune() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // The pickers are set but no search is run, so each test chooses when to read the log.
        child<QTabWidget>(QStringLiteral("page_analyst")).setCurrentWidget(&child<QWidget>(QStringLiteral("tab_sms")));
        child<QDateEdit>(QStringLiteral("sms_beg_date")).setDate(QDate(2031, 6, 1));
        child<QDateEdit>(QStringLiteral("sms_end_date")).setDate(QDate(2031, 6, 30));
    }
    QStringList phones() {
        QStringList shown;
        // Walks the query from first to eof, collecting the phones in the order of the log.
        for (log().first(); !log().eof(); log().next()) shown << log().field(QStringLiteral("x_phone")).asString();
        return shown;
    }
};

TEST_F(SmsPageTest, TheLogOfAPeriodByPurposeAndPhone) {
    openJune();
    click(QStringLiteral("btn_sms_search"));
    // With no purpose picked the key is 0 and the log holds every purpose.
    EXPECT_EQ(child<api::DbLookupCombo>(QStringLiteral("db_sms_type")).keyValue().toInt(), 0);
    // 30 June 23:30 is listed while 1 July 00:00 is not, so the end date takes in its whole day.
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002", "+79110000003"})) << "every purpose, the last day whole";

    child<api::DbLookupCombo>(QStringLiteral("db_sms_type")).setKeyValue(1);
    click(QStringLiteral("btn_sms_search"));
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002"}));

    // "+7911" matches +79110000001 but not +79220000002 among the purpose-1 rows.
    child<QLineEdit>(QStringLiteral("ed_search_sms")).setText(QStringLiteral("+7911"));
    click(QStringLiteral("btn_sms_filter_set"));
    EXPECT_EQ(phones(), QStringList{"+79110000001"});
    // Clearing the filter brings back the purpose-1 rows only; the purpose picked stays in force.
    click(QStringLiteral("btn_sms_filter_clear"));
    EXPECT_EQ(phones(), (QStringList{"+79110000001", "+79220000002"}));

    // A start far before any message is moved by the search to the day of the earliest message in
    // the log.
    child<QDateEdit>(QStringLiteral("sms_beg_date")).setDate(QDate(2000, 1, 1));
    click(QStringLiteral("btn_sms_search"));
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("sms_beg_date")).date(),
              QDate::fromString(scalar(QStringLiteral("select to_char(min(sent_date), 'YYYY-MM-DD') from sms.sms_log")), Qt::ISODate));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// "Отчет по SMS за период": the stored report 1337 over the pickers' days, without its
// dialog; the block holds the rows its statement gives for the period (one per day and
// purpose, messages and phones counted), the period in its cells. A period without messages
// is refused with the stored reports' message and leaves nothing in doc/.
TEST_F(SmsPageTest, TheReportOfAPeriodHoldsTheStatementsRowsAndAnEmptyPeriodIsRefused) {
    // A second purpose-1 message from the same phone on 3 June and a purpose-3 message make the
    // counts differ: 3 June purpose 1 has two messages from one phone.
    testsupport::superuserExec(QStringLiteral(
        "insert into sms.sms_log (sent_date, phone, message, sms_type) values "
        "('2031-06-03 12:00', '+79220000002', 'Низкий баланс', 1), ('2031-06-03 13:00', '+79330000005', 'Меню', 3)"));
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    openJune();
    click(QStringLiteral("btn_sms_report"));
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 1);
    const QString book = desktop->opened.first();

    // The stored statement is run with its two parameters replaced by the June dates as quoted
    // text, then wrapped as a subquery so its columns can be joined into one line per row.
    QString statement = scalar(QStringLiteral("select sql_text from sys_report where report_id = 1337"));
    statement.replace(QStringLiteral(":beg_date"), QStringLiteral("'01.06.2031'"))
        .replace(QStringLiteral(":end_date"), QStringLiteral("'30.06.2031'"));
    const QStringList serverRows = column(QStringLiteral(
        "select concat_ws('|', to_char(sent_day, 'DD.MM.YYYY'), sms_type, messages, phones) from (") + statement +
        QStringLiteral(") r"));
    // Rows are per day and purpose: 1 July is outside, and 3 June shows two rows, one per purpose.
    EXPECT_EQ(serverRows, (QStringList{QStringLiteral("02.06.2031|Низкий баланс|1|1"),
                                       QStringLiteral("03.06.2031|Низкий баланс|2|1"),
                                       QStringLiteral("03.06.2031|Информирование о питании|1|1"),
                                       QStringLiteral("30.06.2031|Поступление средств|1|1")}));
    // The block whose header cell is "Дата" holds exactly the statement's rows.
    EXPECT_EQ(testsupport::blockRows(book, QStringLiteral("Дата")), serverRows);
    const QStringList cells = testsupport::sheetRows(book, "Parametrs");
    EXPECT_TRUE(cells.contains(QStringLiteral("Начало периода|01.06.2031"))) << cells.join(u'\n').toStdString();
    EXPECT_TRUE(cells.contains(QStringLiteral("Конец периода|30.06.2031"))) << cells.join(u'\n').toStdString();
    QFile::remove(book);

    // The files of doc/ are listed before the empty period so that any file it would leave shows
    // up.
    const QStringList before = QDir(api::programDir() + QStringLiteral("/doc")).entryList(QDir::Files);
    // 2 to 31 July holds no message, the 1 July row falling on the day before.
    child<QDateEdit>(QStringLiteral("sms_beg_date")).setDate(QDate(2031, 7, 2));
    child<QDateEdit>(QStringLiteral("sms_end_date")).setDate(QDate(2031, 7, 31));
    click(QStringLiteral("btn_sms_report"));
    // Restored before the checks, so a failing check leaves the real desktop in place.
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("По указанным параметрам нет данных для отчета")});
    // Still the one book of June: the refused report opened nothing.
    EXPECT_EQ(desktop->opened.size(), 1);
    EXPECT_EQ(QDir(api::programDir() + QStringLiteral("/doc")).entryList(QDir::Files), before);
}

}  // namespace
