/*
 * Runs SQL through libpq and holds the result as a browsable, locally editable record set.
 * Statement text is kept as lines whose :name placeholders become Param objects, and open() keeps
 * the result, converting each cell from server text only when it is read. records_ holds one entry
 * per result row, with optional locally posted values that override the server text. visible_ maps
 * the rows the cursor and grid see, after any filter, to record indexes. Edits collect in buffer_
 * for editRecord_ until post() stores them or cancel() drops them, and each change is signalled
 * for views.
 */
#include "db/query.h"

#include <algorithm>

#include <libpq-fe.h>

#include "db/connection.h"
#include "db/db_error.h"
#include "db/named_sql.h"
#include "db/value_text.h"

namespace db {

namespace {

// Builds the DbError for a failed result; r may be null when libpq returned no result, and then
// the connection's message is used.
DbError errorFromResult(PGconn* conn, PGresult* r) {
    auto fieldText = [r](int code) {
        return r ? QString::fromUtf8(PQresultErrorField(r, code)) : QString();
    };
    QString message = fieldText(PG_DIAG_MESSAGE_PRIMARY);
    QString state = fieldText(PG_DIAG_SQLSTATE);
    if (message.isEmpty()) {
        message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    }
    // A result without a state on a broken connection gets 08006, so isConnectionFailure holds for
    // it.
    if (state.isEmpty() && PQstatus(conn) != CONNECTION_OK) state = QStringLiteral("08006");
    QString detail = fieldText(PG_DIAG_MESSAGE_DETAIL);
    // For the lock-timeout, statement-timeout and deadlock states, the Russian text replaces the
    // message and the server's primary message moves to the front of the detail.
    const QString waitMessage = DbError::waitEndedMessage(state);
    if (!waitMessage.isEmpty()) {
        // the server's own words stay in the detail for the log and the details button
        detail = detail.isEmpty() ? message : message + u'\n' + detail;
        message = waitMessage;
    }
    return DbError(message, state, detail, fieldText(PG_DIAG_MESSAGE_HINT));
}

}  // namespace

Query::Query(QObject* parent) : QObject(parent) {}
Query::Query(Connection* connection, QObject* parent) : QObject(parent), connection_(connection) {}
Query::Query(const QString& objectName, QObject* parent) : QObject(parent) { setObjectName(objectName); }
Query::~Query() = default;

// --- statement text ----------------------------------------------------------------------

void Query::clearSql() {
    sqlLines_.clear();
    params_.clear();
}

void Query::addSql(const QString& line) {
    sqlLines_.append(line);
    refreshParams();
}

void Query::setSql(const QString& text) {
    sqlLines_ = text.split(u'\n');
    // Values bound to the previous text are dropped here, unlike addSql, which keeps them for
    // names still present.
    params_.clear();
    refreshParams();
}

// The parameters are those of the whole text as it stands, parsed as it will be sent: a
// quote or comment opened on an earlier line decides what a name on a later one is. Values
// bound earlier are kept.
void Query::refreshParams() {
    std::vector<Param> params;
    for (const QString& name : parseNamedSql(sql()).names) {
        auto known = std::find_if(params_.begin(), params_.end(),
                                  [&](const Param& p) { return p.name().compare(name, Qt::CaseInsensitive) == 0; });
        // The list follows the order of first appearance in the text; a name no longer in the text
        // loses its param and value.
        if (known != params_.end()) params.push_back(*known);
        else params.emplace_back(name);
    }
    params_ = std::move(params);
}

Param& Query::param(const QString& name) {
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return p;
    throw DbError(QStringLiteral("Параметр :%1 не найден в тексте запроса").arg(name));
}

QStringList Query::paramNames() const {
    QStringList names;
    for (const Param& p : params_) names << p.name();
    return names;
}

// --- running -------------------------------------------------------------------------------

Connection& Query::boundConnection() const {
    if (!connection_ || !connection_->isOpen()) {
        if (connection_) connection_->throwConnectionError();
        throw DbError(QStringLiteral("Нет соединения с базой данных"), QStringLiteral("08003"));
    }
    return *connection_;
}

void Query::run(bool keepResult) {
    Connection& c = boundConnection();
    const NamedSql parsed = parseNamedSql(sql());
    // Inside an open transaction with statement rollback on, the statement runs under a savepoint,
    // so a failure undoes only this statement and the transaction stays usable.
    const bool savepoint = c.statementRollback() && PQtransactionStatus(c.handle()) == PQTRANS_INTRANS;
    if (savepoint) c.execute(QStringLiteral("savepoint dorv_statement"));
    PGresult* r = nullptr;
    // Without placeholders, and unless singleStatement_ is set, PQexec sends the text as is and
    // may run several commands; otherwise PQexecParams sends one statement with its parameters as
    // text.
    if (parsed.names.isEmpty() && !singleStatement_) {
        r = PQexec(c.handle(), parsed.text.constData());  // may hold several commands
    } else {
        const int n = int(parsed.names.size());
        std::vector<unsigned> types(n);
        std::vector<QByteArray> texts(n);
        std::vector<const char*> values(n);
        for (int i = 0; i < n; ++i) {
            const Param& p = param(parsed.names[i]);
            types[i] = p.oid();
            texts[i] = p.text();
            // A null parameter is passed as a null pointer; the type oids tell the server how to
            // read each text.
            values[i] = p.isNull() ? nullptr : texts[i].constData();
        }
        r = PQexecParams(c.handle(), parsed.text.constData(), n, types.data(), values.data(),
                         nullptr, nullptr, 0);
    }
    // A null r from libpq reads as a fatal status and takes the error path, where errorFromResult
    // falls back to the connection's message.
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        DbError error = errorFromResult(c.handle(), r);
        PQclear(r);
        if (savepoint) c.execute(QStringLiteral("rollback to savepoint dorv_statement; release savepoint dorv_statement"));
        throw error;
    }
    // The savepoint is released only while the transaction is still open, since the statement
    // itself may have ended it.
    if (savepoint && PQtransactionStatus(c.handle()) == PQTRANS_INTRANS)
        c.execute(QStringLiteral("release savepoint dorv_statement"));
    const char* affected = PQcmdTuples(r);
    // Commands that report no row count give an empty string, which is counted as 0.
    rowsAffected_ = (affected && *affected) ? QByteArray(affected).toLongLong() : 0;
    if (!keepResult) {
        PQclear(r);
        return;
    }
    keep(r);
}

