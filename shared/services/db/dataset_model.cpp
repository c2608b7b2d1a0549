/*
 * Presents a Query as a flat Qt table whose row and column counts come straight from the query's
 * visible records and fields. The query's signals are relayed as model resets, single-row inserts
 * and removals, and row-wide dataChanged. Display text is built per cell on request. Edits go
 * through the query's cursor and local edit buffer. The model itself keeps only column titles, the
 * read-only switch and the error handler.
 */
#include "db/dataset_model.h"

#include "db/value_text.h"

namespace db {

DatasetModel::DatasetModel(Query* query, QObject* parent) : QAbstractTableModel(parent), query_(query) {
    connect(query, &Query::reset, this, [this] { beginResetModel(); endResetModel(); });
    connect(query, &Query::recordChanged, this, [this](int row) {
        // A negative row has no cells to repaint, so it is skipped; otherwise every column of that
        // row is marked changed.
        if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(query, &Query::recordInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(query, &Query::recordRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
}

void DatasetModel::setTitle(const QString& fieldName, const QString& title) {
    // Keys are lower-cased, so the title matches the field whatever case either name is given in;
    // the header repaints only when the field is in the current result.
    titles_.insert(fieldName.toLower(), title);
    const int column = query_ ? query_->fieldIndex(fieldName) : -1;
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

QString DatasetModel::title(int column) const {
    const QString name = query_ ? query_->fieldName(column) : QString();
    return titles_.value(name.toLower(), name);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_ ? 0 : query_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_ ? 0 : query_->fieldCount();
}

QString DatasetModel::displayText(int row, int column) const {
    const Field f = query_->fieldAt(row, column);
    if (f.isNull()) return {};
    if (isNumericOid(query_->fieldTypeOid(column))) {
        QString text = f.asString();
        // Numeric types show a decimal comma, so server text "12.50" displays as "12,50".
        return text.replace(u'.', u',');
    }
    return f.asString();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!query_ || !index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    // Editors get the typed value rather than the formatted display text.
    case Qt::EditRole: return query_->valueAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumericOid(query_->fieldTypeOid(index.column())))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return title(section);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (query_ && query_->cachedUpdates() && !readOnly_) f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!query_ || role != Qt::EditRole || !index.isValid()) return false;
    try {
        // setFieldValue writes to the query's current record, so the cursor moves to the edited
        // row first; the move posts any open edit of another row.
        if (query_->recNo() != index.row()) query_->moveTo(index.row());
        query_->setFieldValue(index.column(), value);
        return true;
    } catch (...) {
        if (!errorHandler_) throw;
        errorHandler_(std::current_exception());
        return false;
    }
}

}  // namespace db
