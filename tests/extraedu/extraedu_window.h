#pragma once
// The extra-education window of school_001 as its operator uses it, on days of its own
// (2030), far from the demo's year: the groups, documents and payments of those days are the
// tests' own and go again with the clean-up. Money tests commit their work as the program
// does (the books are read from another login) and restore the percentages they changed.

#include <QCoreApplication>
#include <QDate>
#include <QModelIndex>

#include "module_window_test.h"
#include "user_actions.h"

class QMenu;
namespace api { class DbGrid; }
namespace db { class Query; }

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace extraedu_test {

inline const QDate kDay(2030, 3, 11);

class ExtraEduWindowTest : public testsupport::ModuleWindowTest {
protected:
    ExtraEduWindowTest();
    ~ExtraEduWindowTest() override;

    // Signs school_001 in (committed or rolled back), then opens the window on kDay.
    void open(Work work = Work::RolledBack);
    // The same in two steps, to prepare rows on the session first.
    void signInSchool(Work work);
    void openAfterFixture();

    api::DbGrid& grid(const char* name);
    db::Query& query(const char* name);
    void showPage(const QString& caption);
    // The row of the grid's query whose field has the value; -1 when none.
    int rowOf(const char* gridName, const char* field, const QString& value);
    QModelIndex cell(const char* gridName, int row, const char* field);
    // The grid's menu opened on the row (on the empty grid when row < 0) and the item chosen.
    void chooseOn(const char* gridName, int row, const char* menuName, const char* item);
    // The date typed into the picker and Enter pressed, as the user does.
    void setDate(const char* picker, const QDate& date);
    void post(const char* navigator);
    void cancelEdit(const char* navigator);
    // Runs what the window queued (lists read again after an edit).
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    // Accounts of pupils of the school's card file, tracked and unlocked.
    QList<qint64> pupils(int count);
    // Server-side SQL on the test's session.
    QString sql(const QString& text) { return scalar(text); }
    // The same as the staff, who read the ledger (committed work only).
    static QString asStaff(const QString& text);

private:
    bool committed_ = false;
    QList<QPair<qint64, QString>> percents_;  // restored afterwards
};

}  // namespace extraedu_test
