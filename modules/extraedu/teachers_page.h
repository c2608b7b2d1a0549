#pragma once
// "Педагогический состав": the school's teachers; "Добавить" adds one with the name typed in
// the box, "Изменить" renames the current one to it.

#include "ae_page.h"

class QLineEdit;
class QPushButton;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace extraedu {

class TeachersPage : public AePage {
public:
    explicit TeachersPage(QWidget* parent = nullptr);
    void activate() override;

private:
    void readTeachers();
    void showCurrentName();
    void btn_add_teacherClick();
    void btn_edit_teacherClick();

    db::Query* z_teachers = nullptr;
    api::DbGrid* grid_teachers = nullptr;
    QLineEdit* ed_fio_teacher = nullptr;
    QPushButton* btn_add_teacher = nullptr;
    QPushButton* btn_edit_teacher = nullptr;
};

}  // namespace extraedu
