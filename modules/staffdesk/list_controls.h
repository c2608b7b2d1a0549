#pragma once
// What the pupil and account lists of the workstation share, made for a list's name:
//   z_<name>, grid_<name>          the list and its read-only grid
//   lbl_<name>_field, ed_<name>,   the search row: the search column's title, the box,
//   btn_<name>_filter/_unfilter    "Установить" and "Снять"; a click on a column title chooses
//                                  the column, a row passes when that column begins with the
//                                  box's text in any letter case
//   btn_<name>_refresh             "Обновить список" (reload)
//   btn_<name>_excel               the export of the rows shown into the template (spreadsheet
//                                  check, empty list, at most 65500 rows)
//   lbl_count_<name>               "Всего учащихся - " + the rows shown
//   popup_<name>                   the grid's context menu (the page adds its items)
// The page may add a filter of its own (filterToo); the rows pass both.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

namespace api { class DbGrid; class SearchColumn; }
namespace db { class Query; }

namespace staffdesk {

class ListControls : public QObject {
public:
    ListControls(const QString& name, const QString& defaultField, const QString& templateName, QWidget* owner);

    db::Query* query() const { return query_; }
    api::DbGrid* grid() const { return grid_; }
    QMenu* popup() const { return popup_; }

    std::function<bool(const db::Query&)> filterToo;
    std::function<void()> reload;  // "Обновить список"

    // The owner's layout: the search row, the page's own controls, the buttons and the count
    // over the grid.
    void layOut(const QList<QWidget*>& ownControls);

    void setFilter();     // "Установить"
    void clearFilter();   // "Снять": the box emptied, the default search column
    void refilter();      // the filters applied again after a read or a change of filterToo
    void resetSearch();   // the default search column

private:
    QWidget* owner_;
    db::Query* query_;
    api::DbGrid* grid_;
    QString defaultField_;
    api::SearchColumn* search_;
    QLabel* label_;
    QLineEdit* box_;
    QLabel* count_;
    QMenu* popup_;
    QList<QWidget*> buttons_;
};

}  // namespace staffdesk
