/*
 * Edits three linked levels: accounting models, the views of the current model, and the node
 * classes of the current view. Each level is a query with cached updates, shown by a grid and a
 * navigator. A post or delete runs the level's server statement in its before-handler, then
 * schedules a reread of that level that lands on the affected id. Moving to another row reads the
 * levels below. While a load runs, loading_ is true, which blocks that cascade, so each load calls
 * the level below itself, once, after its own current row is settled.
 */
#include "Model.h"

#include <QScopedValueRollback>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "abort.h"
#include "db/query.h"
#include "messages.h"
#include "module_db.h"
#include "registry.h"
#include "typed_cell.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/grid_columns.h"

DORV_REGISTER_CLASS(Tfrm_model);

namespace {

// Unlogged: a failure of a change reaches the application's handler as the server said it.
const api::ModuleDb database{QStringLiteral("ledgermodel"), QStringLiteral("model"), api::ModuleDb::Policy::Unlogged};

using N = api::DbNavigator;
// Unlike the rate pages, every level allows Insert and Delete; both go through the before-handlers
// below.
const std::initializer_list<N::Button> kLevelButtons = {N::Insert, N::Delete, N::Edit, N::Post, N::Cancel, N::Refresh};

// Opens a level; a failure is the window's warning with the statement and the message.
void openLevel(db::Query& level) {
    // A failure becomes a warning showing the statement's SQL and the message. abortSilently then
    // stops the caller's load before it goes on.
    try {
        database.open(level);
    } catch (const std::exception& e) {
        api::warning(QStringLiteral("Не удалось выполнить sql запрос ") + level.sql() + QStringLiteral(" ") +
                     QString::fromUtf8(e.what()));
        api::abortSilently();
    }
}

// The current row's id at a level; none on an empty level.
std::optional<qint64> currentId(const db::Query& level, const QString& field) {
    // recNo is negative when there is no current row, as on an empty level.
    if (!level.isOpen() || level.recNo() < 0) return std::nullopt;
    const QVariant value = level.field(field).value();
    // A null or blank id gives no id, and the levels below are then read with a null parameter.
    // Any other value goes through wholeNumber, with the field name for its message.
    if (value.isNull() || value.toString().trimmed().isEmpty()) return std::nullopt;
    return api::wholeNumber(value, field);
}

void bindId(db::Param& param, std::optional<qint64> id) {
    // No id binds null: for example, with no current model, load_views sends sys_model_id as null.
    if (id) param.setInteger(*id);
    else param.setNull();
}

// What the user typed into a whole-number cell (an empty cell travels as null).
std::optional<qint64> typedWhole(const db::Query& row, const QString& field, const QString& title) {
    const QVariant value = row.field(field).value();
    // A blank cell gives no id; other text goes to wholeNumber, with the column title for its
    // message. For example, "12" gives 12.
    if (value.isNull() || value.toString().trimmed().isEmpty()) return std::nullopt;
    return api::wholeNumber(value, title);
}

void bindText(db::Param& param, const QVariant& value) {
    if (value.isNull()) param.setNull();
    else param.setText(value.toString());
}

// The row of that id becomes current.
void land(db::Query& level, const QString& field, std::optional<qint64> id) {
    // Without an id, the current row stays where opening the level left it.
    if (!id) return;
    const int column = level.fieldIndex(field);
    // Rows are compared by index, so the cursor moves only to the matching row. If nothing
    // matches, the current row does not change.
    for (int row = 0; row < level.recordCount(); ++row)
        if (!level.isNullAt(row, column) && level.valueAt(row, column).toLongLong() == *id) return level.moveTo(row);
}

// The id that identifies the row on the server: as it was read, whatever was typed over it.
std::optional<qint64> storedId(const db::Query& row, const QString& field) {
    // The value as it was read: if a row read with model_id 7 has 9 typed over it, the update
    // still binds 7.
    const QVariant value = row.oldValue(field);
    if (value.isNull()) return std::nullopt;
    return value.toLongLong();
}

}  // namespace

