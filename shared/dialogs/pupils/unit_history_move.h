#pragma once
// Tfrm_history_move: the movement documents of one pupil. The caller sets the caption, loads
// either the pupil's history for the signed-in school (get_history_move: documents of this
// school can be cancelled from "Удалить документ", after a question, with a message when it
// is done) or across all schools (get_global_history_move: nothing to cancel, the item is
// disabled), shows it modally and frees it. A cancelled document closes the dialog. Names
// are shown whole: the columns fit their text.

#include <QDialog>

#include "api_export.h"

class QAction;
class QMenu;

namespace db { class Query; }

namespace api {

class DbGrid;
class DbNavigator;

class API_EXPORT Tfrm_history_move : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_history_move(QWidget* parent = nullptr);

    void get_history_move(db::Query& query, int accountId);
    void get_global_history_move(db::Query& query, int accountId);
    void do_doc_cancel_on_school(int docNumber, int docClass);
    void del_docClick();

    DbGrid* grid_history;
    db::Query* z_history;
    QMenu* popup_actions;
    QAction* del_doc;
    DbNavigator* navigator;
};

}  // namespace api
