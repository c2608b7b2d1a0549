#pragma once
// The account states of a list of pupils, as the meal accounting's tab "Состояние счетов" and
// the staff workstation's page of that name show them: a building choice, the balances of
// calc_current_debt with a sign filter ("Положительные" debt >= 0, "Отрицательные" debt < 0,
// "Все" every balance other than zero), the search by a clicked column (prefix match, any
// letter case), the export of what the filters show and the account detail of the current
// pupil. The module gives its statements and what it adds:
//
//   api::AccountStatesSettings s;
//   s.database = &mealbook::database;
//   s.buildingsStatement = "corpus_debt_list";   // note, name; note '0' = every building
//   s.balancesStatement = "get_debt_school";     // :note_id, :par_corpus_all (0 = every
//                                                //  building), :school when it names one
//   s.accountDetail = [](qint64 account) { ... };
//   auto* view = new api::AccountStatesView(s, parent);
//   view->refresh();   // each time the page becomes the current one

#include <QString>
#include <QWidget>
#include <functional>

#include "api_export.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db { class Query; }

namespace api {

class DbGrid;
class DbLookupCombo;
class DbNavigator;
class ModuleDb;
class SearchColumn;

struct AccountStatesSettings {
    const ModuleDb* database = nullptr;
    QString buildingsStatement;
    QString balancesStatement;
    bool limitRows = false;    // the export refuses a list of more than 65500 rows
    bool countLabel = false;   // "Всего учащихся - " + the rows the filters show
    bool refreshItem = false;  // the grid's menu has "Обновить список"
    std::function<void(qint64 account)> accountDetail;
};

class API_EXPORT AccountStatesView : public QWidget {
public:
    explicit AccountStatesView(AccountStatesSettings settings, QWidget* parent = nullptr);

    // The page became the current one: the buildings ("Все" chosen), the balances and the
    // search column are read again, the filter shows every balance other than zero.
    void refresh();

private:
    void get_debt_school();
    void apply_debt_filter(const QString& expression);
    void showCount();

    void db_corpus_debtCloseUp();
    void btn_filter_goClick();
    void btn_filert_undoClick();
    void SpeedButton1Click();
    void N9Click();

    AccountStatesSettings settings_;
    DbLookupCombo* db_corpus_debt = nullptr;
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
    QLabel* lbl_count_debt = nullptr;
    db::Query* z_debt_school = nullptr;
    DbGrid* debt_school = nullptr;
    DbNavigator* nav_debt_school = nullptr;
    QMenu* popup_filter = nullptr;

    SearchColumn* search_ = nullptr;  // the column the search box looks in
    QString debtFilter_;  // the expression chosen by the radio buttons
};

}  // namespace api
