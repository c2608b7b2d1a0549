/*
 * Lists the schools' feature switches in an editable grid with a navigator. A double click in the
 * status column runs set_acl_status to flip the stored value and then reloads. A row inserted and
 * posted is checked by z_acl_listBeforePost, stored through add_acl_rule as switched on, and
 * reloaded later with the new switch made current. Posting an edit of an existing row is refused.
 * Each load reopens get_acl_list, so the grid always shows what the database holds.
 */
#include "feature_switches_page.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "abort.h"
#include "db/query.h"
#include "messages.h"
#include "sysadmin_db.h"
#include "user_action.h"
#include "widgets/check_mark_delegate.h"
#include "widgets/db_grid.h"
#include "widgets/grid_columns.h"
#include "widgets/db_navigator.h"
#include "widgets/named.h"

namespace {

// Field names of the get_acl_list rows, shared by the grid, the checks and the statements.
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("func_name");
const QString kDescription = QStringLiteral("func_descr");
const QString kStatus = QStringLiteral("status");

// A text the user typed into a required cell, refused when blank or longer than the column.
QString requiredText(const db::Query& row, const QString& field, const QString& what, int limit) {
    const QString text = row.field(field).value().toString().trimmed();
    if (text.isEmpty()) {
        api::warning(QStringLiteral("Не указано %1.").arg(what));
        api::abortSilently();
    }
    if (text.size() > limit) {
        api::warning(QStringLiteral("%1 длиннее %2 символов (%3). Сократите его.")
                         .arg(what.left(1).toUpper() + what.mid(1))
                         .arg(limit)
                         .arg(text.size()));
        api::abortSilently();
    }
    return text;
}

}  // namespace

FeatureSwitchesPage::FeatureSwitchesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab_acl"));
    page_acl = api::named<QTabWidget>(QStringLiteral("page_acl"), this);
    tab_acl_schools = api::named<QWidget>(QStringLiteral("tab_acl_schools"), this);
    z_acl_list = new db::Query(QStringLiteral("z_acl_list"), this);
    // The insert hook and the before-post hook are attached here, before the grid and navigator
    // use the query.
    z_acl_list->setCachedUpdates(true);
    z_acl_list->beforePost = [this](db::Query& row) { z_acl_listBeforePost(row); };
    // a new switch is stored on: its row shows it so from the start
    api::connectAction(z_acl_list, &db::Query::recordInserted, this, [this] {
        const int status = z_acl_list->fieldIndex(kStatus);
        // Only a row in Insert state that has a status field gets the value 1.
        if (z_acl_list->state() == db::Query::State::Insert && status >= 0) z_acl_list->setFieldValue(status, 1);
    });
    grid_acl = new api::DbGrid(QStringLiteral("grid_acl"), z_acl_list, tab_acl_schools);
    // a double click switches; typing (or F2) edits the names of a new row
    grid_acl->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    api::connectAction(grid_acl, &QAbstractItemView::doubleClicked, this, &FeatureSwitchesPage::grid_aclDblClick);
    using N = api::DbNavigator;
    nav_acl = new api::DbNavigator(QStringLiteral("nav_acl"), z_acl_list,
                                   {N::First, N::Prior, N::Next, N::Last, N::Insert, N::Post, N::Cancel, N::Refresh},
                                   tab_acl_schools);
    // The navigator's refresh reloads and stays on the switch that was current.
    nav_acl->refresh = [this] { load(currentName()); };
    auto* schools = new QVBoxLayout(tab_acl_schools);
    schools->addWidget(grid_acl, 1);
    schools->addWidget(nav_acl);
    page_acl->addTab(tab_acl_schools, QStringLiteral("Школы"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_acl);
}

QString FeatureSwitchesPage::currentName() const {
    // Returns an empty name when the query is closed or has no current record, and load then
    // leaves the cursor where the open put it.
    return z_acl_list->isOpen() && z_acl_list->recNo() >= 0 ? z_acl_list->field(kName).asString() : QString();
}

void FeatureSwitchesPage::load(const QString& name) {
    sysadmin::database.prepare(*z_acl_list, QStringLiteral("get_acl_list"));
    sysadmin::database.open(*z_acl_list);
    // The id stays in the query, hidden, because the double click reads it to build
    // set_acl_status.
    grid_acl->setColumnHiddenByName(kId, true);
    api::setColumns(*grid_acl,
                     {{"func_name", "Краткое наименование", 150}, {"func_descr", "Описание функции", 200}, {"status", "Включено", 65}});
    const int status = grid_acl->columnOf(kStatus);
    // Because load runs again and again, the delegate is installed only when the column has none
    // yet; it shows a check mark for the value 1.
    if (status >= 0 && !grid_acl->itemDelegateForColumn(status))
        grid_acl->setItemDelegateForColumn(
            status, new api::CheckMarkDelegate([](const QVariant& value) { return value.toInt() == 1; }, grid_acl));
    if (name.isEmpty()) return;
    const int column = z_acl_list->fieldIndex(kName);
    for (int row = 0; row < z_acl_list->recordCount(); ++row)
        if (z_acl_list->valueAt(row, column).toString() == name) return z_acl_list->moveTo(row);
}

void FeatureSwitchesPage::loadLater(const QString& name) {
    // after the post under way is over (the grid and the query are still inside it)
    QTimer::singleShot(0, this, [this, name] { api::runGuarded([this, name] { load(name); }); });
}

void FeatureSwitchesPage::grid_aclDblClick(const QModelIndex& cell) {
    // Double clicks outside the status column are ignored.
    if (!cell.isValid() || cell.column() != grid_acl->columnOf(kStatus)) return;
    // A row with unposted changes, or no current row at all, is left alone, so the reload below
    // cannot discard a pending insert.
    if (z_acl_list->isModified() || z_acl_list->recNo() < 0) return;
    const qint64 id = z_acl_list->field(kId).asInteger();
    const int status = int(z_acl_list->field(kStatus).asInteger());
    auto set = sysadmin::switches.statement(QStringLiteral("set_acl_status"));
    // A stored 1 becomes 0, and any other value becomes 1.
    set->param(QStringLiteral("status")).setInteger(status == 1 ? 0 : 1);
    set->param(QStringLiteral("acl_id")).setInteger(id);
    sysadmin::switches.exec(*set);
    // The reload shows the stored status and stays on the same switch.
    load(currentName());
}

void FeatureSwitchesPage::z_acl_listBeforePost(db::Query& row) {
    if (row.state() == db::Query::State::Edit) {
        // no statement changes a switch's names: an edit would be lost on the reload
        api::warning(QStringLiteral("Наименование и описание существующей функции не изменяются. "
                                    "Отмените правку; двойной щелчок в колонке «Включено» включает и выключает функцию."));
        api::abortSilently();
    }
    // Only an inserted row goes on to be stored; any other state posts without a statement.
    if (row.state() != db::Query::State::Insert) return;
    const QString name = requiredText(row, kName, QStringLiteral("краткое наименование функции"), 200);
    const QString description = requiredText(row, kDescription, QStringLiteral("описание функции"), 400);
    auto add = sysadmin::switches.statement(QStringLiteral("add_acl_rule"));
    add->param(QStringLiteral("p_func_name")).setText(name);
    add->param(QStringLiteral("p_desc_func")).setText(description);
    // Every new switch is stored as on, matching the 1 set when its row was inserted.
    add->param(QStringLiteral("p_status")).setInteger(1);
    sysadmin::switches.exec(*add);
    // The reload is queued rather than run here, because this hook runs inside the post.
    loadLater(name);
}
