/*
 * Shows the organisation's property rows in a grid with a navigator and writes each insert or edit
 * back through a named catalogue statement. The constructor builds the query, grid and navigator,
 * hooks the query's before-post callback, and loads the rows at once through show_property_info.
 * Each later post reaches z_propertyBeforePost, which picks the insert or the update statement
 * from the dataset's state and executes it.
 */
#include "U_ref_property.h"

#include <QVBoxLayout>

#include "module_db.h"
#include "db/query.h"
#include "registry.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_ref_property);

namespace {
// Every statement this window opens or executes is looked up through this one module-wide handle,
// under the names passed to it.
const api::ModuleDb database{QStringLiteral("orgprops"), QStringLiteral("ref_propery")};
}

Tfrm_ref_property::Tfrm_ref_property(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_ref_property"));
    setWindowTitle(QStringLiteral("Свойства ОУ"));
    setAttribute(Qt::WA_DeleteOnClose);  // freed when closed

    z_property = new db::Query(QStringLiteral("z_property"), this);
    z_property->beforePost = [this](db::Query& dataset) { z_propertyBeforePost(dataset); };

    grid_propery = new api::DbGrid(QStringLiteral("grid_propery"), z_property, this);

    navigator = api::named<api::DbNavigator>(QStringLiteral("navigator"), this);
    navigator->setQuery(z_property);
    using N = api::DbNavigator;
    // Delete and refresh are not among the shown buttons, so from this window rows can only be
    // browsed, added and edited.
    navigator->setVisibleButtons({N::First, N::Prior, N::Next, N::Last, N::Insert, N::Edit, N::Post, N::Cancel});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid_propery, 1);
    layout->addWidget(navigator);

    show_property_info();
}

void Tfrm_ref_property::show_property_info() {
    // Cached updates are switched on before the open, so edits in the grid are held in the query
    // while the before-post handler sends its own statement.
    z_property->setCachedUpdates(true);
    database.open(*z_property, QStringLiteral("show_property_info"));
    grid_propery->setColumnTitle(QStringLiteral("name"), QStringLiteral("Системное имя"));
    grid_propery->setColumnTitle(QStringLiteral("note"), QStringLiteral("Описание"));
    grid_propery->setColumnWidthByName(QStringLiteral("note"), 200);
    grid_propery->setColumnTitle(QStringLiteral("property_value"), QStringLiteral("Значение"));
    grid_propery->setColumnWidthByName(QStringLiteral("property_value"), 250);
}

// The administrator posts into the organisation's table, everyone else into the login's own
// (the catalogue holds one statement per login).
void Tfrm_ref_property::z_propertyBeforePost(db::Query& dataset) {
    const auto text = [&dataset](const char* name) { return dataset.field(QString::fromLatin1(name)).asString(); };
    std::unique_ptr<db::Query> statement;
    // The two statements name the key parameter differently, name_val for the insert and name for
    // the update, so each branch binds it itself.
    if (dataset.state() == db::Query::State::Insert) {
        statement = database.statement(QStringLiteral("insert_property"));
        statement->param(QStringLiteral("name_val")).setText(text("name"));
    } else if (dataset.state() == db::Query::State::Edit) {
        statement = database.statement(QStringLiteral("update_property"));
        statement->param(QStringLiteral("name")).setText(text("name"));
    } else {
        return;
    }
    // Value and note are bound the same way for both statements, after the branch has chosen which
    // one.
    statement->param(QStringLiteral("value")).setText(text("property_value"));
    statement->param(QStringLiteral("note")).setText(text("note"));
    database.exec(*statement);
}
