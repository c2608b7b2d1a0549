/*
 * Checks pupils' names character by character and builds the refusal messages, which end with the
 * plant's contact from contacts_buh. faultyName finds the first failing field of one row.
 * characterMessage turns that into a message for a single pupil, and faultyNamesMessage groups
 * many import rows by field. singlePupilMessage runs the required, length, character and
 * future-date checks in that order and returns the first failure. The remaining helpers tidy typed
 * names: trimming and capitalising, Latin look-alikes made Cyrillic, and Ё made Е.
 */
#include "name_checks.h"

#include "dates.h"

namespace pupilfile {

namespace {

// The contact line for disputed data, shared by the length and character refusals; the refusal for
// missing fields has its own line.
const QString kDisputed = QStringLiteral("Для импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");

// The message, a line break, the contact line, a line break, the contact, a line break,
// its note and a blank.
QString withContact(const QString& message, const QString& contactLine, const ContactsBuh& contact) {
    // Plain concatenation: with no contact row the two empty texts still leave their line breaks,
    // so the message ends in empty lines and a blank.
    return message + u'\n' + contactLine + u'\n' + contact.property_value + u'\n' + contact.note + u' ';
}

// Indexed by FaultyName::field, so the order must stay surname, first name, patronymic as
// faultyName numbers them.
const QString kCharacterMessages[] = {QStringLiteral("В поле фамилия обнаружены недопустимые символы."),
                                      QStringLiteral("В поле имя обнаружены недопустимые символы."),
                                      QStringLiteral("В поле отчество обнаружены недопустимые символы.")};
// Same indices as kCharacterMessages, in lower case for faultyNameLine.
const QString kFieldNames[] = {QStringLiteral("фамилия"), QStringLiteral("имя"), QStringLiteral("отчество")};

// Row 5 holding "Иванов1" gives "строка 5: «Иванов1»", with the text untrimmed as the file holds
// it.
QString rowAndText(const FaultyName& fault) {
    return QStringLiteral("строка ") + QString::number(fault.row) + QStringLiteral(": «") + fault.text + u'»';
}

}  // namespace

// А..я is U+0410..U+044F, the basic Russian letters; Ё and ё lie outside it and are named apart.
// An empty text passes because the loop never runs, and a surname or first name with a leading or
// trailing blank fails. "Анна-Мария" fails as a first name at the hyphen but passes as a
// patronymic.
bool validName(const QString& text, bool patronymic) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool letter = (u >= u'А' && u <= u'я') || u == u'Ё' || u == u'ё';
        if (!letter && !(patronymic && (u == u' ' || u == u'-'))) return false;
    }
    return true;
}

QString characterMessage(const QString& last, const QString& first, const QString& middle,
                         const ContactsBuh& contact) {
    // Row 0 is a placeholder because only the field picks the message; with both the surname and
    // the patronymic faulty, only the surname's message is returned.
    if (const auto fault = faultyName(0, last, first, middle))
        return withContact(kCharacterMessages[fault->field], kDisputed, contact);
    return {};
}

// The checks stop at the first failure, so a row yields at most one fault and is counted only
// under its first faulty field.
std::optional<FaultyName> faultyName(int row, const QString& last, const QString& first, const QString& middle) {
    if (!validName(last, false)) return FaultyName{row, 0, last};
    if (!validName(first, false)) return FaultyName{row, 1, first};
    if (!validName(middle, true)) return FaultyName{row, 2, middle};
    return std::nullopt;
}

// One pass per field puts the fields in fixed order whatever the order of faults, while rows keep
// the list's order. An empty list gives only the contact part, led by a line break.
QString faultyNamesMessage(const QList<FaultyName>& faults, const ContactsBuh& contact) {
    QStringList lines;
    for (int field = 0; field < 3; ++field) {
        QStringList rows;
        int count = 0;
        for (const FaultyName& fault : faults) {
            if (fault.field != field) continue;
            // The increment comes first, so exactly the first kRowsNamed faults of the field are
            // named.
            if (++count <= kRowsNamed) rows << rowAndText(fault);
        }
        if (count == 0) continue;
        // With 7 surname faults, 5 are named and then "всего строк: 7"; the total includes the
        // named rows.
        if (count > kRowsNamed) rows << QStringLiteral("всего строк: ") + QString::number(count);
        lines << kCharacterMessages[field] + QStringLiteral(" (") + rows.join(QStringLiteral("; ")) + u')';
    }
    return withContact(lines.join(u'\n'), kDisputed, contact);
}

// Used for every fault, with no kRowsNamed limit.
QString faultyNameLine(const FaultyName& fault) {
    return QStringLiteral("Строка ") + QString::number(fault.row) + QStringLiteral(": в поле ") + kFieldNames[fault.field] +
           QStringLiteral(" «") + fault.text + u'»';
}

QString singlePupilMessage(const QString& last, const QString& first, const QString& middle,
                           const QString& birthDayText, const QDate& today, const ContactsBuh& contact) {
    const QDate birthDay = api::fromShortDate(birthDayText.trimmed());
    // Names are trimmed here, so a field of blanks alone counts as empty; an unreadable date text
    // gives an invalid QDate and fails too.
    if (last.trimmed().isEmpty() || first.trimmed().isEmpty() || middle.trimmed().isEmpty() || !birthDay.isValid())
        return withContact(QStringLiteral("Не заполнено одно из обязательных полей."),
                           QStringLiteral("Для импорта по неполным сведеньям свяжитесь с работником комбината по телефону "),
                           contact);
    // Lengths of the trimmed texts in UTF-16 units: "Ли" passes, "Я" fails.
    if (last.trimmed().size() < 2 || first.trimmed().size() < 2 || middle.trimmed().size() < 2)
        return withContact(QStringLiteral("ФИО не может содержать меньше 2 символов."), kDisputed, contact);
    // Runs on the untrimmed texts, so a surname with a trailing blank passes the length check but
    // fails here.
    if (QString m = characterMessage(last, first, middle, contact); !m.isEmpty()) return m;
    // The only refusal without the contact, because the user can correct the date; "today" comes
    // from the caller.
    if (birthDay > today)
        return QStringLiteral("Дата рождение не может быть больше теккущей. Исправьте ошибку и повторите попытку.");
    return {};
}

QString capitalised(const QString& name) {
    QString t = name.trimmed();
    // Only the first letter changes: "петров" becomes "Петров", and the rest keeps its case.
    if (!t.isEmpty()) t[0] = t[0].toUpper();
    return t;
}

// A character at index i of latin becomes the character at index i of cyrillic, so both strings
// must keep the same length and order. Other characters stay as they are: "Cмирнов" with a Latin C
// becomes "Смирнов".
QString latin_to_cyrilic(const QString& text) {
    static const QString latin = QStringLiteral("ABCMTEOPHKXabcmteophkx");
    static const QString cyrillic = QStringLiteral("АВСМТЕОРНКХавсмтеорнкх");
    QString out = text;
    for (QChar& c : out)
        if (const auto i = latin.indexOf(c); i >= 0) c = cyrillic[i];
    return out;
}

QString withoutYo(const QString& text) {
    QString out = text;
    out.replace(u'Ё', u'Е').replace(u'ё', u'е');
    return out;
}

}  // namespace pupilfile
