#pragma once
// Tfrm_pupil_list: a list of pupils the caller has loaded into z_pupil_list (text,
// parameters, opening, column titles are the caller's); "Выбрать" marks btn_save with
// the tag 666 and closes, and the current row is the choice. Closed otherwise, it
// reports no choice. Freed by the caller.

#include <QDialog>

#include "api_export.h"

class QLabel;
class QPushButton;
namespace db { class Query; }

namespace api {

class DbGrid;

class API_EXPORT Tfrm_pupil_list : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_pupil_list(QWidget* parent = nullptr);

    void btn_saveClick();

    QLabel* lbl_caption;
    db::Query* z_pupil_list;
    DbGrid* grid_pupil_list;
    QPushButton* btn_save;
};

}  // namespace api
