#pragma once
// Tfrm_ch_move: the class a pupil is moved into. The caller gives the date and the building
// (on_date, corpus_id), shows it and, when btn_go's tag is 666, reads the chosen class_id
// (0 when the building has no classes on the date) and its display name from z_move_paralel.

#include <QDateTime>
#include <QDialog>

#include "api_export.h"

class QPushButton;

namespace db { class Query; }

namespace api {

class DbGrid;
class DbLookupCombo;

class API_EXPORT Tfrm_ch_move : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ch_move(QWidget* parent = nullptr);

    void FormShow();
    void combo_corpusChange();
    void btn_goClick();
    // The classes of the chosen building on the date.
    void read_classes();

    QDateTime on_date;
    int corpus_id = 0;
    int class_id = 0;

    DbLookupCombo* combo_corpus;
    db::Query* z_move_corpus;
    db::Query* z_move_paralel;
    DbGrid* grid_paralel;
    QPushButton* btn_go;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace api
