/*
 * Shows the teachers in a read-only grid, with a box that follows the current teacher's name.
 * Every change of current row copies that row's name into the box. "Добавить" sends the box's text
 * as a new teacher. "Изменить" renames the current teacher to that text and then makes the same
 * teacher current again after the reread. Both buttons reread the list through readTeachers.
 */
#include "teachers_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "extraedu_db.h"
#include "messages.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"

namespace extraedu {

namespace {
// Field names of the teacher list. They are used to hide the id, title the name column and find a
// renamed teacher again.
const QString kTeacherId = QStringLiteral("x_id_teacher");
const QString kTeacherName = QStringLiteral("x_full_name");
}  // namespace

TeachersPage::TeachersPage(QWidget* parent) : AePage(parent) {
    setObjectName(QStringLiteral("tab_teachers"));
    z_teachers = new db::Query(QStringLiteral("z_teachers"), this);
    grid_teachers = new api::DbGrid(QStringLiteral("grid_teachers"), z_teachers, this);
    grid_teachers->setReadOnly(true);
    ed_fio_teacher = api::named<QLineEdit>(QStringLiteral("ed_fio_teacher"), this);
    api::RussianLayoutOnClick::install(ed_fio_teacher);
    btn_add_teacher = api::named<QPushButton>(QStringLiteral("btn_add_teacher"), QStringLiteral("Добавить"), this);
    btn_edit_teacher = api::named<QPushButton>(QStringLiteral("btn_edit_teacher"), QStringLiteral("Изменить"), this);
    api::connectAction(btn_add_teacher, &QPushButton::clicked, this, &TeachersPage::btn_add_teacherClick);
    api::connectAction(btn_edit_teacher, &QPushButton::clicked, this, &TeachersPage::btn_edit_teacherClick);
    // Keeping the box in step with the current row means "Изменить" starts from the selected
    // teacher's name.
    connect(z_teachers, &db::Query::currentChanged, this, [this] { showCurrentName(); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("ФИО преподавателя"), this));
    bar->addWidget(ed_fio_teacher, 1);
    bar->addWidget(btn_add_teacher);
    bar->addWidget(btn_edit_teacher);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_teachers, 1);
}

void TeachersPage::activate() {
    readTeachers();
    // Called once more after the read, so the box is filled even if opening the list does not
    // raise currentChanged.
    showCurrentName();
}

void TeachersPage::readTeachers() {
    database.open(*z_teachers, QStringLiteral("teachers"));
    grid_teachers->setColumnHiddenByName(kTeacherId, true);
    grid_teachers->setColumnTitle(kTeacherName, QStringLiteral("ФИО преподавателя"));
    grid_teachers->setColumnWidthByName(kTeacherName, 300);
}

void TeachersPage::showCurrentName() {
    // With an empty or unopened list, the box keeps whatever text it had.
    if (z_teachers->isOpen() && z_teachers->recordCount() > 0)
        ed_fio_teacher->setText(z_teachers->field(kTeacherName).asString());
}

void TeachersPage::btn_add_teacherClick() {
    auto add = database.statement(QStringLiteral("add_teacher"));
    // The box's text is sent as it stands; nothing here checks for an empty name.
    add->param(QStringLiteral("p_full_name")).setText(ed_fio_teacher->text());
    database.exec(*add);
    readTeachers();
    // Reached only if exec and the reread return normally.
    api::info(QStringLiteral("Преподаватель успешно добавлен"));
}

void TeachersPage::btn_edit_teacherClick() {
    // With no current teacher there is nothing to rename.
    if (!z_teachers->isOpen() || z_teachers->recordCount() == 0) return;
    // The id is taken before the reread so the same teacher can be found in the new list.
    const qint64 teacher = z_teachers->field(kTeacherId).asInteger();
    auto rename = database.statement(QStringLiteral("rename_teacher"));
    rename->param(QStringLiteral("p_fio_techer")).setText(ed_fio_teacher->text());
    rename->param(QStringLiteral("p_id_teacher")).setInteger(teacher);
    database.exec(*rename);
    readTeachers();
    // Stops on the row with the saved id, which makes it current; if no row matches, the walk ends
    // at eof.
    for (z_teachers->first(); !z_teachers->eof(); z_teachers->next())
        if (z_teachers->field(kTeacherId).asInteger() == teacher) break;
    api::info(QStringLiteral("Данные преподавателя успешно изменены"));
}

}  // namespace extraedu
