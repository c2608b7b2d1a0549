/*
 * Keeps a table view and a query on the same row in both directions: followQuery moves the view
 * when the query signals, currentChanged moves the query when the user moves, and syncing_ stops
 * each from echoing the other. The grid owns a DatasetModel made for the query, whose errors go to
 * the application's handler. Widening is coalesced through fitPending_ and a zero-delay timer into
 * one fitColumns pass.
 */
#include "widgets/db_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <exception>

#include "app_exception.h"
#include "db/dataset_model.h"
#include "db/query.h"

namespace api {

namespace {
constexpr int kMeasuredRows = 50;  // rows whose text a column is widened to
constexpr int kWidestFit = 400;    // a column is never widened beyond this by its text
}  // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(false);
    setWordWrap(false);
    // Fixed sizes: no measuring of contents, whatever the number of rows.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
}

DbGrid::DbGrid(const QString& objectName, db::Query* query, QWidget* parent) : DbGrid(parent) {
    setObjectName(objectName);
    setQuery(query);
}

void DbGrid::setQuery(db::Query* query) {
    if (query_) disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    auto* old = model_;
    model_ = query ? new db::DatasetModel(query, this) : nullptr;
    if (model_) model_->setErrorHandler(api::handleException);
    setModel(model_);
    // The old model is deleted only after the view has been given the new one, so the view never
    // holds a deleted model.
    delete old;
    if (!query) return;
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &DbGrid::scheduleColumnFit);
    connect(query, &db::Query::currentChanged, this, &DbGrid::followQuery);
    // After a reset the view's row is taken from the query again and the columns are refitted.
    connect(query, &db::Query::reset, this, [this] {
        followQuery(query_ ? query_->recNo() : -1);
        scheduleColumnFit();
    });
    followQuery(query->recNo());
    scheduleColumnFit();
}

int DbGrid::columnOf(const QString& fieldName) const {
    return query_ ? query_->fieldIndex(fieldName) : -1;
}

void DbGrid::setColumnTitle(const QString& fieldName, const QString& title) {
    if (model_) model_->setTitle(fieldName, title);
}

void DbGrid::setColumnWidthByName(const QString& fieldName, int width) {
    const int column = columnOf(fieldName);
    if (column < 0) return;
    setColumnWidth(column, width);
    scheduleColumnFit();
}

void DbGrid::setColumnHiddenByName(const QString& fieldName, bool hidden) {
    const int column = columnOf(fieldName);
    if (column < 0) return;
    setColumnHidden(column, hidden);
    if (!hidden) scheduleColumnFit();
}

void DbGrid::scheduleColumnFit() {
    // Many set-up calls in one turn of the event loop lead to a single fit, run once control
    // returns to the loop.
    if (fitPending_) return;
    fitPending_ = true;
    QTimer::singleShot(0, this, &DbGrid::fitColumns);
}

void DbGrid::fitColumns() {
    fitPending_ = false;
    if (!model_) return;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (isColumnHidden(column) || columnWidth(column) <= 0) continue;
        const int wanted = qMin(contentsWidth(column), kWidestFit);
        // Columns are only widened: a title needing 60 px and rows needing 520 px give min(520,
        // 400) = 400, applied only to a column narrower than 400.
        if (wanted > columnWidth(column)) setColumnWidth(column, wanted);
    }
}

// The width the title and the first rows' text of a column need, with the grid line.
int DbGrid::contentsWidth(int column) const {
    int width = horizontalHeader()->sectionSizeHint(column);
    const int rows = qMin(model_->rowCount(), kMeasuredRows);
    for (int row = 0; row < rows; ++row)
        width = qMax(width, sizeHintForIndex(model_->index(row, column)).width());
    return width + (showGrid() ? 1 : 0);
}

void DbGrid::setReadOnly(bool on) {
    if (model_) model_->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

// The query moved (navigator, code): put the view's cursor on the same row.
void DbGrid::followQuery(int row) {
    if (syncing_ || !model_) return;
    // The guard stops setCurrentIndex from moving the query back through currentChanged.
    syncing_ = true;
    const int column = qMax(0, currentIndex().column());
    // A row outside the model, such as -1 for no record, leaves the view's cursor where it is.
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// The user moved: move the query too. Moving off an edited record posts it; when the post
// fails the view goes back to that record and the error is reported like any other.
void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A move within the row the query already has is skipped, so changing column posts nothing.
    if (syncing_ || !query_ || !current.isValid() || current.row() == query_->recNo()) return;
    try {
        query_->moveTo(current.row());
    } catch (...) {
        const auto error = std::current_exception();
        // The view returns to the record the query stayed on before the error is shown.
        followQuery(query_->recNo());
        handleException(error);
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    // While a cell editor is open the keys go to the editor, not to the query.
    if (query_ && state() != QAbstractItemView::EditingState) {
        try {
            if (event->key() == Qt::Key_Escape && query_->isModified()) {
                query_->cancel();
                return;
            }
            if (event->key() == Qt::Key_Insert && query_->isOpen()) {
                // A pending edit is posted first; a failing post throws before the insert and is
                // reported below.
                query_->post();
                query_->insert();
                return;
            }
            // Down on the last row of a browsing query appends a record, but only where the
            // current cell could be edited.
            if (event->key() == Qt::Key_Down && query_->isOpen() && query_->recNo() == query_->recordCount() - 1 &&
                query_->state() == db::Query::State::Browse && model_ && (model_->flags(currentIndex()) & Qt::ItemIsEditable)) {
                query_->append();
                return;
            }
        } catch (...) {
            handleException(std::current_exception());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

}  // namespace api
