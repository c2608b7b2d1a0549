#pragma once
// The page "Картотека" of the card file: on the left the school's own pupils with their
// tracking state and the surname search; on the right the search for one pupil in the
// general card file (by full name and birth date, or by account number), the work table
// of what was found and the buttons that add it to the school's card file.

#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
namespace api {
class DbGrid;
class DbNavigator;
}  // namespace api
namespace db {
class BackgroundRead;
class Query;
}  // namespace db

namespace pupilfile {

class CardPage : public QWidget {
    Q_OBJECT
public:
    explicit CardPage(QWidget* parent = nullptr);

    // The opening: the list with an empty search, the add buttons off.
    void FormShow();

    // The list read now for the search text (the opening, after an addition); a search
    // under way is dropped.
    void get_list_people();
    // The search box edited: the list is searched once typing pauses (timer_stud_find), or
    // at once on Enter, in the background (read_people_list); a search under way for an
    // older text is dropped.
    void ed_stud_findChange();
    void searchPeople();
    void N7Click();     // "Вернуть отслеживание"
    void N9Click();     // "История движения учащегося"
    void N10Click();    // "Изменение персональных данных" (hidden)
    void Button1Click();        // "Анализ"
    void Button2Click();        // "Очистить"
    void btn_find_by_idClick(); // "Поиск"
    void btn_imprt_newClick();
    void btn_imprt_partical_newClick();
    void btn_doubleClick();
    void N4Click();     // "Удалить позицию"

    QLineEdit* ed_stud_find;
    QTimer* timer_stud_find;
    db::BackgroundRead* read_people_list;
    db::Query* z_people_list;
    api::DbGrid* grid_list_people;
    api::DbNavigator* nav_people;
    QMenu* popup_return_show;
    QAction* N7;
    QAction* N9;
    QAction* N10;

    QLineEdit* ed_last_name;
    QLineEdit* ed_first_name;
    QLineEdit* ed_middle_name;
    QLineEdit* mask_date;
    QLineEdit* ed_find_by_id;
    QPushButton* btn_find_by_id;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btn_imprt_new;
    QPushButton* btn_imprt_partical_new;
    QPushButton* btn_double;
    db::Query* z_single_analys;
    api::DbGrid* grid_single;
    api::DbNavigator* nav_single;
    QMenu* popup_single;
    QAction* N4;

private:
    QString peopleFilter() const;  // the search text as the list's like pattern
    void layoutPeopleGrid();
    void show_tmp_card(const QString& statement = QStringLiteral("show_tmp_card"));
    void layoutSingleGrid(bool withAccount);
    void setButtonsByFlag(bool afterShow);
    void moveCurrentToCardFile();
    void confirmNavigatorDelete(db::Query& dataset);
    // A row of the result edited in the grid: a typed pupil (no account) takes the corrected
    // names and birth date and is flagged again; a pupil of the general card file stays.
    void z_single_analysBeforePost(db::Query& dataset);
    // count(*) of a single-analysis statement with the four values typed
    qint64 countOf(const QString& statement, const QDate& birthDay) const;
    void insertPupil(const QString& statement, const QVariant& account, const QString& last, const QString& first,
                     const QString& middle, const QDate& birthDay) const;
    bool choosePupil(const QDate& birthDay);
};

}  // namespace pupilfile
