/*
 * Builds the shared controls of a pupil or account list from the list's name: the query, a
 * read-only grid, the search row, four buttons, the count label and the grid's context menu. Each
 * is named after that name through api::named. The query's filter passes a row when both the
 * page's optional filterToo and the search column accept it. refilter applies the filter again and
 * updates the count. The page calls layOut to place everything, with its own controls between the
 * search buttons and the refresh and export buttons.
 */
#include "list_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "reports/dm_api_reports.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"
#include "widgets/search_column.h"

namespace staffdesk {

ListControls::ListControls(const QString& name, const QString& defaultField, const QString& templateName, QWidget* owner)
    : QObject(owner), owner_(owner), defaultField_(defaultField) {
    query_ = new db::Query(QStringLiteral("z_") + name, owner);
    grid_ = api::named<api::DbGrid>(QStringLiteral("grid_") + name, owner);
    grid_->setQuery(query_);
    grid_->setReadOnly(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    label_ = api::named<QLabel>(QStringLiteral("lbl_%1_field").arg(name), owner);
    box_ = api::named<QLineEdit>(QStringLiteral("ed_") + name, owner);
    api::RussianLayoutOnClick::install(box_);
    search_ = new api::SearchColumn(grid_, label_, box_);
    // An unset filterToo means only the search decides; the filter is evaluated row by row
    // whenever the query is filtered.
    query_->setFilter([this](const db::Query& q) { return (!filterToo || filterToo(q)) && search_->accepts(q); });
    auto* go = api::named<QPushButton>(QStringLiteral("btn_%1_filter").arg(name), QStringLiteral("Установить"), owner);
    auto* undo = api::named<QPushButton>(QStringLiteral("btn_%1_unfilter").arg(name), QStringLiteral("Снять"), owner);
    api::connectAction(go, &QPushButton::clicked, this, &ListControls::setFilter);
    api::connectAction(undo, &QPushButton::clicked, this, &ListControls::clearFilter);

    auto* refresh = api::named<QPushButton>(QStringLiteral("btn_%1_refresh").arg(name), QStringLiteral("Обновить список"), owner);
    // The refresh button does nothing while the page has set no reload.
    api::connectAction(refresh, &QPushButton::clicked, this, [this] { if (reload) reload(); });
    auto* excel = api::named<QToolButton>(QStringLiteral("btn_%1_excel").arg(name), owner);
    excel->setText(QStringLiteral("Excel"));
    excel->setToolTip(QStringLiteral("Импорт в Excel"));
    // templateName is captured by value because the constructor's argument does not outlive the
    // call.
    api::connectAction(excel, &QToolButton::clicked, this,
                       [this, templateName] { api::Tapi_dm_reports::exportDataset(*query_, templateName, {grid_}); });
    // layOut reads these by position: 0 "Установить", 1 "Снять", 2 refresh, 3 Excel, so this order
    // must stay.
    buttons_ = {go, undo, refresh, excel};
    count_ = api::named<QLabel>(QStringLiteral("lbl_count_") + name, owner);

    popup_ = api::named<QMenu>(QStringLiteral("popup_") + name, owner);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the click in viewport coordinates, which are mapped to the screen for the
    // popup.
    api::connectAction(grid_, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& pos) { popup_->popup(grid_->viewport()->mapToGlobal(pos)); });
}

void ListControls::layOut(const QList<QWidget*>& ownControls) {
    auto* top = new QHBoxLayout;
    top->addWidget(label_);
    top->addWidget(box_);
    top->addWidget(buttons_[0]);
    top->addWidget(buttons_[1]);
    top->addSpacing(12);
    for (QWidget* w : ownControls) top->addWidget(w);
    top->addSpacing(12);
    top->addWidget(buttons_[2]);
    top->addWidget(buttons_[3]);
    top->addStretch(1);
    top->addWidget(count_);
    // The vertical layout is installed on the owner, so layOut is meant for one call per owner;
    // the grid gets stretch 1 and takes the spare height.
    auto* layout = new QVBoxLayout(owner_);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
}

void ListControls::refilter() {
    // The filter is turned off and back on so that it is applied again even when it was already
    // on; the count is then of the rows that pass.
    query_->setFiltered(false);
    query_->setFiltered(true);
    count_->setText(QStringLiteral("Всего учащихся - ") + QString::number(query_->recordCount()));
}

void ListControls::setFilter() { refilter(); }

// The box is emptied and the default column restored before refilter, so the rows are filtered
// with an empty search; the first row then becomes current.
void ListControls::clearFilter() {
    box_->clear();
    resetSearch();
    refilter();
    query_->first();
}

void ListControls::resetSearch() { search_->setField(defaultField_); }

}  // namespace staffdesk
