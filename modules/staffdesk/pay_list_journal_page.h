#pragma once
// The sheet "Журнал ведомостей ОУ": a month of every school building's pay lists, one row per
// building and one column per day, each day cell coloured by the state of that building's
// pay list ("4" posted, "0" not posted, "667" not posted in a locked building, "600" a day
// refused for every school). From it the staff lock a building's pay-list operations and
// refuse days for every school.

#include <QDate>
#include <QString>
#include <functional>

#include "staff_page.h"
#include "widgets/matrix_focus.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace api { class DbLookupCombo; class MonthYearChoice; }
namespace db { class Query; }

namespace staffdesk {

class PayListJournalPage : public StaffPage {
public:
    explicit PayListJournalPage(QWidget* parent = nullptr);

    void prepare() override;   // the month list on the current month, the matrix
    void activate() override;  // the matrix again

    // --- handlers ---
    void btn_refresh_matrixClick();   // "Обновить"
    void string_schoolsClick();       // a cell chosen: the school and building of its row
    void N_block_setClick();          // "Запрет на операции с ведомостями" / "Установить"
    void N_block_undoClick();         // "Запрет на операции с ведомостями" / "Снять"
    void N_refused_dateClick();       // the date lock for every school
    void string_schoolsDblClick();    // the building's pay list of the day

    // Opens the chosen cell's pay list with showPayList (the school, building and day); when
    // the building has no pay list that day, the not-created message instead.
    void openChosenDay();

    // The building and day of the focused cell; the building is 0 when it has no pay list
    // that day (or no cell is focused).
    struct CellDay {
        int corpus = 0;
        QDate day;
    };
    CellDay focusedCellDay();
    // The month and year chosen above the matrix.
    int month() const;
    int year() const;
    std::function<void(const QString& schema, int corpusId, const QDate& day)> showPayList;

    // The school and building of the last chosen row (for the page's popup actions).
    QString schoolSchema() const { return schema_; }
    QString buildingNote() const { return note_; }
    QString buildingLabel() const { return label_; }
    // A building chosen elsewhere (the menu matrix) becomes the current one, named above the matrix.
    void chooseBuilding(const QString& label, const QString& schema, const QString& note);
    // The remembered cell is kept in focus from now on (shared with the menu matrix).
    void shareFocus(api::MatrixFocus* focus) { focus_ = focus; }

    api::DbLookupCombo* db_months = nullptr;
    db::Query* z_months = nullptr;
    QLineEdit* ed_year = nullptr;
    QPushButton* btn_refresh_matrix = nullptr;
    QLabel* lbl_school_name = nullptr;
    QTableWidget* string_schools = nullptr;
    QMenu* popup_matrix = nullptr;
    QAction* N_block_set = nullptr;
    QAction* N_block_undo = nullptr;
    QAction* N_refused_date = nullptr;

private:
    void fillMatrix();
    void chooseRow(int row);
    int currentRowOf(const QString& label);  // the label's row as the server numbers it now, 0 when gone
    void lockBuilding(bool lock);

    api::MonthYearChoice* period_ = nullptr;
    QString schema_;
    QString note_;
    QString label_;
    api::MatrixFocus ownFocus_;
    api::MatrixFocus* focus_ = &ownFocus_;
};

}  // namespace staffdesk