Tfrm_model::Tfrm_model(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_model"));
    setWindowTitle(QStringLiteral("Навигатор учетных моделей"));
    setAttribute(Qt::WA_DeleteOnClose);  // freed when closed

    z_model = new db::Query(QStringLiteral("z_model"), this);
    z_view = new db::Query(QStringLiteral("z_view"), this);
    z_node = new db::Query(QStringLiteral("z_node"), this);
    // Because updates are cached, posts and deletes reach the server only through the handlers set
    // below.
    for (db::Query* level : {z_model, z_view, z_node}) level->setCachedUpdates(true);
    z_model->beforePost = [this](db::Query& row) { z_modelBeforePost(row); };
    z_model->beforeDelete = [this](db::Query& row) { z_modelBeforeDelete(row); };
    z_view->beforePost = [this](db::Query& row) { z_viewBeforePost(row); };
    z_view->beforeDelete = [this](db::Query& row) { z_viewBeforeDelete(row); };
    z_node->beforePost = [this](db::Query& row) { z_nodeBeforePost(row); };
    z_node->beforeDelete = [this](db::Query& row) { z_nodeBeforeDelete(row); };

    grid_model = new api::DbGrid(QStringLiteral("grid_model"), z_model, this);
    grid_view = new api::DbGrid(QStringLiteral("grid_view"), z_view, this);
    grid_node = new api::DbGrid(QStringLiteral("grid_node"), z_node, this);
    nav_model = new api::DbNavigator(QStringLiteral("nav_model"), z_model, kLevelButtons, this);
    nav_view = new api::DbNavigator(QStringLiteral("nav_view"), z_view, kLevelButtons, this);
    nav_node = new api::DbNavigator(QStringLiteral("nav_node"), z_node, kLevelButtons, this);
    // Refresh rereads the level and returns to the current row's id; the levels below are read
    // again without an id.
    nav_model->refresh = [this] { load_models(currentId(*z_model, QStringLiteral("model_id"))); };
    nav_view->refresh = [this] { load_views(currentId(*z_view, QStringLiteral("view_id"))); };
    nav_node->refresh = [this] { load_nodes(currentId(*z_node, QStringLiteral("node_class_id"))); };

    // moving to another row reads the level below
    api::connectAction(z_model, &db::Query::currentChanged, this, [this] {
        // Opening a level during a load changes its current row. Without this guard, that would
        // start a nested read of the level below, before the load reaches its own call.
        if (!loading_) load_views();
    });
    api::connectAction(z_view, &db::Query::currentChanged, this, [this] {
        if (!loading_) load_nodes();
    });

    // Each panel puts the grid above its navigator.
    const auto panel = [](QWidget* parentWidget, api::DbGrid* grid, api::DbNavigator* navigator) {
        auto* widget = new QWidget(parentWidget);
        auto* layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid, 1);
        layout->addWidget(navigator);
        return widget;
    };
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(panel(right, grid_view, nav_view));
    right->addWidget(panel(right, grid_node, nav_node));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(panel(splitter, grid_model, nav_model));
    splitter->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    // the models are read once the window is on screen (a failure shows over it)
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { load_models(); }); });
}

// ------------------------------------------------------------------ reading

void Tfrm_model::load_models(std::optional<qint64> modelId) {
    {
        // The rollback restores loading_ when the block ends, even when openLevel aborts. The
        // block closes before load_views, so views are read once, after land has chosen the model
        // row.
        const QScopedValueRollback<bool> quiet(loading_, true);
        database.prepare(*z_model, QStringLiteral("load_models"));
        openLevel(*z_model);
        api::setColumns(*grid_model, {{"model_id", "ID", 50}, {"name", "Модель", 350}});
        land(*z_model, QStringLiteral("model_id"), modelId);
    }
    load_views();
}

void Tfrm_model::load_views(std::optional<qint64> viewId) {
    {
        const QScopedValueRollback<bool> quiet(loading_, true);
        database.prepare(*z_view, QStringLiteral("load_views"));
        // Views are read for the current model; an empty model level binds null.
        bindId(z_view->param(QStringLiteral("sys_model_id")), currentId(*z_model, QStringLiteral("model_id")));
        openLevel(*z_view);
        api::setColumns(*grid_view, {{"view_id", "ID", 50}, {"name", "Представление", 350}});
        land(*z_view, QStringLiteral("view_id"), viewId);
    }
    load_nodes();
}

void Tfrm_model::load_nodes(std::optional<qint64> nodeId) {
    // Nodes have no level below, so the whole function runs under the guard.
    const QScopedValueRollback<bool> quiet(loading_, true);
    database.prepare(*z_node, QStringLiteral("load_nodes"));
    bindId(z_node->param(QStringLiteral("sys_model_id")), currentId(*z_model, QStringLiteral("model_id")));
    // Nodes are filtered by both the current model and the current view.
    bindId(z_node->param(QStringLiteral("view_id")), currentId(*z_view, QStringLiteral("view_id")));
    openLevel(*z_node);
    api::setColumns(*grid_node, {{"node_class_id", "ID", 50}, {"name", "Узел", 350}, {"matrix_field", "Поле", 350},
                            {"level", "Уровень", 50}});
    land(*z_node, QStringLiteral("node_class_id"), nodeId);
}

void Tfrm_model::reloadLater(void (Tfrm_model::*load)(std::optional<qint64>), std::optional<qint64> id) {
    // The zero-delay timer runs the reload after the post or delete in progress has finished, not
    // inside that query's own handler. The member pointer selects which level to read.
    QTimer::singleShot(0, this, [this, load, id] { api::runGuarded([this, load, id] { (this->*load)(id); }); });
}

// ------------------------------------------------------------------ changes