void Query::keep(PGresult* r) {
    // The result is shared with PQclear as its deleter, so it is freed when the last holder lets
    // go.
    result_.reset(r, PQclear);
    columns_.clear();
    const int nf = PQnfields(r);
    columns_.reserve(nf);
    for (int i = 0; i < nf; ++i)
        columns_.push_back({QString::fromUtf8(PQfname(r, i)), unsigned(PQftype(r, i))});
    const int nt = PQntuples(r);
    records_.assign(size_t(nt), Record{});
    // Each record starts with no local values and points at its own result row through source.
    for (int i = 0; i < nt; ++i) records_[size_t(i)].source = i;
}

void Query::open() {
    // close() emits reset only when something was open; the later reset reports the new result.
    close();
    run(true);
    state_ = State::Browse;
    rebuildVisible();
    emit reset();
    emit stateChanged();
}

void Query::openWith(PGresult* r) {
    close();
    const auto status = PQresultStatus(r);
    // Unlike run(), an empty-query status is refused here. On failure the result is freed before
    // the error is thrown; on success the query owns it.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        DbError error = errorFromResult(boundConnection().handle(), r);
        PQclear(r);
        throw error;
    }
    const char* affected = PQcmdTuples(r);
    rowsAffected_ = (affected && *affected) ? QByteArray(affected).toLongLong() : 0;
    keep(r);
    state_ = State::Browse;
    rebuildVisible();
    emit reset();
    emit stateChanged();
}

void Query::exec() {
    // exec() leaves the set closed: the statement's result is not kept, only its affected-row
    // count.
    close();
    run(false);
}

void Query::close() {
    const bool wasOpen = state_ != State::Inactive;
    state_ = State::Inactive;
    result_.reset();
    columns_.clear();
    records_.clear();
    visible_.clear();
    buffer_.clear();
    editRecord_ = -1;
    cursor_ = -1;
    eof_ = bof_ = true;
    // A query that was already closed emits nothing, so repeated close() calls give views no extra
    // reset.
    if (wasOpen) {
        emit reset();
        emit stateChanged();
    }
}

// --- records ---------------------------------------------------------------------------------

