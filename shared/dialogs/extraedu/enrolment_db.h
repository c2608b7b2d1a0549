#pragma once
// The database of the enrolment dialogs (pupils joining an extra-education group): their
// statements come from the catalogue "enrolment_dialogs"; failures go to the caller as they
// are.

#include "module_db.h"

namespace api {

const ModuleDb& enrolmentDialogs();

}  // namespace api
