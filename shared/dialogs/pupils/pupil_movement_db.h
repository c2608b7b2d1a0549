#pragma once
// The database of the pupil movement dialogs (history, class choice): their statements come
// from the catalogue "pupil_movement_dialogs"; failures go to the caller as they are.

#include "module_db.h"

namespace api {

const ModuleDb& pupilMovementDialogs();

}  // namespace api
