#pragma once
// A page of rates kept per row of a list: the pupils' payment percentages ("Ученический
// состав") and the groups' hourly prices ("Справочник цен"). The list is read when the page
// becomes current and when the user has chosen another date (not at every key); one column
// takes typing, and posting an edited row (the navigator's post, or leaving the row) stores
// it with the page's server call, then the list is read again and the same row made
// current. The filter row chooses its column by a click on a title.

#include <QDate>
#include <QStringList>
#include <functional>

#include "ae_page.h"

class QDateEdit;

namespace api { class DbGrid; class DbNavigator; }
namespace db { class Query; }

namespace extraedu {

class FilterRow;

struct RateColumn {
    const char* title;  // nullptr: hidden
    int width;
};

struct RateList {
    QString pageName, dateName, queryName, gridName, navigatorName;
    QString boxName, setName, clearName;
    QString statement;         // the list; its on_date parameter, when it has one, is the date
    int keyColumn;             // the row's key, to find the row again
    int editColumn;            // the one column that takes typing
    int filterColumn;          // the filter column until a title is clicked
    QList<RateColumn> columns;
    // Reads the row's typed value and stores it for the key on the date; a text it does not
    // read is refused with a message before anything is sent.
    std::function<void(qint64 key, const QString& typed, const QDate& onDate)> store;
};

class RateListPage : public AePage {
public:
    RateListPage(RateList list, QWidget* parent = nullptr);
    void prepare() override;  // the server's date
    void activate() override;

    QDateEdit* date() const { return date_; }

private:
    void read();
    void beforePost(db::Query& row);
    void readAgainAt(qint64 key);

    RateList list_;
    QDateEdit* date_ = nullptr;
    db::Query* rows_ = nullptr;
    api::DbGrid* grid_ = nullptr;
    api::DbNavigator* navigator_ = nullptr;
    FilterRow* filter_ = nullptr;
};

RateList percentagesList();
RateList pricesList();

}  // namespace extraedu
