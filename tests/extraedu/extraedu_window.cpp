/*
 * Shared fixture for the extra-education window tests. The constructor pins the program's today to
 * kDay and, as superuser, deletes every row the tests write. The destructor clears today and, only
 * after committed work, puts saved pupil percents back and runs the same clean-up. Helpers sign
 * in, open the window, find children by object name, locate grid rows, and drive tabs, context
 * menus, dates and navigator buttons, each followed by settle() so queued events finish. pupils()
 * records percents only when committed_ is set, so it must run after signInSchool or open.
 */
#include "extraedu_window.h"

#include <QContextMenuEvent>
#include <QDateEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "db/query.h"
#include "test_cluster.h"
#include "today.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace extraedu_test {

namespace {

// What the tests write on their days: posted documents and payments are un-posted first, so
// the ledger holds each entry with its reversal and the balances are back; then entries,
// documents and payments go (only the replica role passes the refusals of deletes), and the
// tests' groups and teachers with their nodes and prices.
const char* kCleanUp =
    "update school_001.doc_ae_group_pay set status = 0 where year_id = 2030 and status = 4;"
    "update school_001.terminal_extract set status = 0 where entry_date >= '2030-01-01' and status = 4;"
    "set session_replication_role = replica;"
    "delete from dorv.ledger_entry where edu_org = 'school_001' and ("
    "  (doc_class = 71 and doc_no in (select doc_no from school_001.doc_ae_group_pay where year_id = 2030)) or"
    "  (doc_class = 72 and doc_no in (select seq_no from school_001.terminal_extract where entry_date >= '2030-01-01')));"
    "delete from school_001.doc_ae_group_pay_sp where doc_no in (select doc_no from school_001.doc_ae_group_pay where year_id = 2030);"
    "delete from school_001.doc_ae_group_pay where year_id = 2030;"
    "delete from school_001.terminal_extract where entry_date >= '2030-01-01';"
    "reset session_replication_role;"
    "delete from school_001.ref_pay_terminal where name = 'ТЕСТ ДО Касса';"
    "delete from school_001.ref_ae_group_price where group_id in "
    "  (select group_id from school_001.ref_ae_group where name like 'ТЕСТ ДО%');"
    "delete from school_001.sys_matrix_entry where node_id in (select node_id from school_001.sys_matrix "
    "  where group_id in (select group_id from school_001.ref_ae_group where name like 'ТЕСТ ДО%'));"
    "delete from school_001.sys_matrix where group_id in (select group_id from school_001.ref_ae_group where name like 'ТЕСТ ДО%');"
    "delete from school_001.ref_ae_group where name like 'ТЕСТ ДО%';"
    "delete from school_001.ref_ae_teacher where full_name like 'ТЕСТ ДО%';";

}  // namespace

// Today is fixed before anything loads, and the clean-up also runs up front, so rows left by an
// aborted earlier run are removed.
ExtraEduWindowTest::ExtraEduWindowTest() {
    api::setToday(kDay);
    testsupport::superuserExec(QString::fromUtf8(kCleanUp));
}

ExtraEduWindowTest::~ExtraEduWindowTest() {
    api::setToday(QDate());
    // Rolled-back work leaves nothing behind, so only committed sessions need the restore and
    // clean-up.
    if (!committed_) return;
    try {
        QString restore;
        // An empty saved percent means the pupil had no row and it is deleted. Otherwise the row
        // is upserted back. For example, (100000004, "10") becomes an insert with an on-conflict
        // update to 10.
        for (const auto& [account, percent] : percents_)
            restore += percent.isEmpty()
                           ? QStringLiteral("delete from school_001.ref_ae_human_percent where account_id = %1;").arg(account)
                           : QStringLiteral("insert into school_001.ref_ae_human_percent (account_id, percent) values (%1, %2) "
                                            "on conflict (account_id) do update set percent = excluded.percent;")
                                 .arg(account)
                                 .arg(percent);
        // The restore runs before the clean-up, in one call.
        testsupport::superuserExec(restore + QString::fromUtf8(kCleanUp));
    } catch (const std::exception& e) {
        // A destructor cannot let the exception escape without terminating, so a failed clean-up
        // is reported as a test failure instead.
        ADD_FAILURE() << "clean-up failed: " << e.what();
    }
}

void ExtraEduWindowTest::open(Work work) {
    signInSchool(work);
    openAfterFixture();
}

