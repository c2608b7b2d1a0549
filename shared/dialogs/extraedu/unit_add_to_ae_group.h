#pragma once
// Tfrm_add_to_group "Добавление учащихся в группу": pupils of the school's classes joining an
// extra-education group on a date. The building list, the parallel tabs and the class tabs of
// the date choose a class; its pupils not yet in the group are listed with a tick each (see
// TickedPupils). "Добавить" enrols the ticked ones and closes. However the dialog is closed,
// btn_go carries the tag 666, so the caller always reads the group again. The caller sets
// the date and the group before showing it, and frees it.

#include "api_export.h"
#include "extraedu/enrolment_dialog.h"

class QMenu;
class QTabBar;
namespace db { class Query; }

namespace api {

class DbGrid;
class DbLookupCombo;
class TickedPupils;

class API_EXPORT Tfrm_add_to_group : public EnrolmentDialog {
    Q_OBJECT
public:
    explicit Tfrm_add_to_group(QWidget* parent = nullptr);

    void btn_goClick();

    db::Query* z_corpus;
    DbLookupCombo* db_school_corpus;
    QTabBar* ae_page_class;
    QTabBar* ae_page_class_liter;
    db::Query* z_struct;
    DbGrid* grid_struct;
    QMenu* popup_multi_action;

protected:
    void FormShow() override;

private:
    void db_school_corpusCloseUp();
    void ae_page_classChange();
    void ae_page_class_literChange();

    QString onDate() const;
    bool hasParallels(int corpus);
    bool fillParallels(int corpus);
    void fillClasses();
    void readPupils();

    db::Query* z_parallels;
    db::Query* z_classes;
    TickedPupils* ticks_;
    bool shown_ = false;  // the lists are built
};

}  // namespace api
