#pragma once
// The journal tab of the meal accounting: a building's pay lists of a month, opened on the
// documents tab by a double-click.

#include <QDate>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace api { class DbGrid; class DbLookupCombo; class DbNavigator; class MonthYearChoice; }
namespace db { class Query; }

namespace mealbook {

class JournalPage : public QWidget {
public:
    explicit JournalPage(QWidget* parent = nullptr);

    // What the window gives the page: opening a document (its building and date) on the
    // documents tab, and the journal's print menu at the cursor.
    std::function<void(int corpus, const QDate& date)> openDocument;
    std::function<void()> showPrintMenu;

    // The buildings, the months and the current month, read when the window opens.
    void loadLookups();
    // The tab became the active one.
    void get_pay_list_log();

    // The building, month and year the journal shows.
    int corpus() const;
    int month() const;
    int year() const;

private:
    void Button2Click();
    void grid_pay_list_logDblClick();
    void bnt_print_journalMouseUp();

    api::DbLookupCombo* db_journal_corpus = nullptr;
    db::Query* z_journal_corpus = nullptr;
    api::MonthYearChoice* period_ = nullptr;  // db_months, z_months, ed_year
    api::DbLookupCombo* db_months = nullptr;
    db::Query* z_months = nullptr;
    QLineEdit* ed_year = nullptr;
    QPushButton* Button2 = nullptr;  // "Обновить"
    QPushButton* bnt_print_journal = nullptr;
    db::Query* z_pay_list_log = nullptr;
    api::DbGrid* grid_pay_list_log = nullptr;
    api::DbNavigator* nav_pay_list_log = nullptr;
};

}  // namespace mealbook
