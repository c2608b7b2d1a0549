/*
 * Derives a building's note and its school schema from the building's row label by the label's
 * first character.
 */
#include "school_of_label.h"

namespace api {

SchoolBuilding schoolOfLabel(const QString& label) {
    SchoolBuilding school;
    // Example: the label "0571 main building" gives the note "0571 main " and the schema
    // "school_057". A shorter label just gives shorter parts.
    school.note = label.left(10);
    if (label.startsWith(QChar(0x0421)))  // Cyrillic "С"
        school.schema = QStringLiteral("chgard_") + label.mid(1, 3);
    else if (label.startsWith(u'S'))
        school.schema = QStringLiteral("school_ch_") + label.mid(1, 3);
    else
        school.schema = QStringLiteral("school_") + label.left(3);
    return school;
}

}  // namespace api
