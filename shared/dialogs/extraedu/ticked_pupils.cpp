#include "extraedu/ticked_pupils.h"

#include <QAction>
#include <QMenu>

#include "db/query.h"
#include "extraedu/enrolment_db.h"
#include "user_action.h"
#include "widgets/check_mark_delegate.h"
#include "widgets/db_grid.h"

namespace api {

namespace {
const QString kTick = QStringLiteral("ch");
}

TickedPupils::TickedPupils(DbGrid* grid, QMenu* popup, QWidget* owner) : QObject(owner), grid_(grid) {
    grid_->setReadOnly(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->query()->setCachedUpdates(true);
    chooseAll = addMenuAction(popup, QStringLiteral("Выбрать всех"), this, [this] { tickEvery(1); });
    chooseAll->setObjectName(QStringLiteral("N_choose_all"));
    clearAll = addMenuAction(popup, QStringLiteral("Отменить выбор всех"), this, [this] { tickEvery(0); });
    clearAll->setObjectName(QStringLiteral("N_clear_all"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connectAction(grid_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& pos) {
        popup->popup(grid_->viewport()->mapToGlobal(pos));
    });
    connectAction(grid_, &QAbstractItemView::doubleClicked, this, &TickedPupils::toggle);
}

void TickedPupils::layOutTicks(const QString& title, int width) {
    grid_->setColumnTitle(kTick, title);
    if (width >= 0) grid_->setColumnWidthByName(kTick, width);
    const int column = grid_->columnOf(kTick);
    if (column >= 0 && !dynamic_cast<CheckMarkDelegate*>(grid_->itemDelegateForColumn(column)))
        grid_->setItemDelegateForColumn(column, new CheckMarkDelegate(
                                                    [](const QVariant& value) { return value.toInt() == 1; }, grid_));
}

void TickedPupils::toggle() {
    db::Query& rows = *grid_->query();
    if (!rows.isOpen() || rows.recordCount() == 0) return;
    const int tick = rows.field(kTick).asInteger() == 1 ? 0 : 1;
    rows.edit();
    rows.field(kTick).setValue(tick);
    rows.post();
}

void TickedPupils::tickEvery(int tick) {
    db::Query& rows = *grid_->query();
    if (!rows.isOpen()) return;
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        rows.field(kTick).setValue(tick);
        rows.post();
    }
    rows.first();
}

void TickedPupils::enrol(const QDateTime& entryDate, int groupId) {
    db::Query& rows = *grid_->query();
    if (!rows.isOpen()) return;
    const ModuleDb& database = enrolmentDialogs();
    auto add = database.statement(QStringLiteral("add_people_in_group"));
    for (int row = 0; row < rows.recordCount(); ++row) {
        if (rows.fieldAt(row, rows.fieldIndex(kTick)).asInteger() != 1) continue;
        add->param(QStringLiteral("x_entry_date")).setDateTime(entryDate);
        add->param(QStringLiteral("x_group_id")).setInteger(groupId);
        add->param(QStringLiteral("account_id"))
            .setInteger(rows.fieldAt(row, rows.fieldIndex(QStringLiteral("account_id"))).asInteger());
        database.exec(*add);
    }
}

}  // namespace api
