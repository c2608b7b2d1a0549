#pragma once
// What every account list of the workstation does with its current row: the account it
// names, the movement history of the pupil, and a menu item made with its object name.

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace db { class Query; }

namespace staffdesk {

// The current row's account_id; an empty list is refused with a warning.
int currentAccountOf(const db::Query& list);

// "История движения": the pupil's movements across every school (Tfrm_history_move).
void showMovementHistory(QWidget* parent, int accountId);

// A menu item of that object name.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption);

}  // namespace staffdesk
