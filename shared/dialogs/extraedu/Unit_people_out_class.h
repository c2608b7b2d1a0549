#pragma once
// Tfrm_people_out_class "Список учеников вне классного состава": pupils of the school's card
// file who are in no class on the date and not in the group, searched by last name
// (ed_find), each with a tick (see TickedPupils). "Добавить" enrols the ticked ones and
// closes; however the dialog is closed, btn_go carries the tag 666 so that the caller reads
// the group again. The caller sets the date and the group before showing it, and frees it.

#include "api_export.h"
#include "extraedu/enrolment_dialog.h"

class QLineEdit;
class QMenu;
namespace db { class Query; }

namespace api {

class DbGrid;
class TickedPupils;

class API_EXPORT Tfrm_people_out_class : public EnrolmentDialog {
    Q_OBJECT
public:
    explicit Tfrm_people_out_class(QWidget* parent = nullptr);

    void btn_goClick();

    QLineEdit* ed_find;
    db::Query* z_people_w_class;
    DbGrid* grid_people_w_class;
    QMenu* popup_people;

protected:
    void FormShow() override;

private:
    void readPupils();
    void ed_findChange();

    TickedPupils* ticks_;
    bool shown_ = false;  // the list was read
};

}  // namespace api
