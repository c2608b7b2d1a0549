#pragma once
// The checks of a pupil typed by hand and of the rows of an import file, with their
// messages. Each returns the message of the first failed check, empty when all pass.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "pupilfile_db.h"

namespace pupilfile {

// A name: Cyrillic letters А-я, Ё, ё; a patronymic may also hold blanks and hyphens.
bool validName(const QString& text, bool patronymic);

// The character check of the three names in the order surname, first name, patronymic
// (untrimmed texts; an empty field passes).
QString characterMessage(const QString& last, const QString& first, const QString& middle,
                         const ContactsBuh& contact);

// A name of an import file's row that fails the character check: the row (1 for the first),
// the field (0 surname, 1 first name, 2 patronymic) and the text as the file holds it.
struct FaultyName {
    int row = 0;
    int field = 0;
    QString text;
};
// The first name of a row failing the character check, in the order surname, first name,
// patronymic; none when all pass.
std::optional<FaultyName> faultyName(int row, const QString& last, const QString& first, const QString& middle);
// The refusal of an import file for its faulty names: for each field in that order, its
// character message followed by the rows and texts, "(строка 5: «Hовиков»; строка 9: …)", at
// most kRowsNamed rows each and the count of all when there are more; then the contact.
constexpr int kRowsNamed = 5;
QString faultyNamesMessage(const QList<FaultyName>& faults, const ContactsBuh& contact);
// One faulty name as the import's memo lists it: "Строка 5: в поле фамилия «Hовиков»".
QString faultyNameLine(const FaultyName& fault);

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
