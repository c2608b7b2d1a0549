/*
 * Shows the rations of one building of a school. The building combo is filled from the school's
 * buildings, and the ration list is read for the chosen building, in the order last picked by a
 * header click. activate fills the buildings, resets the order to daily_ration_id and reads the
 * list, so the page always opens in that order. Choosing a building or clicking a title reads the
 * list again.
 */
#include "rations_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "db/query.h"
#include "meals/Unit_ration_sp_info.h"
#include "registry.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace staffdesk {

RationsPage::RationsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_avallible_rations"));
    z_rations_corpus = new db::Query(QStringLiteral("z_rations_corpus"), this);
    db_rations_corpus = api::named<api::DbLookupCombo>(QStringLiteral("db_rations_corpus"), this);
    // The combo's key is corpus_id, which get_avallible_ration passes as the corpus parameter.
    db_rations_corpus->setQuery(z_rations_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    db_rations_corpus->setMinimumWidth(280);
    api::connectAction(db_rations_corpus, &QComboBox::activated, this, &RationsPage::get_avallible_ration);

    z_avallible_rations = new db::Query(QStringLiteral("z_avallible_rations"), this);
    grid_avallible_rations = api::named<api::DbGrid>(QStringLiteral("grid_avallible_rations"), this);
    grid_avallible_rations->setQuery(z_avallible_rations);
    grid_avallible_rations->setReadOnly(true);
    grid_avallible_rations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // a click on a title orders the rations by its column
    grid_avallible_rations->horizontalHeader()->setSectionsClickable(true);
    api::connectAction(grid_avallible_rations->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The clicked column's field name becomes the order; a click on the "name" column, for
        // example, reads "get_avallible_ration.name".
        order_ = z_avallible_rations->fieldName(column);
        get_avallible_ration();
    });
    api::connectAction(grid_avallible_rations, &QAbstractItemView::doubleClicked, this,
                       &RationsPage::grid_avallible_rationsDblClick);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(db_rations_corpus);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_avallible_rations, 1);
}

void RationsPage::activate() {
    fillBuildings();
    order_ = QStringLiteral("daily_ration_id");
    get_avallible_ration();
}

void RationsPage::fillBuildings() {
    // When no school has been set through setSchool, the first school the server returns is used
    // and kept.
    if (school_.isEmpty()) school_ = database.scalar(*database.statement(QStringLiteral("first_school"))).toString();
    database.open(*z_rations_corpus, QStringLiteral("get_list_corpus_selected_school"), school_);
    // The first building is chosen so the ration list has a corpus to read.
    db_rations_corpus->setCurrentIndex(0);
}

// Each order is a statement of its own ("get_avallible_ration.<column>"): no column name is
// spliced into the text, and a column without one is refused before anything is sent.
void RationsPage::get_avallible_ration() {
    database.prepare(*z_avallible_rations, QStringLiteral("get_avallible_ration.") + order_, school_);
    z_avallible_rations->param(QStringLiteral("corpus")).setInteger(db_rations_corpus->keyValue().toInt());
    database.open(*z_avallible_rations);
    // Titles and width are reapplied after every read of the list.
    grid_avallible_rations->setColumnTitle(QStringLiteral("daily_ration_id"), QStringLiteral("Код"));
    grid_avallible_rations->setColumnTitle(QStringLiteral("name"), QStringLiteral("Рацион"));
    grid_avallible_rations->setColumnWidthByName(QStringLiteral("name"), 400);
}

void RationsPage::grid_avallible_rationsDblClick() {
    // Nothing opens on a closed or empty list, since there is no ration to show.
    if (!z_avallible_rations->isOpen() || z_avallible_rations->recordCount() == 0) return;
    std::unique_ptr<api::Tfrm_ration_sp_info> dialog(
        api::createRegistered<api::Tfrm_ration_sp_info>(QStringLiteral("Tfrm_ration_sp_info"), this));
    // The dialog is told only which ration to show.
    dialog->ration_id = int(z_avallible_rations->field(QStringLiteral("daily_ration_id")).asInteger());
    dialog->exec();
}

}  // namespace staffdesk
