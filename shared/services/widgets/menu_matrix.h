#pragma once
// The menu matrix of the staff workstation's page "Меню" and of the technologist's window:
// the month list and year field, "Обновить", the name of the current row's building and the
// grid string_schools_menu of buildings (rows, labels in column 0) by days (columns, day
// numbers in row 0). A day cell holds the server's code of that building's menu that day;
// "4" (published) is a plain green cell, other codes show as text. The focused cell is white
// with its code, its row label and day number orange. A double click opens the published
// menu of the row's building for the column's day in the desktop's browser.
//
// The statements stay in the owning module's catalogue; the matrix is given their names:
// the rows (column num_school), the days of month_id/year_id (column interval) and the cells
// of m/y (x_status, x_row, x_col), the year sent as the year field's text.

#include <QString>
#include <functional>

#include "api_export.h"
#include "widgets/matrix_focus.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

namespace api {

class ModuleDb;
class MonthYearChoice;

class API_EXPORT MenuMatrix {
public:
    struct Statements {
        const ModuleDb& db;
        QString rows, days, cells;
    };
    // The widgets are made and laid out on the page (which has no layout yet) with their object
    // names; refreshName is the name of the "Обновить" button, columnWidth the default width
    // of the day columns.
    MenuMatrix(QWidget* page, Statements statements, const QString& refreshName, int columnWidth);

    // The month list on the current month and year, the rows and the days (no cells yet).
    void fill();
    // "Обновить": the rows, days and cells of the chosen month and year, the focus put back
    // on the remembered cell (on the last day when the month is shorter).
    void refresh();
    // The cells again over the rows and days shown.
    void fillCells();
    // The current row's building named in the label (and handed to chosen).
    void showCurrentBuilding();
    // The focus on the matrix, on the remembered cell (the last day when the month is shorter),
    // its building named and chosen.
    void focusRemembered();

    int month() const;
    QString label(int row) const;
    // The remembered cell is kept in focus from now on (shared with another matrix); the
    // matrix keeps its own until then.
    void shareFocus(MatrixFocus* focus) { focus_ = focus; }

    MonthYearChoice* period;
    QPushButton* refreshButton;
    QLabel* lbl_school_name_menu;
    QTableWidget* string_schools_menu;
    // A row chosen: its label, its school's schema and building note (the staff's current school).
    std::function<void(const QString& label, const QString& schema, const QString& note)> chosen;

private:
    void fillRowsAndDays();
    void openMenu(int row, int column);

    Statements statements_;
    MatrixFocus ownFocus_;
    MatrixFocus* focus_ = &ownFocus_;
};

}  // namespace api
