/*
 * Reads money amounts typed by the user into whole kopecks, and writes kopecks back as text for
 * the server or for display. Parsing trims blanks, takes an optional minus, reads the roubles
 * digit by digit while checking the grouping, then an optional fraction of one or two digits. Any
 * failure gives nullopt. amountKopecks turns that into an AppError carrying the refusal text, and
 * both writers share one formatter that differs only in the decimal separator.
 */
#include "amount_text.h"

#include "app_error.h"

namespace api {

namespace {

// Ten digits allow up to 9 999 999 999 roubles.
constexpr int kMostRoubleDigits = 10;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The blanks around an amount; the spaces among them also separate groups of three digits.
bool isGroupSpace(QChar c) { return c == u' ' || c == u'\u00A0' || c == u'\u2009' || c == u'\u202F'; }
bool isBlank(QChar c) { return isGroupSpace(c) || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

std::optional<qint64> parseAmountKopecks(QStringView text, AmountSign sign) {
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    const QStringView t = text.sliced(from, to - from);

    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == u'-';
    if (negative) {
        if (sign != AmountSign::NegativeAllowed) return std::nullopt;
        ++i;
    }
    // the roubles: digits together, or groups of three after the first one to three digits
    qint64 roubles = 0;
    // digits counts every rouble digit, run counts the current group, and grouped turns true after
    // the first group space.
    int digits = 0, run = 0;
    bool grouped = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c)) {
            // At most 11 digits are accumulated, so roubles cannot overflow; a longer number is
            // still counted and then refused.
            if (digits < kMostRoubleDigits + 1) roubles = roubles * 10 + (c.unicode() - u'0');
            ++digits;
            ++run;
        } else if (isGroupSpace(c)) {
            // For "1 500": at the space run is 1 and not yet grouped, so it passes. For "1500
            // 000": run is 4, so it is refused.
            if (run == 0 || (grouped ? run != 3 : run > 3)) return std::nullopt;
            grouped = true;
            run = 0;
        } else {
            break;
        }
    }
    // This also refuses empty text, a lone "-", and a last group that is short, such as "1 50".
    if (run == 0 || (grouped && run != 3)) return std::nullopt;
    // the kopecks: a comma or a point and one or two digits
    qint64 kopecks = 0;
    if (i < t.size()) {
        if (t[i] != u',' && t[i] != u'.') return std::nullopt;
        const QStringView decimals = t.sliced(i + 1);
        if (decimals.isEmpty() || decimals.size() > 2) return std::nullopt;
        for (const QChar c : decimals)
            if (!isDigit(c)) return std::nullopt;
        // "1500,5" gives 50 kopecks and "1500,05" gives 5.
        kopecks = (decimals[0].unicode() - u'0') * 10 + (decimals.size() == 2 ? decimals[1].unicode() - u'0' : 0);
    }
    if (digits > kMostRoubleDigits) return std::nullopt;
    // The largest amount, 999 999 999 999 kopecks, fits easily; "-0" returns 0.
    const qint64 amount = roubles * 100 + kopecks;
    return negative ? -amount : amount;
}

QString amountRefusal(QStringView text, AmountSign sign) {
    return QStringLiteral("Неверная сумма: «%1». Сумма — число от %2 до 9 999 999 999,99 с не более чем двумя знаками после запятой")
        .arg(text, sign == AmountSign::NegativeAllowed ? QStringLiteral("-9 999 999 999,99") : QStringLiteral("0"));
}

qint64 amountKopecks(QStringView text, AmountSign sign) {
    const auto amount = parseAmountKopecks(text, sign);
    if (!amount) throw AppError(amountRefusal(text, sign));
    return *amount;
}

namespace {

QString withSeparator(qint64 kopecks, QChar separator) {
    // The magnitude is taken as unsigned, so even the lowest qint64 negates without overflow. For
    // example, -150050 gives "-1500" + separator + "50", and 5 gives "0" + separator + "05".
    const quint64 magnitude = kopecks < 0 ? 0 - quint64(kopecks) : quint64(kopecks);
    return (kopecks < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + separator +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString amountForServer(qint64 kopecks) { return withSeparator(kopecks, u'.'); }

QString amountShown(qint64 kopecks) { return withSeparator(kopecks, u','); }

QString amountTextForServer(QStringView text, AmountSign sign) { return amountForServer(amountKopecks(text, sign)); }

}  // namespace api
