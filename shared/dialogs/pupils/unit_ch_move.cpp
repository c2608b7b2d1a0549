/*
 * Builds a dialog for choosing the class a pupil moves into. The building combo is bound to
 * z_move_corpus and the class grid to z_move_paralel. Each show loads the buildings, selects the
 * caller's corpus_id and lists that building's classes on on_date. A user choice in the combo
 * relists the classes. "Подтвердить" copies the current grid row's class_id, tags btn_go and
 * accepts.
 */
#include "pupils/unit_ch_move.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "lookups/dm_api_lookups.h"
#include "pupils/pupil_movement_db.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_ch_move);

Tfrm_ch_move::Tfrm_ch_move(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ch_move"));
    setWindowTitle(QStringLiteral("frm_ch_move"));
    resize(360, 420);
    z_move_corpus = new db::Query(this);
    z_move_corpus->setObjectName(QStringLiteral("z_move_corpus"));
    z_move_paralel = new db::Query(this);
    z_move_paralel->setObjectName(QStringLiteral("z_move_paralel"));
    combo_corpus = new DbLookupCombo(this);
    combo_corpus->setObjectName(QStringLiteral("combo_corpus"));
    // The combo's key is corpus_id, and it shows name.
    combo_corpus->setQuery(z_move_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    grid_paralel = new DbGrid(this);
    grid_paralel->setObjectName(QStringLiteral("grid_paralel"));
    grid_paralel->setQuery(z_move_paralel);
    grid_paralel->setReadOnly(true);
    // Edit triggers are switched off as well as read-only, so no cell editor opens.
    grid_paralel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btn_go = new QPushButton(QStringLiteral("Подтвердить"), this);
    btn_go->setObjectName(QStringLiteral("btn_go"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(combo_corpus, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_paralel, 1);
    layout->addWidget(btn_go, 0, Qt::AlignRight);

    // activated fires only on a user choice, so the setKeyValue in FormShow does not trigger a
    // second reload.
    connectAction(combo_corpus, &QComboBox::activated, this, &Tfrm_ch_move::combo_corpusChange);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_ch_move::btn_goClick);
}

void Tfrm_ch_move::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs under runGuarded, so a failure while loading is handled there rather than
    // escaping the show event.
    runGuarded([this] { FormShow(); });
}

void Tfrm_ch_move::FormShow() {
    Tapi_dm_lookups::get_list_corpus(*z_move_corpus);
    // corpus_id must be set by the caller before the dialog is shown. The combo is set before
    // read_classes, which reads the building from the combo and not from corpus_id.
    combo_corpus->setKeyValue(corpus_id);
    read_classes();
}

void Tfrm_ch_move::combo_corpusChange() { read_classes(); }

void Tfrm_ch_move::read_classes() {
    pupilMovementDialogs().prepare(*z_move_paralel, QStringLiteral("Tfrm_ch_move.classes_of_building"));
    // Only the date part of on_date is sent, as short date text.
    z_move_paralel->param(QStringLiteral("on_date")).setText(toShortDate(on_date.date()));
    // A combo with no matching key gives 0 here through toInt.
    z_move_paralel->param(QStringLiteral("corpus_id")).setInteger(combo_corpus->keyValue().toInt());
    // The statement is opened through pupilMovementDialogs().open, not the query's own open, so
    // the module's failure policy applies.
    pupilMovementDialogs().open(*z_move_paralel);
    // Hidden columns and titles are reapplied after every open because each open refreshes the
    // grid's columns.
    for (const char* hidden : {"class_id", "corpus_id", "paralel_id"})
        grid_paralel->setColumnHiddenByName(QString::fromLatin1(hidden), true);
    grid_paralel->setColumnTitle(QStringLiteral("class_name"), QStringLiteral("Класс"));
    grid_paralel->setColumnWidthByName(QStringLiteral("class_name"), 150);
}

void Tfrm_ch_move::btn_goClick() {
    // The class is taken from the query's current row, which the grid selection moves. A closed or
    // empty result gives class_id 0, and the dialog is still accepted.
    class_id = z_move_paralel->isOpen() && z_move_paralel->recordCount() > 0
                   ? int(z_move_paralel->field(QStringLiteral("class_id")).asInteger())
                   : 0;
    setTag(btn_go, kTagConfirmed);
    accept();
}

}  // namespace api
