#include "pupils/pupil_movement_db.h"

namespace api {

// A function-local static, built on first use and then shared. The Unlogged policy leaves failures
// to the caller.
const ModuleDb& pupilMovementDialogs() {
    static const ModuleDb database{QStringLiteral("pupil_movement_dialogs"), QStringLiteral("dm_api"),
                                   ModuleDb::Policy::Unlogged};
    return database;
}

}  // namespace api
