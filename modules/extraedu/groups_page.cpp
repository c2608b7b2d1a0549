/*
 * Shows the groups of the chosen date in z_groups and the current group's members in
 * z_list_students, each read by a named statement of the module database. Changes go through calls
 * statements (create, edit, dissolve, take out) or through the enrolment dialogs, and the lists
 * are read again afterwards. The grids are read-only, and the navigators' insert and delete are
 * redirected to the same menu handlers. opened_ stays false until prepare and is lowered while the
 * group list is rebuilt or repositioned. While it is down, member reads triggered by row moves are
 * skipped, and the members are read once explicitly afterwards.
 */
#include "groups_page.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <memory>

#include "abort.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "extraedu/enrolment_dialog.h"
#include "extraedu_db.h"
#include "filter_row.h"
#include "generic_dialogs/Unit_single_dialog.h"
#include "keyboard_layout.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "registry.h"
#include "report_settings.h"
#include "today.h"
#include "user_action.h"
#include "widgets/date_chosen.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/db_navigator.h"
#include "widgets/named.h"

namespace extraedu {

namespace {

// The key column of both lists. It is hidden in both grids and used to find a group again after a
// reread.
const QString kGroupId = QStringLiteral("group_id");

// The teacher chosen in the group dialog: none when nothing or "Не задан" is chosen.
void bindTeacher(db::Query& q, const api::DbLookupCombo& teachers) {
    const QVariant key = teachers.keyValue();
    // A key of 0 is treated like null, so the statement gets NULL rather than a teacher id of 0.
    if (key.isNull() || key.toInt() == 0) q.param(QStringLiteral("x_id_teacher")).setNull();
    else q.param(QStringLiteral("x_id_teacher")).setInteger(key.toInt());
}

}  // namespace

GroupsPage::GroupsPage(QWidget* parent) : AePage(parent) {
    setObjectName(QStringLiteral("tab_structure"));
    entry_date = api::datePicker(QStringLiteral("entry_date"), this);
    z_groups = new db::Query(QStringLiteral("z_groups"), this);
    grid_groups = new api::DbGrid(QStringLiteral("grid_groups"), z_groups, this);
    // Read-only, because group changes go only through the dialogs.
    grid_groups->setReadOnly(true);
    nav_groups = api::named<api::DbNavigator>(QStringLiteral("nav_groups"), this);
    nav_groups->setQuery(z_groups);
    // Only navigation, insert and delete buttons are shown; insert and delete are redirected by
    // beforeInsert and beforeDelete below.
    nav_groups->setVisibleButtons({api::DbNavigator::First, api::DbNavigator::Prior, api::DbNavigator::Next,
                                   api::DbNavigator::Last, api::DbNavigator::Insert, api::DbNavigator::Delete});
    z_list_students = new db::Query(QStringLiteral("z_list_students"), this);
    grid_list_students = new api::DbGrid(QStringLiteral("grid_list_students"), z_list_students, this);
    grid_list_students->setReadOnly(true);
    nav_list_students = api::named<api::DbNavigator>(QStringLiteral("nav_list_students"), this);
    nav_list_students->setQuery(z_list_students);
    nav_list_students->setVisibleButtons({api::DbNavigator::First, api::DbNavigator::Prior, api::DbNavigator::Next,
                                          api::DbNavigator::Last, api::DbNavigator::Insert, api::DbNavigator::Delete});
    lbl_group_sp = api::named<QLabel>(QStringLiteral("lbl_group_sp"), this);
    filter_ = new FilterRow(z_groups, QStringLiteral("name"), QStringLiteral("edit_struct_gr"),
                            QStringLiteral("btn_struct_filter"), QStringLiteral("btn_struct_unfilter"), this);
    // After Установить or Снять the current group may be a different one, so the members are read
    // again.
    filter_->changed = [this] { readMembers(); };

    PopupMenu1 = api::named<QMenu>(QStringLiteral("PopupMenu1"), this);
    N1 = api::addMenuAction(PopupMenu1, QStringLiteral("Создать группу"), this, &GroupsPage::N1Click);
    N1->setObjectName(QStringLiteral("N1"));
    N14 = api::addMenuAction(PopupMenu1, QStringLiteral("Редактировать группу"), this, &GroupsPage::N14Click);
    N14->setObjectName(QStringLiteral("N14"));
    N7 = api::addMenuAction(PopupMenu1, QStringLiteral("Расформировать группу"), this, &GroupsPage::N7Click);
    N7->setObjectName(QStringLiteral("N7"));
    PopupMenu2 = api::named<QMenu>(QStringLiteral("PopupMenu2"), this);
    N2 = api::addMenuAction(PopupMenu2, QStringLiteral("Зачислить ученика из классного состава"), this, &GroupsPage::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    N3 = api::addMenuAction(PopupMenu2, QStringLiteral("Зачислить ученика вне классного состава"), this, &GroupsPage::N3Click);
    N3->setObjectName(QStringLiteral("N3"));
    PopupMenu2->addSeparator();
    N16 = api::addMenuAction(PopupMenu2, QStringLiteral("Детализация счета ДО"), this, &GroupsPage::N16Click);
    N16->setObjectName(QStringLiteral("N16"));
    PopupMenu2->addSeparator();
    N4 = api::named<QMenu>(QStringLiteral("N4"), QStringLiteral("Отчислить"), PopupMenu2);
    PopupMenu2->addMenu(N4);
    N5 = api::addMenuAction(N4, QStringLiteral("Выбранного ученика"), this, &GroupsPage::N5Click);
    N5->setObjectName(QStringLiteral("N5"));
    N6 = api::addMenuAction(N4, QStringLiteral("Отчислить всех"), this, &GroupsPage::N6Click);
    N6->setObjectName(QStringLiteral("N6"));
    // Shows the given menu at the click point. The point is mapped from the viewport, because a
    // scroll area's customContextMenuRequested gives viewport coordinates.
    const auto attachMenu = [this](api::DbGrid* grid, QMenu* menu) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        api::connectAction(grid, &QWidget::customContextMenuRequested, this, [grid, menu](const QPoint& pos) {
            menu->popup(grid->viewport()->mapToGlobal(pos));
        });
    };
    attachMenu(grid_groups, PopupMenu1);
    attachMenu(grid_list_students, PopupMenu2);

    // The navigators act through the same operations; the record itself never changes here.
    z_groups->beforeInsert = [this](db::Query&) {
        // The dialog does the work, and the abort cancels the navigator's own insert.
        N1Click();
        api::abortSilently();
    };
    z_groups->beforeDelete = [this](db::Query&) {
        // N7Click refuses a group that still has members; either way, the navigator's delete is
        // cancelled.
        N7Click();
        api::abortSilently();
    };
    z_list_students->beforeInsert = [this](db::Query&) {
        N2Click();
        api::abortSilently();
    };
    z_list_students->beforeDelete = [this](db::Query&) {
        // Takes out only the current member, with no confirmation.
        N5Click();
        api::abortSilently();
    };
    // A group made current (click, Enter, arrow keys, filter) shows its members.
    connect(z_groups, &db::Query::currentChanged, this, [this] {
        // Skipped before prepare, and while readGroups or entry_dateChange are rebuilding or
        // repositioning the group list.
        if (opened_) api::runGuarded([this] { readMembers(); });
    });
    api::onDateChosen(entry_date, this, [this] {
        // Ignored until prepare has run.
        if (opened_) entry_dateChange();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Дата"), this));
    top->addWidget(entry_date);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Группа"), this));
    top->addWidget(filter_->box);
    top->addWidget(filter_->btnSet);
    top->addWidget(filter_->btnClear);
    top->addStretch(1);
    auto* groupsBox = new QWidget(this);
    auto* groupsLayout = new QVBoxLayout(groupsBox);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->addWidget(nav_groups);
    groupsLayout->addWidget(grid_groups, 1);
    auto* membersBox = new QWidget(this);
    auto* membersLayout = new QVBoxLayout(membersBox);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    membersLayout->addWidget(nav_list_students);
    membersLayout->addWidget(grid_list_students, 1);
    membersLayout->addWidget(lbl_group_sp);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(groupsBox);
    split->addWidget(membersBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
}

void GroupsPage::prepare() {
    // The date is set while opened_ is still false, so a date-chosen signal, if any, is ignored;
    // the lists are read explicitly below.
    entry_date->setDate(api::Tapi_dm::get_curr_date());
    // Resets the filter column to the group name.
    filter_->setField(QStringLiteral("name"));
    readGroups();
    readMembers();
    opened_ = true;
}

int GroupsPage::currentGroup() const {
    // 0 means no group, because the list is closed or empty. N14Click, N7Click and enrol return on
    // 0, while readMembers passes it on as gr_id.
    if (!z_groups->isOpen() || z_groups->recordCount() == 0) return 0;
    return int(z_groups->field(kGroupId).asInteger());
}

// Counts the rows of the last read; 0 when the list is closed.
int GroupsPage::memberCount() const { return z_list_students->isOpen() ? z_list_students->recordCount() : 0; }

void GroupsPage::readGroups() {
    // opened_ is saved and restored rather than set, so this also works during prepare, when it is
    // still false.
    const bool wasOpened = opened_;
    opened_ = false;  // no member reads while the list is rebuilt
    database.prepare(*z_groups, QStringLiteral("groups_on_date"));
    z_groups->param(QStringLiteral("on_date")).setDate(entry_date->date());
    database.open(*z_groups);
    opened_ = wasOpened;
    // Hidden columns, titles and widths are applied again after every open.
    grid_groups->setColumnHiddenByName(kGroupId, true);
    grid_groups->setColumnHiddenByName(QStringLiteral("id_teacher"), true);
    grid_groups->setColumnTitle(QStringLiteral("name"), QStringLiteral("Группа"));
    grid_groups->setColumnWidthByName(QStringLiteral("name"), 500);
    grid_groups->setColumnTitle(QStringLiteral("full_name"), QStringLiteral("Преподаватель"));
    grid_groups->setColumnWidthByName(QStringLiteral("full_name"), 150);
}

void GroupsPage::readMembers() {
    database.prepare(*z_list_students, QStringLiteral("members_on_date"));
    // gr_id is 0 when no group is current.
    z_list_students->param(QStringLiteral("gr_id")).setInteger(currentGroup());
    z_list_students->param(QStringLiteral("on_date")).setDate(entry_date->date());
    database.open(*z_list_students);
    grid_list_students->setColumnHiddenByName(kGroupId, true);
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"account_id", "№ счета", 60}, {"last_name", "Фамилия", 150}, {"first_name", "Имя", 150},
                   {"middle_name", "Отчество", 150}};
    for (const auto& c : columns) {
        grid_list_students->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_list_students->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    // Reads "Всего в группе - 0" when the list is closed or the group is empty.
    lbl_group_sp->setText(QStringLiteral("Всего в группе - ") + QString::number(memberCount()));
}

// The same group again on the new date, when it is there.
void GroupsPage::entry_dateChange() {
    // Remembered before the reread, which replaces the rows.
    const int group = currentGroup();
    readGroups();
    const bool wasOpened = opened_;
    // Lowered so the walk over the rows does not read members at every step; they are read once at
    // the end.
    opened_ = false;
    // A linear search for the remembered id. If the group is not in the list on the new date, the
    // walk ends at eof and the first group is taken instead.
    for (z_groups->first(); !z_groups->eof(); z_groups->next())
        if (z_groups->field(kGroupId).asInteger() == group) break;
    if (z_groups->eof()) z_groups->first();
    opened_ = wasOpened;
    readMembers();
}

// The group dialog over the school's teachers, shown; nullptr when it was not confirmed.
std::unique_ptr<api::Tfrm_single_input_dialog> GroupsPage::askGroup(const QString& caption, db::Query& teachers,
                                                                    const QVariant& teacher, const QString& name) {
    // Fills the caller's teachers query. The caller owns it, so it outlives the dialog's lookup
    // combo that is bound to it.
    api::Tapi_dm_lookups::get_teachers(teachers);
    std::unique_ptr<api::Tfrm_single_input_dialog> dialog(
        api::createRegistered<api::Tfrm_single_input_dialog>(QStringLiteral("Tfrm_single_input_dialog"), window()));
    dialog->setWindowTitle(caption);
    dialog->lbl_group_name->setText(QStringLiteral("Группа"));
    dialog->db_teachers->setQuery(&teachers, QStringLiteral("id"), QStringLiteral("name"));
    dialog->db_teachers->setKeyValue(teacher);  // none chosen for a null key
    dialog->ed_name->setText(name);
    // Switches to the Russian keyboard layout before the group name is typed.
    api::switchToRussianLayout();
    dialog->exec();
    // Unless btn_go carries kTagConfirmed after exec, the dialog is destroyed and null is
    // returned.
    if (api::tagOf(dialog->btn_go) != api::kTagConfirmed) dialog.reset();
    return dialog;
}

void GroupsPage::N1Click() {
    db::Query teachers;
    // A new group starts with no teacher key and an empty name.
    if (auto dialog = askGroup(QStringLiteral("Создание новой группы"), teachers, QVariant(), QString())) {
        // The statement takes its values from the dialog before the dialog is destroyed.
        auto create = calls.statement(QStringLiteral("create_group"));
        create->param(QStringLiteral("x_entry_date")).setDate(entry_date->date());
        create->param(QStringLiteral("x_group_name")).setText(dialog->ed_name->text());
        bindTeacher(*create, *dialog->db_teachers);
        dialog.reset();
        calls.exec(*create);
    }
    // Both lists are read again, whether or not a group was created.
    readGroups();
    readMembers();
}

void GroupsPage::N14Click() {
    const int group = currentGroup();
    if (group == 0) return;
    db::Query teachers;
    // The dialog starts with the current group's teacher and name.
    if (auto dialog = askGroup(QStringLiteral("Редактирование группы"), teachers,
                               z_groups->field(QStringLiteral("id_teacher")).value(),
                               z_groups->field(QStringLiteral("name")).asString())) {
        auto edit = calls.statement(QStringLiteral("edit_group"));
        bindTeacher(*edit, *dialog->db_teachers);
        edit->param(QStringLiteral("x_group_name")).setText(dialog->ed_name->text());
        edit->param(QStringLiteral("x_group_id")).setInteger(group);
        dialog.reset();
        calls.exec(*edit);
    }
    readGroups();
    // Returns to the edited group by id, or to the first group if it is no longer listed.
    for (z_groups->first(); !z_groups->eof(); z_groups->next())
        if (z_groups->field(kGroupId).asInteger() == group) break;
    if (z_groups->eof()) z_groups->first();
    readMembers();
}

void GroupsPage::N7Click() {
    // Members are read fresh, so the check uses the server's current count rather than the last
    // display.
    readMembers();
    if (memberCount() > 0) {
        api::warning(QStringLiteral("В группе присутствуют ученики. Прежде чем расформировать группу необходимо "
                                    "отчислить всех учеников из этой группы."));
        return;
    }
    const int group = currentGroup();
    if (group == 0) return;
    auto dissolve = calls.statement(QStringLiteral("dissolve_group"));
    // The group is dissolved as of the page date.
    dissolve->param(QStringLiteral("x_entry_date")).setDate(entry_date->date());
    dissolve->param(QStringLiteral("x_group_id")).setInteger(group);
    calls.exec(*dissolve);
    readGroups();
    readMembers();
}

void GroupsPage::enrol(const QString& className, const QString& caption) {
    const int group = currentGroup();
    if (group == 0) return;
    // className chooses which registered enrolment dialog opens. Both dialogs get the page date at
    // the start of the day and the group id.
    std::unique_ptr<api::EnrolmentDialog> dialog(api::createRegistered<api::EnrolmentDialog>(className, window()));
    dialog->setWindowTitle(caption);
    dialog->entryDate = entry_date->date().startOfDay();
    dialog->groupId = group;
    dialog->exec();
    // Members are read again only when the dialog was confirmed.
    if (api::tagOf(dialog->btn_go) == api::kTagConfirmed) readMembers();
}

void GroupsPage::N2Click() {
    enrol(QStringLiteral("Tfrm_add_to_group"), QStringLiteral("Добавление учащихся в группу"));
}

void GroupsPage::N3Click() {
    enrol(QStringLiteral("Tfrm_people_out_class"), QStringLiteral("Список учащихся вне классного состава"));
}

void GroupsPage::N16Click() {
    // Runs the account detail for the current member's account, and does nothing when the group
    // has no members.
    if (memberCount() == 0) return;
    runAccountDetail(z_list_students->field(QStringLiteral("account_id")).asInteger());
}

void GroupsPage::N5Click() {
    if (memberCount() == 0) return;
    // Takes out the current member only, as of the page date.
    auto out = calls.statement(QStringLiteral("take_pupil_out"));
    out->param(QStringLiteral("x_entry_date")).setDate(entry_date->date());
    out->param(QStringLiteral("x_group_id")).setInteger(currentGroup());
    out->param(QStringLiteral("account_id")).setInteger(z_list_students->field(QStringLiteral("account_id")).asInteger());
    calls.exec(*out);
    readMembers();
}

void GroupsPage::N6Click() {
    // Nothing happens unless the user confirms.
    if (!api::ask(QStringLiteral("Вы действительно хотите отчислить всех учеников из группы ?"))) return;
    readMembers();
    if (memberCount() == 0) {
        api::warning(QStringLiteral("В группе нет учащихся"));
        readMembers();
        return;
    }
    // Account ids are collected first, so the statement loop does not depend on the members
    // query's position.
    QList<qint64> members;
    for (int row = 0; row < memberCount(); ++row)
        members << z_list_students->fieldAt(row, z_list_students->fieldIndex(QStringLiteral("account_id"))).asInteger();
    auto out = calls.statement(QStringLiteral("take_pupil_out"));
    // The guard reads the members again when the function leaves, including when a call raises
    // part way. For example, with 5 members and a failure at the third, the grid then shows the
    // three still enrolled. The reread runs guarded, so its own failure does not escape from the
    // destructor.
    const auto rereadAnyway = qScopeGuard([this] { api::runGuarded([this] { readMembers(); }); });
    for (qint64 account : members) {
        out->param(QStringLiteral("x_entry_date")).setDate(entry_date->date());
        // currentGroup is read on each pass; the group list is not read again inside the loop, so
        // it stays the same group.
        out->param(QStringLiteral("x_group_id")).setInteger(currentGroup());
        out->param(QStringLiteral("account_id")).setInteger(account);
        calls.exec(*out);
    }
}

}  // namespace extraedu