void Tfrm_model::z_modelBeforePost(db::Query& row) {
    const bool inserting = row.state() == db::Query::State::Insert;
    // Only inserts and edits are sent; a post in any other state does nothing here.
    if (!inserting && row.state() != db::Query::State::Edit) return;
    // An insert sends the ID the user typed, or null if the cell is blank. An edit sends the
    // stored id, so a retyped ID cell does not change which row is updated.
    const std::optional<qint64> id =
        inserting ? typedWhole(row, QStringLiteral("model_id"), QStringLiteral("ID")) : storedId(row, QStringLiteral("model_id"));
    auto statement = database.statement(inserting ? QStringLiteral("model_insert") : QStringLiteral("model_update"));
    bindId(statement->param(QStringLiteral("id")), id);
    bindText(statement->param(QStringLiteral("name")), row.field(QStringLiteral("name")).value());
    database.exec(*statement);
    // After an insert with a blank ID cell, id is empty, so the reread lands on no particular row.
    reloadLater(&Tfrm_model::load_models, id);
}

void Tfrm_model::z_modelBeforeDelete(db::Query& row) {
    auto statement = database.statement(QStringLiteral("model_delete"));
    // The row is found by the id it was read with; the reread then lands on no particular row.
    bindId(statement->param(QStringLiteral("id_model")), storedId(row, QStringLiteral("model_id")));
    database.exec(*statement);
    reloadLater(&Tfrm_model::load_models, {});
}

void Tfrm_model::z_viewBeforePost(db::Query& row) {
    const bool inserting = row.state() == db::Query::State::Insert;
    if (!inserting && row.state() != db::Query::State::Edit) return;
    std::unique_ptr<db::Query> statement;
    std::optional<qint64> id;
    if (inserting) {
        id = typedWhole(row, QStringLiteral("view_id"), QStringLiteral("ID"));
        statement = database.statement(QStringLiteral("view_insert"));
        // A new view is attached to the current model.
        bindId(statement->param(QStringLiteral("id_model")), currentId(*z_model, QStringLiteral("model_id")));
        bindText(statement->param(QStringLiteral("name_view")), row.field(QStringLiteral("name")).value());
        bindId(statement->param(QStringLiteral("id_view")), id);
    } else {
        // An update sends only the name and the stored id.
        id = storedId(row, QStringLiteral("view_id"));
        statement = database.statement(QStringLiteral("view_update"));
        bindText(statement->param(QStringLiteral("name_var")), row.field(QStringLiteral("name")).value());
        bindId(statement->param(QStringLiteral("view_id")), id);
    }
    database.exec(*statement);
    reloadLater(&Tfrm_model::load_views, id);
}

void Tfrm_model::z_viewBeforeDelete(db::Query& row) {
    auto statement = database.statement(QStringLiteral("view_delete"));
    bindId(statement->param(QStringLiteral("id_view")), storedId(row, QStringLiteral("view_id")));
    database.exec(*statement);
    reloadLater(&Tfrm_model::load_views, {});
}

void Tfrm_model::z_nodeBeforePost(db::Query& row) {
    const bool inserting = row.state() == db::Query::State::Insert;
    if (!inserting && row.state() != db::Query::State::Edit) return;
    const QVariant name = row.field(QStringLiteral("name")).value();
    const QVariant field = row.field(QStringLiteral("matrix_field")).value();
    std::unique_ptr<db::Query> statement;
    std::optional<qint64> id;
    if (inserting) {
        id = typedWhole(row, QStringLiteral("node_class_id"), QStringLiteral("ID"));
        // The level is read only for an insert. The update statement binds name, field and id, not
        // the level.
        const std::optional<qint64> level = typedWhole(row, QStringLiteral("level"), QStringLiteral("Уровень"));
        statement = database.statement(QStringLiteral("node_insert"));
        bindId(statement->param(QStringLiteral("node_id")), id);
        bindText(statement->param(QStringLiteral("m_field")), field);
        bindText(statement->param(QStringLiteral("name_node")), name);
        bindId(statement->param(QStringLiteral("lvl")), level);
        // A new node class is attached to the current view.
        bindId(statement->param(QStringLiteral("id_view")), currentId(*z_view, QStringLiteral("view_id")));
    } else {
        id = storedId(row, QStringLiteral("node_class_id"));
        statement = database.statement(QStringLiteral("node_update"));
        bindText(statement->param(QStringLiteral("name")), name);
        bindText(statement->param(QStringLiteral("m_field")), field);
        bindId(statement->param(QStringLiteral("node_id")), id);
    }
    database.exec(*statement);
    // The node level is read again and lands on the inserted or edited id.
    reloadLater(&Tfrm_model::load_nodes, id);
}

void Tfrm_model::z_nodeBeforeDelete(db::Query& row) {
    auto statement = database.statement(QStringLiteral("node_delete"));
    // The node class is deleted by the id it was read with; the reread lands on no particular row.
    bindId(statement->param(QStringLiteral("id_node")), storedId(row, QStringLiteral("node_class_id")));
    database.exec(*statement);
    reloadLater(&Tfrm_model::load_nodes, {});
}
