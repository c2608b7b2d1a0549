#pragma once
// The page "Движение учащихся": the school's classes of a building on a date (parallels as
// tabs above the class members, classes as tabs below them) and, on the left, its tracked
// pupils in no class on that date. Classes are formed and dissolved from the class tabs'
// menu, pupils enrolled from the left list, moved or taken out from the members list; each
// change is one server call with the date the user confirms in a dialog (the window's date
// offered), after which the lists are read again. The lists follow the date once the user
// has chosen it (Enter, leaving the field, the calendar closed), not at every key.

#include <QDate>
#include <QWidget>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;

namespace api {
class DbGrid;
class DbLookupCombo;
}  // namespace api
namespace db { class Query; }

namespace pupilflow {

class MovementPage : public QWidget {
    Q_OBJECT
public:
    explicit MovementPage(QWidget* parent = nullptr);

    // Opening: the date, the lists, the first building with classes.
    // Returns false when the school has no building or no class (after its message).
    bool openOnServerDate();

    // --- handlers ---
    void combo_corpusChange();
    void entry_calendarCloseUp();
    void page_classChange();
    void page_class_literChange();
    void ed_move_findChange();
    void P1Click();          // "Зачислить"
    void J1Click();          // "Отчислить"
    void MoveItemClick();    // "Перевод"
    void add_classClick();   // "Сформировать класс"
    void H1Click();          // "Расформировать класс"
    void Y1Click();          // "Не отслеживать"
    void N1Click();          // "Обновить список"
    void B1Click();          // "История движения " of the left list
    void N5Click();          // "История движения" of the class members

    QLineEdit* ed_move_find;
    api::DbGrid* grid_list_people;
    db::Query* z_list_people;
    api::DbLookupCombo* combo_corpus;
    db::Query* z_corpus;
    QDateEdit* entry_calendar;
    QTabBar* page_class;          // parallels
    QTabBar* page_class_liter;    // classes
    api::DbGrid* grid_structure;
    db::Query* z_list_structure;
    db::Query* z_class;
    db::Query* z_class_liter;
    db::Query* z_all_parallel;
    QLabel* lbl_stat_human;
    QMenu* popup_people;
    QAction* J1;
    QAction* MoveItem;
    QAction* N5;
    QMenu* popup_add_people;
    QAction* P1;
    QAction* Y1;
    QAction* N1;
    QAction* B1;
    QMenu* popup_class_action;
    QAction* add_class;
    QAction* H1;

private:
    QString dateText() const;
    int corpus() const;
    int activeParallel() const;
    int activeClass() const;
    QString activeClassCaption() const;
    void setDate(const QDate& date);

    void load_people();
    // Rebuilds the parallel tabs from the server; false when the building has none (the one
    // tab "Создать новый класс" is left).
    bool build_parallel_tabs();
    // Rebuilds the class tabs of the active parallel; false when it has none.
    bool build_class_tabs();
    void activateParallel(int index);
    void activateClass(int index);
    void read_members();
    void restoreTabs();
    void change_on_date(db::Query& list, const QString& caption, const char* statement, const char* dateParam,
                        const QString& done);
    void show_history(db::Query& list);
    int accountOf(db::Query& list) const;
    QString fullNameOf(db::Query& list) const;

    // remembered view state
    int paralelIndex_ = 0;
    int classIndex_ = 0;
    int classCount_ = 0;
    QDate lastDate_;
    bool building_ = false;   // tabs changed by the page itself, not by the user
};

}  // namespace pupilflow
