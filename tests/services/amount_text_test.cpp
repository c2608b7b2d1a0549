// The client's reading of a typed amount (api::parseAmountKopecks) on the cases of
// tests/data/amount_cases.tsv, which the server's public.parse_amount is tested on too
// (tests/sql/amount_test.sql): what each text reads as, and the refusal word for word.

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include "amount_text.h"
#include "app_error.h"

namespace {

// One row of the case file: the line it came from (shown in the trace), the text after unescaping,
// the sign rule, and the expected reading, which is either the amount in the server's form or one
// of the two refusal words.
struct AmountCase {
    int line = 0;
    QString text;
    api::AmountSign sign = api::AmountSign::NotNegative;
    QString read;  // "1500.50", "refused" or "too long"
};

// Everything the case file holds: the cases in file order, and one refusal template per sign rule.
// QMap::insert replaces, so a later refusal row for the same sign overrides an earlier one.
struct AmountCases {
    QList<AmountCase> cases;
    QMap<api::AmountSign, QString> refusals;
};

// \t and \u{XXXX} of the file's texts
QString unescaped(QString text) {
    // A raw tab would split the row into more columns and fail the column count, so texts write it
    // as \t and it is restored here.
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    static const QRegularExpression code(QStringLiteral(R"(\\u\{([0-9A-Fa-f]+)\})"));
    // Each pass matches again from the start of the already-changed text. Every replacement turns
    // a whole escape into one character, so the loop ends when no escape is left. A code that does
    // not parse as hex becomes character 0.
    for (auto m = code.match(text); m.hasMatch(); m = code.match(text)) {
        const char32_t character = char32_t(m.captured(1).toUInt(nullptr, 16));
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&character, 1));
    }
    return text;
}

// Only a column holding exactly "-" allows negative amounts; any other value, an empty one
// included, means not negative.
api::AmountSign signOf(const QString& column) {
    return column == QLatin1String("-") ? api::AmountSign::NegativeAllowed : api::AmountSign::NotNegative;
}

// A missing file records a failure and returns no cases; the test's size assertions then stop it.
AmountCases readCases() {
    QFile file(QStringLiteral(DORV_SOURCE_DIR "/tests/data/amount_cases.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no case file " << file.fileName().toStdString();
        return {};
    }
    AmountCases all;
    int line = 0;
    // The file is split on '\n' only, so with CRLF line ends every last column keeps a trailing
    // '\r'.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // The counter advances before blank and # lines are skipped, so the numbers in failures
        // and traces are the file's own line numbers.
        ++line;
        const QString text = QString::fromUtf8(raw);
        if (text.isEmpty() || text.startsWith(u'#')) continue;
        const QStringList columns = text.split(u'\t');
        if (columns[0] == QLatin1String("refusal") && columns.size() == 3) {
            all.refusals.insert(signOf(columns[1]), columns[2]);
        } else if (columns[0] == QLatin1String("case") && columns.size() == 4) {
            // Only the case text is unescaped; the expected reading and the refusal templates are
            // compared exactly as written.
            all.cases.append({line, unescaped(columns[1]), signOf(columns[2]), columns[3]});
        } else {
            ADD_FAILURE() << "line " << line << " of the case file is neither a case nor a refusal";
        }
    }
    return all;
}

TEST(AmountTextTest, EveryCaseOfTheSharedFileReadsAsTheServerReadsIt) {
    const AmountCases all = readCases();
    // The lower bound catches a file that was read only in part. Exactly two refusals means one
    // template per sign rule.
    ASSERT_GE(all.cases.size(), 40);
    ASSERT_EQ(all.refusals.size(), 2);
    for (const AmountCase& c : all.cases) {
        SCOPED_TRACE(QStringLiteral("line %1: «%2»").arg(c.line).arg(c.text).toStdString());
        const auto kopecks = api::parseAmountKopecks(c.text, c.sign);
        if (c.read == QLatin1String("refused") || c.read == QLatin1String("too long")) {
            // value_or(0) only feeds the failure message, which shows what a wrongly accepted text
            // was read as.
            EXPECT_FALSE(kopecks.has_value()) << "read as " << api::amountForServer(kopecks.value_or(0)).toStdString();
            QString refusal = all.refusals.value(c.sign);
            // The template's {text} placeholder takes the raw typed text, so the refusal must
            // quote the user's input exactly.
            refusal.replace(QStringLiteral("{text}"), c.text);
            EXPECT_EQ(api::amountRefusal(c.text, c.sign).toStdString(), refusal.toStdString());
            // The throwing variant must refuse the same texts, and its AppError must carry the
            // same words as amountRefusal.
            try {
                api::amountKopecks(c.text, c.sign);
                ADD_FAILURE() << "amountKopecks accepted it";
            } catch (const api::AppError& e) {
                EXPECT_EQ(e.message().toStdString(), refusal.toStdString());
            }
            continue;
        }
        // ASSERT_TRUE returns from the whole test, so the first case that should be read but is
        // refused ends the run over the file.
        ASSERT_TRUE(kopecks.has_value());
        EXPECT_EQ(api::amountForServer(*kopecks).toStdString(), c.read.toStdString());
        // what a field shows is read back as the same amount
        EXPECT_EQ(api::parseAmountKopecks(api::amountShown(*kopecks), c.sign), kopecks);
    }
}

// The comma form is what the user sees and the point form is what goes to the server. The largest
// case, 999999999999 kopecks, checks twelve digits without rounding.
TEST(AmountTextTest, AmountsAreShownWithACommaAndSentWithAPoint) {
    const struct {
        qint64 kopecks;
        const char* shown;
        const char* sent;
    } cases[] = {
        {0, "0,00", "0.00"},           {5, "0,05", "0.05"},
        {-5, "-0,05", "-0.05"},        {150050, "1500,50", "1500.50"},
        {-100, "-1,00", "-1.00"},      {999999999999, "9999999999,99", "9999999999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kopecks);
        EXPECT_EQ(api::amountShown(c.kopecks).toStdString(), c.shown);
        EXPECT_EQ(api::amountForServer(c.kopecks).toStdString(), c.sent);
    }
    // Surrounding and grouping spaces are dropped, and one decimal digit is padded to two: " 1
    // 500,5 " is sent as 1500.50.
    EXPECT_EQ(api::amountTextForServer(QStringLiteral(" 1 500,5 ")).toStdString(), "1500.50");
    // Without NegativeAllowed, a negative text is refused with AppError rather than being sent.
    EXPECT_THROW(api::amountTextForServer(QStringLiteral("-1")), api::AppError);
    EXPECT_EQ(api::amountTextForServer(QStringLiteral("-1"), api::AmountSign::NegativeAllowed).toStdString(), "-1.00");
}

}  // namespace
