#pragma once
// What every list sheet of the workstation shares: the list of a period held in two date
// pickers, a search column chosen by clicking a column title (bold title, its caption in the
// label, a case-insensitive prefix match), and three actions:
//   "Установить"       read the list for the period again and apply the search text;
//   "Очистить фильтр"  the period back to the default (a period holding the working day,
//                      setListPeriod), the search text emptied, the list read again with no
//                      filter, the default search column;
//   "Выбрать период"   a month, a quarter, a range or a day chosen in the period dialog
//                      becomes the period and the list is read again.
// The page gives the sheet how its list is read (reload) and which column is searched first.

#include <QObject>
#include <QString>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace api { class DbGrid; class SearchColumn; }
namespace db { class Query; }

namespace staffdesk {

class ListSheet : public QObject {
public:
    ListSheet(db::Query* query, api::DbGrid* grid, QLabel* label, QLineEdit* box, QDateEdit* begin,
              QDateEdit* end, const QString& defaultField);

    // Reads the list for the pickers' period and lays out its grid.
    std::function<void()> reload;
    // The period a cleared filter returns to (default: setListPeriod).
    std::function<void(QDateEdit*, QDateEdit*)> defaultPeriod;

    // The default search column: every other title regular, its title bold; the label shows
    // the text it had when the sheet was made (the sheet's own caption of that column).
    void resetSearch();
    void setFilter();      // "Установить"
    void clearFilter();    // "Очистить фильтр" / "Снять фильтр"
    void choosePeriod();   // "Выбрать период"

    api::SearchColumn* search() const { return search_; }
    QDateEdit* begin() const { return begin_; }
    QDateEdit* end() const { return end_; }

private:
    db::Query* query_;
    QLabel* label_;
    QLineEdit* box_;
    QDateEdit* begin_;
    QDateEdit* end_;
    QString defaultField_;
    QString defaultLabel_;
    api::SearchColumn* search_;
};

// The period the document lists (references, transfers, cash returns, refund requests,
// feedback) open on and "Очистить фильтр" returns to: the organisation's stored interval
// (the properties beg_date_interval, end_date_interval) when it holds the working day, else
// the working day's calendar year, so that a document of today is always listed.
void setListPeriod(QDateEdit* begin, QDateEdit* end);

// "Выбрать период": a month, a quarter or a day chosen in the period dialog becomes the
// pickers' period; false when the dialog was closed without a choice (the pickers unchanged).
bool choosePeriodInDialog(QDateEdit* begin, QDateEdit* end);

}  // namespace staffdesk
