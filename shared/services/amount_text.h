#pragma once
// Amounts of money typed by the user, read once for the whole program: the same rules as the
// server's public.parse_amount (server/10_public.sql), tested on the same cases
// (tests/data/amount_cases.tsv), and refused with the same message.
//   - blanks around the text are ignored: space, tab, line breaks, no-break space (U+00A0),
//     thin space (U+2009), narrow no-break space (U+202F);
//   - a minus first only where the caller allows a negative amount, never a plus;
//   - the roubles: 1 to 10 digits, written together ("1500") or in groups of three after the
//     first one to three digits, each group after one space of those kinds ("1 500");
//   - then, optionally, a comma or a point and one or two digits of kopecks ("1500,5");
//   - nothing else (",5", "5,", "1.2.3", "+5", "1e3" are refused).
// So every amount read fits the server's numeric(12,2). An amount is held in kopecks; the
// client never does arithmetic on money in floating point.

#include <QString>
#include <QStringView>
#include <optional>

#include "api_export.h"

namespace api {

enum class AmountSign { NotNegative, NegativeAllowed };

// The amount in kopecks; nullopt when the text is not an amount ("-0" is 0).
API_EXPORT std::optional<qint64> parseAmountKopecks(QStringView text, AmountSign sign = AmountSign::NotNegative);

// "Неверная сумма: «text». Сумма — число от 0 до 9 999 999 999,99 ...", word for word the
// server's public.amount_refusal.
API_EXPORT QString amountRefusal(QStringView text, AmountSign sign = AmountSign::NotNegative);

// parseAmountKopecks, or api::AppError with amountRefusal when the text is not an amount.
API_EXPORT qint64 amountKopecks(QStringView text, AmountSign sign = AmountSign::NotNegative);

// The amount as a statement sends it: "-1500.50" (a point, two decimals, no groups).
API_EXPORT QString amountForServer(qint64 kopecks);

// The amount as a field shows it: "-1500,50" (a comma, two decimals, no groups).
API_EXPORT QString amountShown(qint64 kopecks);

// A typed text as the statement sends it: amountForServer(amountKopecks(text, sign)).
API_EXPORT QString amountTextForServer(QStringView text, AmountSign sign = AmountSign::NotNegative);

}  // namespace api
