#pragma once
// The card file's database: its catalogue area, its log tag "card_stud", and the plant's
// contact that the validation messages end with.

#include <QString>

#include "module_db.h"

namespace pupilfile {

inline const api::ModuleDb database{QStringLiteral("pupilfile"), QStringLiteral("card_stud")};

// The organisation property 'buh_contacts': the plant's contact and its note.
struct ContactsBuh {
    QString property_value;
    QString note;
};
// Read afresh each time (the first row; empty texts without one).
ContactsBuh contacts_buh();

}  // namespace pupilfile
