// The checks of a pupil typed by hand, case by case with the message each gives (the plant's
// contact appended where the message asks for it).

#include <gtest/gtest.h>

#include "name_checks.h"

namespace {

using pupilfile::ContactsBuh;

// The plant's contact as a phone and a note; kTail appends it as a newline, the phone, a newline,
// the note and a final blank.
const ContactsBuh kContact{QStringLiteral("+7 (000) 111-22-33"), QStringLiteral("Бухгалтерия")};
const QString kTail = QStringLiteral("\n+7 (000) 111-22-33\nБухгалтерия ");
// The lead-in for a field that is filled but wrong, as opposed to kRequired's lead-in for a field
// that is missing.
const QString kDisputed = QStringLiteral("\nДля импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");
// Missing data covers an empty or blank-only name, the bare date mask and a date that does not
// exist, such as 31.02.2015.
const QString kRequired = QStringLiteral("Не заполнено одно из обязательных полей.") +
                          QStringLiteral("\nДля импорта по неполным сведеньям свяжитесь с работником комбината по телефону ") + kTail;
const QString kShort = QStringLiteral("ФИО не может содержать меньше 2 символов.") + kDisputed + kTail;
const QString kSurname = QStringLiteral("В поле фамилия обнаружены недопустимые символы.") + kDisputed + kTail;
const QString kFirst = QStringLiteral("В поле имя обнаружены недопустимые символы.") + kDisputed + kTail;
const QString kMiddle = QStringLiteral("В поле отчество обнаружены недопустимые символы.") + kDisputed + kTail;
// The future-date message ends without the contact tail.
const QString kFuture = QStringLiteral("Дата рождение не может быть больше теккущей. Исправьте ошибку и повторите попытку.");

// One row of the table: the names and date are UTF-8 C strings, converted to QString only at the
// call.
struct Case {
    const char* what;
    const char* last;
    const char* first;
    const char* middle;
    const char* birthDay;
    QString message;  // empty: accepted
};

// The last three rows fix the order: "Iванов" with "Иvan" reports only the surname, and the
// one-letter Latin "I" gets the length message rather than the character one.
TEST(NameChecksTest, EachCheckGivesItsMessageInTheOrderOfTheChecks) {
    // The day is fixed so that the bound is exact: 02.11.2026 is accepted and 03.11.2026 is
    // refused.
    const QDate today(2026, 11, 2);
    const QList<Case> cases = {
        {"a plain name", "Иванов", "Иван", "Иванович", "01.09.2015", {}},
        {"Ё in every name", "Ёлкин", "Семён", "Фёдорович", "01.09.2015", {}},
        {"a patronymic with a blank and a hyphen", "Оглы", "Руслан", "Ахмед-оглы Керим", "01.09.2015", {}},
        {"a birth date of today", "Иванов", "Иван", "Иванович", "02.11.2026", {}},
        {"an empty surname", "", "Иван", "Иванович", "01.09.2015", kRequired},
        {"a surname of blanks", "   ", "Иван", "Иванович", "01.09.2015", kRequired},
        {"an empty patronymic", "Иванов", "Иван", "", "01.09.2015", kRequired},
        {"no birth date", "Иванов", "Иван", "Иванович", "  .  .    ", kRequired},
        {"an impossible birth date", "Иванов", "Иван", "Иванович", "31.02.2015", kRequired},
        {"a one-letter first name", "Иванов", "И", "Иванович", "01.09.2015", kShort},
        {"a one-letter name with blanks around", "Иванов", " И ", "Иванович", "01.09.2015", kShort},
        {"a hyphen in the surname", "Петров-Водкин", "Иван", "Иванович", "01.09.2015", kSurname},
        {"a blank inside the surname", "Ван Дейк", "Иван", "Иванович", "01.09.2015", kSurname},
        {"a Latin letter in the surname", "Ивaнов", "Иван", "Иванович", "01.09.2015", kSurname},
        {"a trailing blank in the surname", "Иванов ", "Иван", "Иванович", "01.09.2015", kSurname},
        {"a leading blank in the first name", "Иванов", " Иван", "Иванович", "01.09.2015", kFirst},
        {"a digit in the first name", "Иванов", "Иван2", "Иванович", "01.09.2015", kFirst},
        {"a Latin patronymic", "Иванов", "Иван", "Ivanovich", "01.09.2015", kMiddle},
        {"a dot in the patronymic", "Иванов", "Иван", "Иванович.", "01.09.2015", kMiddle},
        {"the surname is checked before the first name", "Iванов", "Иvan", "Иванович", "01.09.2015", kSurname},
        {"the length before the characters", "Иванов", "I", "Иванович", "01.09.2015", kShort},
        {"a birth date after today", "Иванов", "Иван", "Иванович", "03.11.2026", kFuture},
    };
    // Each case's description is streamed into the failure, so a mismatch names the row that
    // broke.
    for (const Case& c : cases) {
        EXPECT_EQ(pupilfile::singlePupilMessage(QString::fromUtf8(c.last), QString::fromUtf8(c.first),
                                                QString::fromUtf8(c.middle), QString::fromUtf8(c.birthDay), today, kContact),
                  c.message)
            << c.what;
    }
}

TEST(NameChecksTest, LookAlikeLatinLettersBecomeCyrillicAndYoIsTypedAsYe) {
    // Only look-alike Latin letters change: K, M, P, B, X and a, b, c, e, h, o become Cyrillic,
    // while the hyphen, blank and digit stay.
    EXPECT_EQ(pupilfile::latin_to_cyrilic(QStringLiteral("KoMaPoB Xeh-abc 1")), QStringLiteral("КоМаРоВ Хен-авс 1"));
    EXPECT_EQ(pupilfile::withoutYo(QStringLiteral("Ёлкин Семён")), QStringLiteral("Елкин Семен"));
    // Surrounding blanks are trimmed and the first letter made upper case.
    EXPECT_EQ(pupilfile::capitalised(QStringLiteral("  иванов ")), QStringLiteral("Иванов"));
}

}  // namespace
