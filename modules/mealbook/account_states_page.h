#pragma once
// The account-state tab of the meal accounting: every pupil's balance with filters by sign
// and building, a search by any column, the export of what the filters show and the
// account detail of the chosen pupil.

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace api { class DbGrid; class DbLookupCombo; class DbNavigator; class SearchColumn; }
namespace db { class Query; }

namespace mealbook {

class AccountStatesPage : public QWidget {
public:
    explicit AccountStatesPage(QWidget* parent = nullptr);

    // The tab became the active one: the buildings, the balances and the search column
    // are read again, the filter shows every balance other than zero.
    void refresh();

private:
    void get_debt_school();
    void apply_debt_filter(const QString& expression);

    void db_corpus_debtCloseUp();
    void btn_filter_goClick();
    void btn_filert_undoClick();
    void radio_button_aboveClick();
    void radio_button_beloweClick();
    void radio_button_bothClick();
    void SpeedButton1Click();
    void N9Click();

    api::DbLookupCombo* db_corpus_debt = nullptr;
    db::Query* z_corpus_debt = nullptr;
    QLabel* lbl_field = nullptr;
    QLineEdit* ed_school_debt = nullptr;
    QPushButton* btn_filter_go = nullptr;
    QPushButton* btn_filert_undo = nullptr;
    QRadioButton* radio_button_above = nullptr;
    QRadioButton* radio_button_belowe = nullptr;
    QRadioButton* radio_button_both = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // export
    QLabel* lbl_max_calc_date = nullptr;
    db::Query* z_debt_school = nullptr;
    api::DbGrid* debt_school = nullptr;
    api::DbNavigator* nav_debt_school = nullptr;
    QMenu* popup_filter = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N9 = nullptr;

    api::SearchColumn* search_ = nullptr;  // the column the search box looks in
    QString debtFilter_;  // the expression chosen by the radio buttons
};

}  // namespace mealbook