void ExtraEduWindowTest::signInSchool(Work work) {
    // committed_ is read later by pupils() and the destructor.
    committed_ = work == Work::Committed;
    signIn(QStringLiteral("school_001"), work);
}

// open() calls this right after signing in. A test can call signInSchool, write its data, then
// call this so the window loads that data.
void ExtraEduWindowTest::openAfterFixture() {
    openWindow(QStringLiteral("pkg_extraedu"), QStringLiteral("Tfrm_adv_services"));
    settle();  // the window opens through the event loop
    // Drops messages raised while opening, so tests see only their own.
    messages->clear();
}

api::DbGrid& ExtraEduWindowTest::grid(const char* name) { return child<api::DbGrid>(QString::fromLatin1(name)); }
db::Query& ExtraEduWindowTest::query(const char* name) { return child<db::Query>(QString::fromLatin1(name)); }

// Finds the tab by its caption and clicks it as a user would. An unknown caption is reported as a
// failure without throwing.
void ExtraEduWindowTest::showPage(const QString& caption) {
    auto& pages = child<QTabWidget>(QStringLiteral("page_structure"));
    for (int i = 0; i < pages.count(); ++i)
        if (pages.tabText(i) == caption) {
            testsupport::clickTab(*pages.tabBar(), i);
            settle();
            return;
        }
    ADD_FAILURE() << "no page " << caption.toStdString();
}

// Scans the grid's query in record order and returns the first row whose field text equals value,
// or -1.
int ExtraEduWindowTest::rowOf(const char* gridName, const char* field, const QString& value) {
    db::Query& q = *grid(gridName).query();
    const int column = q.fieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.fieldAt(row, column).asString() == value) return row;
    return -1;
}

QModelIndex ExtraEduWindowTest::cell(const char* gridName, int row, const char* field) {
    api::DbGrid& g = grid(gridName);
    return g.model()->index(row, g.columnOf(QString::fromLatin1(field)));
}

// A row of 0 or more right-clicks column 1 of that row. A negative row sends the context-menu
// event at (5,5) in the viewport, for use when no row is wanted. The named menu item is then
// chosen.
void ExtraEduWindowTest::chooseOn(const char* gridName, int row, const char* menuName, const char* item) {
    api::DbGrid& g = grid(gridName);
    if (row >= 0) {
        testsupport::contextClick(g, g.model()->index(row, 1));
    } else {
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(g.viewport(), &event);
    }
    choose(QString::fromLatin1(menuName), QString::fromLatin1(item));
    settle();
}

void ExtraEduWindowTest::setDate(const char* picker, const QDate& date) {
    testsupport::enterDate(child<QDateEdit>(QString::fromLatin1(picker)), date);
    settle();
}

void ExtraEduWindowTest::post(const char* navigator) {
    testsupport::click(child<QWidget>(QString::fromLatin1(navigator)), QStringLiteral("nav_post"));
    settle();
}

// Runs the text on a separate connection as dorv and returns the first field of the first row, or
// an empty string when there are no rows. The connection lives until return.
QString ExtraEduWindowTest::asStaff(const QString& text) {
    auto staff = testsupport::connectAs(QStringLiteral("dorv"));
    db::Query q(staff.get());
    q.setSql(text);
    q.open();
    return q.recordCount() ? q.field(0).asString() : QString();
}

void ExtraEduWindowTest::cancelEdit(const char* navigator) {
    testsupport::click(child<QWidget>(QString::fromLatin1(navigator)), QStringLiteral("nav_cancel"));
    settle();
}

// Takes the first count available, unlocked pupils with attr 0 in account order. In committed work
// each current percent is saved, so the destructor can restore it.
QList<qint64> ExtraEduWindowTest::pupils(int count) {
    QList<qint64> accounts;
    for (const QString& a : column(QStringLiteral("select h.account_id from public.human h join human_available a "
                                                  "on a.account_id = h.account_id where a.attr = 0 and h.is_locked = 0 "
                                                  "order by h.account_id limit %1")
                                       .arg(count)))
        accounts << a.toLongLong();
    if (committed_)
        for (qint64 account : accounts)
            percents_ << qMakePair(account, scalar(QStringLiteral("select percent from ref_ae_human_percent where "
                                                                  "account_id = %1")
                                                       .arg(account)));
    return accounts;
}

}  // namespace extraedu_test
