/*
 * Helpers shared by the workstation's account lists: the current row's account, the pupil's
 * movement history dialog and menu items with object names.
 */
#include "account_actions.h"

#include <QAction>
#include <QMenu>
#include <memory>

#include "abort.h"
#include "db/query.h"
#include "messages.h"
#include "pupils/unit_history_move.h"
#include "registry.h"

namespace staffdesk {

int currentAccountOf(const db::Query& list) {
    if (!list.isOpen() || list.recordCount() == 0) {
        api::warning(QStringLiteral("Невозможно построить отчет из пустого списка. Уточните критерии поиска и повторите попытку"));
        // The warning is followed by a silent abort, so the caller's action goes no further and no
        // field is read from an empty list.
        api::abortSilently();
    }
    return int(list.field(QStringLiteral("account_id")).asInteger());
}

void showMovementHistory(QWidget* parent, int accountId) {
    // The unique_ptr owns the dialog, deleting it once the modal exec returns.
    std::unique_ptr<api::Tfrm_history_move> dialog(
        api::createRegistered<api::Tfrm_history_move>(QStringLiteral("Tfrm_history_move"), parent));
    dialog->setWindowTitle(QStringLiteral("История движения"));
    // The history is read before exec so the dialog opens with its rows.
    dialog->get_global_history_move(*dialog->z_history, accountId);
    dialog->exec();
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace staffdesk