void Query::rebuildVisible() {
    visible_.clear();
    visible_.reserve(records_.size());
    if (filtered_ && filter_) {
        for (int i = 0; i < int(records_.size()); ++i) {
            // While the filter runs, currentRecordIndex returns the record under test, so the
            // filter reads that record through field().
            probeRecord_ = i;
            bool keep = false;
            try {
                keep = filter_(*this);
            } catch (...) {
                // The probe is cleared even when the filter throws; otherwise later field() reads
                // would go to the tested record.
                probeRecord_ = -1;
                throw;
            }
            if (keep) visible_.push_back(i);
        }
        probeRecord_ = -1;
    } else {
        for (int i = 0; i < int(records_.size()); ++i) visible_.push_back(i);
    }
    // The cursor lands on the first visible row with bof set; an empty set has the cursor at -1
    // and both bof and eof set.
    cursor_ = visible_.empty() ? -1 : 0;
    eof_ = bof_ = visible_.empty();
    if (!visible_.empty()) bof_ = true, eof_ = false;
}

void Query::setCursor(int row) {
    if (row == cursor_) return;
    // Moving off a row posts its open edit; if beforePost throws, the cursor stays where it was.
    if (isModified()) post();
    cursor_ = row;
    emit currentChanged(row);
}

void Query::first() {
    if (visible_.empty()) { eof_ = bof_ = true; return; }
    setCursor(0);
    bof_ = true;
    eof_ = false;
}

void Query::last() {
    if (visible_.empty()) { eof_ = bof_ = true; return; }
    setCursor(int(visible_.size()) - 1);
    eof_ = false;
    bof_ = false;
}

void Query::next() {
    bof_ = false;
    // At the last row next() only sets eof: with three rows and the cursor at 2, the cursor stays
    // at 2.
    if (cursor_ + 1 >= int(visible_.size())) { eof_ = true; return; }
    setCursor(cursor_ + 1);
}

void Query::prior() {
    eof_ = false;
    if (cursor_ <= 0) { bof_ = true; return; }
    setCursor(cursor_ - 1);
}

void Query::moveTo(int row) {
    if (row < 0 || row >= int(visible_.size())) return;
    setCursor(row);
    bof_ = row == 0;
    eof_ = false;
}

QString Query::fieldName(int column) const {
    return column >= 0 && column < fieldCount() ? columns_[size_t(column)].name : QString();
}

