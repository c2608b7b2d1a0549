#pragma once
// The search column of a list grid, as every list of the program behaves: a click on a
// column title makes that column the one the search box looks in; its title turns bold and
// every other title regular, the label beside the box shows the column's title and the
// focus moves to the box. A row passes when the text of its search column begins with the
// box's text, in any letter case; an empty box passes every row.

#include <QObject>
#include <QPointer>
#include <QString>

#include "api_export.h"

class QLabel;
class QLineEdit;

namespace db { class Query; }

namespace api {

class DbGrid;

class API_EXPORT SearchColumn : public QObject {
    Q_OBJECT
public:
    // Installs the title row with the bold search title on the grid and follows its clicks.
    SearchColumn(DbGrid* grid, QLabel* label, QLineEdit* box);

    // Makes the field the search column (bold title, label); a field the grid does not show
    // leaves no title bold and the label as it is, and the rows pass on the field's name.
    void setField(const QString& fieldName);
    QString field() const { return field_; }
    // Every title regular (the search column stays what it was).
    void clearTitles();

    // Whether the query's current record passes the box's text.
    bool accepts(const db::Query& query) const;
    // Makes accepts() the query's record filter (lists that filter on nothing else).
    void installAsFilter(db::Query* query);
    // Switches the query's record filter off and on, so the box's text applies.
    static void refilter(db::Query* query);

signals:
    // A title was clicked and its column became the search column.
    void chosen(const QString& fieldName);

private:
    void titleClicked(int column);
    void markTitle(int column);

    QPointer<DbGrid> grid_;
    QPointer<QLabel> label_;
    QPointer<QLineEdit> box_;
    QString field_;
};

}  // namespace api
