/*
 * Keeps one process-wide DutyAdministrator in a function-local static. Readers get a const
 * reference to it, and setDutyAdministrator replaces it by assignment.
 */
#include "duty_administrator.h"

namespace api {

namespace {
DutyAdministrator& current() {
    static DutyAdministrator administrator;
    return administrator;
}
}  // namespace

const DutyAdministrator& dutyAdministrator() { return current(); }

void setDutyAdministrator(const DutyAdministrator& administrator) { current() = administrator; }

}  // namespace api
