#pragma once
// The pupil menu of the pay-list grid ("popup_food"): the "ate" marks of the whole class,
// the class roll, rations for a day, the week, by day of the week or for the whole class,
// disability, the 700-rouble allowance and the account detail.

#include <QObject>

class QAction;
class QDate;
class QMenu;
class QPoint;

namespace mealbook {

class DocumentsPage;

class RationsMenu : public QObject {
public:
    // The menu works on the page's document and current pupil.
    explicit RationsMenu(DocumentsPage& page);

    // Fills the menu for the current pupil and opens it at a point of the screen.
    void popup(const QPoint& at);

private:
    void popup_foodPopup();
    void generate_submenu();
    void get_tag_food(int ration);
    void set_selected_ration_on_week(int account, const QDate& date, int ration);
    int exist_human_type(int account);
    void update_ration(int account);
    void set_daily_ration_for_cl(int ration);
    void update_ration_for_class(const QDate& date, int paralel, int klass);

    void N4Click();
    void N5Click();
    void J1Click();
    void J2Click();
    void N67Click();
    void N49Click();
    void N1Click();
    void N11Click();
    void N12Click();
    void N51Click();
    void N52Click();
    void N50Click();

    DocumentsPage& page_;
    QMenu* popup_food = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* J1 = nullptr;
    QAction* J2 = nullptr;
    QAction* N67 = nullptr;
    QMenu* change_type = nullptr;
    QAction* N49 = nullptr;
    QAction* N1 = nullptr;
    QMenu* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* sep_is_700 = nullptr;
    QMenu* popup_is_700 = nullptr;
    QAction* N51 = nullptr;
    QAction* N52 = nullptr;
    QAction* N50 = nullptr;
};

}  // namespace mealbook
