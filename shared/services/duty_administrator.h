#pragma once
// The duty administrator of this run: chosen by the staff account before the staff
// workstation opens; the workstation signs locks with the name and presets the applicant of
// a transfer from the passport.

#include <QDate>
#include <QString>

#include "api_export.h"

namespace api {

struct DutyAdministrator {
    QString fullName;
    QString passportSeries;
    QString passportNumber;
    QDate passportIssued;
    QString passportIssuedBy;
};

API_EXPORT const DutyAdministrator& dutyAdministrator();
API_EXPORT void setDutyAdministrator(const DutyAdministrator& administrator);

}  // namespace api