int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (columns_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

unsigned Query::fieldTypeOid(int column) const { return columns_.at(size_t(column)).oid; }

bool Query::fieldIsText(int column) const { return isTextOid(fieldTypeOid(column)); }

int Query::currentRecordIndex() const {
    // A filter probe takes precedence over the cursor; otherwise the visible row maps to its
    // record, or -1 when there is no current row.
    if (probeRecord_ >= 0) return probeRecord_;
    return cursor_ >= 0 && cursor_ < int(visible_.size()) ? visible_[size_t(cursor_)] : -1;
}

Field Query::field(const QString& name) const {
    const int column = fieldIndex(name);
    if (column < 0) throw DbError(QStringLiteral("Поле %1 не найдено").arg(name));
    return Field(this, currentRecordIndex(), column);
}

QVariant Query::oldValue(const QString& name) const {
    const int column = fieldIndex(name);
    if (column < 0) throw DbError(QStringLiteral("Поле %1 не найдено").arg(name));
    const int record = currentRecordIndex();
    // A record being inserted has no old value; otherwise the last posted local value, or else the
    // server's value, is returned, never the edit buffer.
    if (record < 0 || state_ == State::Insert) return {};
    const Record& rec = records_[size_t(record)];
    if (rec.values) return (*rec.values)[size_t(column)];
    return convert(rec.source, column);
}

Field Query::field(int column) const {
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Поле с номером %1 не найдено").arg(column));
    return Field(this, currentRecordIndex(), column);
}

Field Query::fieldAt(int row, int column) const {
    // row is a visible row; an out-of-range row gives a Field on record -1, which reads as null.
    return Field(this, row >= 0 && row < int(visible_.size()) ? visible_[size_t(row)] : -1, column);
}

QVariant Query::valueAt(int row, int column) const { return fieldAt(row, column).value(); }
bool Query::isNullAt(int row, int column) const { return fieldAt(row, column).isNull(); }

QString Query::rawTextAt(int row, int column) const {
    if (row < 0 || row >= int(visible_.size())) return {};
    return cellText(visible_[size_t(row)], column);
}

QVariant Query::convert(int source, int column) const {
    PGresult* r = result_.get();
    // Each call converts the server text anew by the column's type oid; nothing is cached.
    if (PQgetisnull(r, source, column)) return {};
    return valueFromServerText(PQgetvalue(r, source, column), PQgetlength(r, source, column),
                               columns_[size_t(column)].oid);
}

QVariant Query::cell(int record, int column) const {
    if (record < 0 || record >= int(records_.size()) || column < 0 || column >= fieldCount())
        return {};
    // Values are looked up in the open edit buffer first, then in locally posted values, then in
    // the server text.
    if (record == editRecord_) return buffer_[size_t(column)];
    const Record& rec = records_[size_t(record)];
    if (rec.values) return (*rec.values)[size_t(column)];
    return convert(rec.source, column);
}

bool Query::cellIsNull(int record, int column) const {
    if (record < 0 || record >= int(records_.size()) || column < 0 || column >= fieldCount())
        return true;
    const Record& rec = records_[size_t(record)];
    if (record != editRecord_ && !rec.values)
        return PQgetisnull(result_.get(), rec.source, column);
    return cell(record, column).isNull();
}

QString Query::cellText(int record, int column) const {
    if (record < 0 || record >= int(records_.size()) || column < 0 || column >= fieldCount())
        return {};
    const Record& rec = records_[size_t(record)];
    if (record != editRecord_ && !rec.values)
        return QString::fromUtf8(PQgetvalue(result_.get(), rec.source, column),
                                 PQgetlength(result_.get(), rec.source, column));
    // Edited or posted cells give QVariant::toString of the local value rather than the server's
    // text.
    return cell(record, column).toString();
}

// --- filter ------------------------------------------------------------------------------------

void Query::setFilter(RecordFilter filter) {
    filter_ = std::move(filter);
    // While the set is unfiltered, the new filter is only stored; it takes effect at
    // setFiltered(true).
    if (filtered_ && isOpen()) {
        rebuildVisible();
        emit reset();
    }
}

void Query::setFiltered(bool on) {
    if (on == filtered_) return;
    // An open edit is posted before the visible rows are rebuilt and the cursor returns to the
    // first row.
    if (isModified()) post();
    filtered_ = on;
    if (isOpen()) {
        rebuildVisible();
        emit reset();
    }
}

void Query::setPrefixFilter(const QString& fieldName, const QString& text) {
    // Matching ignores case through toUpper on both sides: text "ab" keeps "ABC" and "abd", and
    // empty text keeps every record.
    const QString prefix = text.toUpper();
    const int column = fieldIndex(fieldName);
    if (column < 0) throw DbError(QStringLiteral("Поле %1 не найдено").arg(fieldName));
    // Clearing the flag stops setFilter from rebuilding and makes setFiltered(true) rebuild
    // exactly once, even when a filter was already on.
    filtered_ = false;
    setFilter([column, prefix](const Query& q) {
        return q.field(column).asString().toUpper().startsWith(prefix);
    });
    setFiltered(true);
}

// --- local edits -----------------------------------------------------------------------------

void Query::requireBrowse(const char* action) {
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("Набор данных не открыт"));
    if (!cachedUpdates_)
        throw DbError(QStringLiteral("Набор данных только для чтения"));
    // Any open edit is posted before the new action, so its beforePost hook may throw from here.
    if (isModified()) post();
    Q_UNUSED(action);
}

// On a read-only set a navigator's "+" or "−" has nothing to edit locally: the page's hook
// is the whole action (it opens its dialog or asks, sends its statement and reads the list
// again), so it runs before the read-only refusal and nothing follows it.  Returns whether
// the hook took the action.
bool Query::hookTakesAction(const Hook& hook) {
    if (cachedUpdates_ || !hook || state_ == State::Inactive) return false;
    hook(*this);
    return true;
}

void Query::requireEditing() const {
    if (!isModified()) throw DbError(QStringLiteral("Набор данных не в режиме редактирования"));
}

void Query::edit() {
    if (state_ == State::Edit || state_ == State::Insert) return;
    requireBrowse("edit");
    // An empty visible set has no record to edit, so editing starts an insert instead.
    if (cursor_ < 0) return insert();
    const int record = visible_[size_t(cursor_)];
    std::vector<QVariant> values(columns_.size());
    // The buffer starts from the record's current values, whether posted locally or from the
    // server.
    for (int c = 0; c < fieldCount(); ++c) values[size_t(c)] = cell(record, c);
    buffer_ = std::move(values);
    editRecord_ = record;
    state_ = State::Edit;
    emit stateChanged();
}

