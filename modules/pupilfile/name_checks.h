#pragma once
// The checks of a pupil typed by hand and of the rows of an import file, with their
// messages. Each returns the message of the first failed check, empty when all pass.

#include <QDate>
#include <QString>

#include "pupilfile_db.h"

namespace pupilfile {

// A name: Cyrillic letters А-я, Ё, ё; a patronymic may also hold blanks and hyphens.
bool validName(const QString& text, bool patronymic);

// The character check of the three names in the order surname, first name, patronymic
// (untrimmed texts; an empty field passes).
QString characterMessage(const QString& last, const QString& first, const QString& middle,
                         const ContactsBuh& contact);

// The single-pupil analysis before it asks the server: required fields (trimmed names and
// a readable date), lengths of at least 2, characters, a birth date not after today.
QString singlePupilMessage(const QString& last, const QString& first, const QString& middle,
                           const QString& birthDayText, const QDate& today, const ContactsBuh& contact);

// The name with its first letter capitalised, trimmed.
QString capitalised(const QString& name);

// Latin letters that look like Cyrillic ones replaced by those.
QString latin_to_cyrilic(const QString& text);

// "Ё" and "ё" as typed into a name field: "Е" and "е".
QString withoutYo(const QString& text);

}  // namespace pupilfile
