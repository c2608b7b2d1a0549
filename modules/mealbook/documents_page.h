#pragma once
// The documents tab of the meal accounting: the pay list of a building and day, class by
// class, with the "ate" marks, posting and rollback, the note, the legend, the class
// statistics and the kindergarten orders.
//
//   pay_list_documents.cpp   building, date, parallel and class tabs; creating and loading
//   pay_list_marks.cpp       "ate" marks, posting and rollback, the note, legend, statistics
//   widgets/pay_list_look.h  (api) the grid's columns, glyphs, colours and title hints
//   kindergarten_orders.cpp  the orders of a kindergarten building ("Заявки")

#include <QDate>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QTabBar;

namespace api { class DbGrid; class DbLookupCombo; }
namespace db { class Query; }

namespace mealbook {

class DocumentsPage : public QWidget {
public:
    explicit DocumentsPage(QWidget* parent = nullptr);

    // What the window gives the page: the pupil menu of the grid at a point of the screen,
    // and the print menu at the cursor.
    std::function<void(const QPoint& at)> showPupilMenu;
    std::function<void()> showPrintMenu;

    // The window opens: the first building, today's pay list created when the building has
    // none at all, then today's list shown, or offered for creation, or the latest one.
    void openWorkingDay();
    // A document of the journal shown.
    void showDocument(int corpus, const QDate& date);

    // --- what the list shows ---------------------------------------------------------------
    int currentCorpus() const;
    QString currentCorpusName() const;
    QDate currentDate() const;
    int currentParalel() const;
    int currentClass() const;
    QString currentDateText() const;  // the date in the short format, as several statements bind it
    int current_pupil() const;        // the grid's current row's account, 0 when none
    QVariant pupilField(const QString& name) const;  // a field of the grid's current row

    // --- reads (each re-asks the server) -------------------------------------------------
    int get_pay_list_number();
    int check_status_pay_list();  // 0 when no document
    QDate get_pay_list_date_per_number(int corpus, int doc_no);
    bool is_child_yard(int corpus);

    // --- for the pupil menu --------------------------------------------------------------
    void get_pay_list();
    void select_pupil(int accountId);
    void reload_keeping_pupil();
    // True (after the warning) when the current document is posted.
    bool refuse_posted_change();
    // Every pupil of the class with a ration marked "ate" (1) or not (0); refused when posted.
    void mark_whole_class(int status);
    // The class roll of the document brought up to date; refused when posted.
    void update_class_roll();

private:
    enum class StatusAction { Post, Rollback };

    int check_pay_list();  // the document number, 0 when none
    int analyst_check_status_pay_list();
    QDate get_recent_date_pay_list(int corpus);
    QDate get_class_date(int corpus);
    int check_lock_pay_list(int corpus);
    QString get_blocked_admin_name(int corpus);
    bool exists_refused_pay_list_date(const QDate& date);
    QString get_note(int corpus, const QDate& date);
    bool is_show_balance();
    int get_count_on_food();

    void create_pay_list(int corpus);
    void update_class_structure();
    void food_get_corpus();
    void food_refresh_class();
    void food_refresh_class_liter();
    void refresh_tabs();
    void set_pay_list_status(int corpus, int status);
    void changeStatus(StatusAction action);
    void update_note(int corpus, const QString& text, const QDate& date);
    void single_set_pay_attr(int corpus, int status);
    void set_pay_attr(int status);
    void show_doc_state();      // lbl_doc_no from the document's number and status
    void show_count_on_food();  // lbl_statistic
    void show_class_total();    // lbl_class_total: the sum of the class's "Итого" column
    void show_note();
    void set_child_yard_flag();
    void remember_good_state();  // the date and building of the list shown
    void restore_good_state();
    // The first building with a class on the current date; false when no building has one.
    bool choose_building_with_classes();
    void save_chgard_order(const QStringList& counts);

    void food_combo_corpusCloseUp();
    void food_calendarCloseUp();
    void food_page_classChange();
    void food_page_class_literChange();
    void grid_pay_listDblClick();
    void N2Click();
    void N3Click();
    void btn_goMouseUp();
    void Button1Click();
    void Button3Click();
    void SpeedButton2Click();
    void btn_printClick();
    void btn_ordersClick();

    api::DbLookupCombo* food_combo_corpus = nullptr;
    db::Query* z_corpus = nullptr;
    QDateEdit* food_calendar = nullptr;
    QTabBar* food_page_class = nullptr;
    QTabBar* food_page_class_liter = nullptr;
    QLabel* lbl_doc_no = nullptr;
    QLabel* lbl_statistic = nullptr;
    QLabel* lbl_class_total = nullptr;
    db::Query* z_pay_list = nullptr;
    api::DbGrid* grid_pay_list = nullptr;
    QPlainTextEdit* note_memo = nullptr;
    QPushButton* Button1 = nullptr;       // "Записать"
    QPushButton* btn_go = nullptr;        // "Выполнить"
    QPushButton* btn_print = nullptr;     // "Печать"
    QPushButton* Button3 = nullptr;       // "Легенда"
    QPushButton* SpeedButton2 = nullptr;  // "Стат-ка"
    QPushButton* btn_orders = nullptr;    // "Заявки"
    QMenu* popup_change_status = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;

    int status_ = 0;  // the document status last read
    QDate lastGoodDate_;
    int lastGoodCorpus_ = 0;
    bool childYard_ = false;
};

}  // namespace mealbook
