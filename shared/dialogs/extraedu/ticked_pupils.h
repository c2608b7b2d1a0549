#pragma once
// The pupil list of an enrolment dialog: rows read into a query with a tick column "ch"
// (1 chosen, 0 not), drawn as a green check or a red cross; a double click on a row turns
// its tick over, the grid's menu "Выбрать всех" / "Отменить выбор всех" ticks or clears
// every row and goes back to the first. enrol() joins every ticked pupil, in list order, to
// the group on the date, one server call each; an error stops it there (those enrolled
// before stay enrolled).

#include <QDateTime>
#include <QObject>

#include "api_export.h"

class QAction;
class QMenu;
namespace db { class Query; }

namespace api {

class DbGrid;

class API_EXPORT TickedPupils : public QObject {
    Q_OBJECT
public:
    TickedPupils(DbGrid* grid, QMenu* popup, QWidget* owner);

    // The tick column's title and look, after the rows were read.
    void layOutTicks(const QString& title, int width = -1);
    void enrol(const QDateTime& entryDate, int groupId);

    QAction* chooseAll = nullptr;
    QAction* clearAll = nullptr;

private:
    void toggle();
    void tickEvery(int tick);

    DbGrid* grid_;
};

}  // namespace api
