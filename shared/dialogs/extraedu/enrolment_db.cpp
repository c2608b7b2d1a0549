#include "extraedu/enrolment_db.h"

namespace api {

const ModuleDb& enrolmentDialogs() {
    static const ModuleDb database{QStringLiteral("enrolment_dialogs"), QStringLiteral("dm_api"),
                                   ModuleDb::Policy::Unlogged};
    return database;
}

}  // namespace api