void Query::insert() {
    if (hookTakesAction(beforeInsert)) return;
    requireBrowse("insert");
    // In cached mode the hook runs after any open edit is posted and before the record exists; if
    // it throws, nothing is inserted.
    if (beforeInsert) beforeInsert(*this);
    const int row = cursor_ < 0 ? 0 : cursor_;
    // The new record goes before the record under the cursor, or at the end when the set is empty.
    // With visible_ [0, 3] and the cursor at 1, it takes record index 3, the old record 3 becomes
    // 4, and visible_ turns into [0, 3, 4].
    const int recordPos = row < int(visible_.size()) ? visible_[size_t(row)] : int(records_.size());
    records_.insert(records_.begin() + recordPos, Record{});
    for (int& v : visible_)
        if (v >= recordPos) ++v;
    visible_.insert(visible_.begin() + row, recordPos);
    editRecord_ = recordPos;
    buffer_.assign(columns_.size(), QVariant());
    cursor_ = row;
    state_ = State::Insert;
    eof_ = bof_ = false;
    emit recordInserted(row);
    emit currentChanged(row);
    emit stateChanged();
}

void Query::append() {
    if (hookTakesAction(beforeInsert)) return;
    requireBrowse("append");
    // With cursor_ past the last row, the hook sees no current record.
    cursor_ = int(visible_.size());
    // insert() places the new record at the cursor, here after the last one
    if (beforeInsert) beforeInsert(*this);
    const int recordPos = int(records_.size());
    records_.push_back(Record{});
    visible_.push_back(recordPos);
    editRecord_ = recordPos;
    buffer_.assign(columns_.size(), QVariant());
    state_ = State::Insert;
    eof_ = bof_ = false;
    emit recordInserted(cursor_);
    emit currentChanged(cursor_);
    emit stateChanged();
}

void Query::setFieldValue(int column, const QVariant& value) {
    // A write while browsing first opens an edit of the current record, or an insert when there is
    // none.
    if (state_ == State::Browse) edit();
    requireEditing();
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("Поле с номером %1 не найдено").arg(column));
    buffer_[size_t(column)] = value;
    emit recordChanged(cursor_);
}

void Query::post() {
    if (!isModified()) return;
    // The hook may throw: the record then stays in its editing state with what was typed.
    if (beforePost) beforePost(*this);
    Record& rec = records_[size_t(editRecord_)];
    // The buffer becomes the record's posted values; they stay local to the query, since nothing
    // here sends them to the server.
    rec.values = std::make_shared<std::vector<QVariant>>(std::move(buffer_));
    buffer_.clear();
    editRecord_ = -1;
    state_ = State::Browse;
    emit recordChanged(cursor_);
    emit stateChanged();
}

void Query::cancel() {
    if (state_ == State::Insert) {
        const int row = cursor_;
        const int recordPos = editRecord_;
        editRecord_ = -1;
        buffer_.clear();
        // The inserted record is removed and later record indexes shift down, undoing the shift
        // made by insert().
        records_.erase(records_.begin() + recordPos);
        visible_.erase(visible_.begin() + row);
        for (int& v : visible_)
            if (v > recordPos) --v;
        state_ = State::Browse;
        emit recordRemoved(row);
        // The cursor keeps its row or, when the last row went, moves to the new last row, so
        // removing row 2 of 3 leaves it at 1.
        cursor_ = visible_.empty() ? -1 : qMin(row, int(visible_.size()) - 1);
        eof_ = bof_ = visible_.empty();
        emit currentChanged(cursor_);
        emit stateChanged();
    } else if (state_ == State::Edit) {
        editRecord_ = -1;
        buffer_.clear();
        state_ = State::Browse;
        emit recordChanged(cursor_);
        emit stateChanged();
    }
}

void Query::remove() {
    if (state_ == State::Insert) return cancel();
    // The delete hook replaces the whole action only when there is a current row to delete.
    if (cursor_ >= 0 && hookTakesAction(beforeDelete)) return;
    requireBrowse("delete");
    if (cursor_ < 0) return;
    // The hook may throw to refuse the delete, and the record is then kept.
    if (beforeDelete) beforeDelete(*this);
    const int row = cursor_;
    const int recordPos = visible_[size_t(row)];
    records_.erase(records_.begin() + recordPos);
    visible_.erase(visible_.begin() + row);
    for (int& v : visible_)
        if (v > recordPos) --v;
    emit recordRemoved(row);
    cursor_ = visible_.empty() ? -1 : qMin(row, int(visible_.size()) - 1);
    eof_ = bof_ = visible_.empty();
    emit currentChanged(cursor_);
}

}  // namespace db
