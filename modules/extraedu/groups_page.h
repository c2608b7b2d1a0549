#pragma once
// "Состав групп": the groups of the date with their teachers and the members of the current
// group. Groups are created, edited and dissolved from the groups grid's menu (or its
// navigator); pupils are enrolled through the enrolment dialogs and taken out from the
// members grid's menu (or its navigator); the account detail of a member runs the stored
// report 32. Both lists follow the date once the user has chosen it, not at every key.

#include "ae_page.h"

#include <QVariant>
#include <memory>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;

namespace api { class DbGrid; class DbNavigator; class Tfrm_single_input_dialog; }
namespace db { class Query; }

namespace extraedu {

class FilterRow;

class GroupsPage : public AePage {
public:
    explicit GroupsPage(QWidget* parent = nullptr);

    // The window opens: the date is the server's, the groups and members are read.
    void prepare() override;

    QDateEdit* entry_date = nullptr;

private:
    void readGroups();
    void readMembers();
    int currentGroup() const;
    int memberCount() const;
    void entry_dateChange();

    void N1Click();   // create a group
    void N14Click();  // edit a group
    void N7Click();   // dissolve a group
    void N2Click();   // enrol from the classes
    void N3Click();   // enrol pupils in no class
    void N16Click();  // the member's account detail
    void N5Click();   // take the member out
    void N6Click();   // take every member out
    void enrol(const QString& className, const QString& caption);
    std::unique_ptr<api::Tfrm_single_input_dialog> askGroup(const QString& caption, db::Query& teachers,
                                                           const QVariant& teacher, const QString& name);

    db::Query* z_groups = nullptr;
    api::DbGrid* grid_groups = nullptr;
    api::DbNavigator* nav_groups = nullptr;
    db::Query* z_list_students = nullptr;
    api::DbGrid* grid_list_students = nullptr;
    api::DbNavigator* nav_list_students = nullptr;
    QLabel* lbl_group_sp = nullptr;
    FilterRow* filter_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N14 = nullptr;
    QAction* N7 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N16 = nullptr;
    QMenu* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    bool opened_ = false;
};

}  // namespace extraedu
