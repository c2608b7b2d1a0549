/*
 * Parses a template description into a Description. Each line is split into words, and the first
 * word picks a directive that sets a field or appends to the lines, footer, params or columns in
 * file order. Malformed input throws std::runtime_error prefixed with "source:line". After the
 * last line, the whole is checked: there is at least one column, hidden columns come only after
 * printed ones, and no param takes the names DataBeg or DataTotals, which the writer defines
 * itself.
 */
#include "xlt_description.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace xlt {

namespace {

// Splits a line into words; "quoted text" is one word (\" stands for a quote inside it).
std::vector<std::string> words(const std::string& line, const std::string& where)
{
    // Example: title "Отчет \"А\"" gives two words, title and Отчет "А". A backslash not followed
    // by a quote is kept as it is.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the start of a word. Inside an unquoted word it is
        // an ordinary character, and "ab"cd gives two words.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed)
                throw std::runtime_error(where + ": unclosed quote");
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        // An empty pair of quotes pushes an empty word.
        out.push_back(word);
    }
    return out;
}

Format formatOf(const std::string& word, const std::string& where)
{
    if (word == "mark") return Format::Mark;
    if (word == "amount") return Format::Amount;
    if (word == "text") return Format::Text;
    if (word == "int") return Format::Int;
    if (word == "num") return Format::Num;
    if (word == "money") return Format::Money;
    if (word == "date") return Format::Date;
    if (word == "center") return Format::Center;
    throw std::runtime_error(where + ": unknown format \"" + word + "\"");
}

Total totalOf(const std::string& word, const std::string& where)
{
    if (word == "-") return Total::None;
    if (word == "sum") return Total::Sum;
    if (word == "label") return Total::Label;
    throw std::runtime_error(where + ": unknown total \"" + word + "\"");
}

// The check used == word.size() rejects trailing text such as "10cm". The value must be above 0.
// Errors thrown by stod and rejected values end in the same message.
double number(const std::string& word, const std::string& where)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(word, &used);
        if (used == word.size() && value > 0)
            return value;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": a positive number expected, got \"" + word + "\"");
}

// count includes the directive word itself, so the message reports count - 1 arguments. It is
// called only with a non-empty w.
void expect(const std::vector<std::string>& w, std::size_t count, const std::string& where)
{
    if (w.size() != count)
        throw std::runtime_error(where + ": \"" + w[0] + "\" takes " + std::to_string(count - 1) + " arguments");
}

Column column(const std::string& width, const std::string& format, const std::string& total,
              const std::string& caption, const std::string& where)
{
    Column c;
    c.width = number(width, where);
    c.format = formatOf(format, where);
    c.total = totalOf(total, where);
    c.caption = caption;
    return c;
}

}  // namespace

// Hidden columns keep Total::None, so only printed columns can make this true.
bool Description::hasTotals() const
{
    for (const Column& column : columns)
        if (column.total != Total::None)
            return true;
    return false;
}

Description parseDescription(const std::string& text, const std::string& source)
{
    Description d;
    std::istringstream in(text);
    std::string line;
    int number_ = 0;
    while (std::getline(in, line)) {
        ++number_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = source + ":" + std::to_string(number_);
        const auto w = words(line, where);
        // A quoted first word starting with '#' is also treated as a comment.
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string& verb = w[0];
        // title, label and orient overwrite on repeat, while line, footer, param and column
        // append.
        if (verb == "title") {
            expect(w, 2, where);
            d.title = w[1];
        } else if (verb == "line") {
            expect(w, 2, where);
            d.lines.push_back(w[1]);
        } else if (verb == "footer") {
            expect(w, 2, where);
            d.footer.push_back(w[1]);
        } else if (verb == "label") {
            expect(w, 2, where);
            d.totalsLabel = w[1];
        } else if (verb == "orient") {
            expect(w, 2, where);
            if (w[1] != "landscape" && w[1] != "portrait")
                throw std::runtime_error(where + ": landscape or portrait expected");
            d.landscape = w[1] == "landscape";
        } else if (verb == "param") {
            expect(w, 3, where);
            d.params.push_back({w[1], w[2]});
        } else if (verb == "column") {
            expect(w, 5, where);
            d.columns.push_back(column(w[1], w[2], w[3], w[4], where));
        } else if (verb == "columns") {
            expect(w, 6, where);
            // The count is truncated, so 3.7 gives 3, and 0.5 passes number() yet adds no columns.
            // Example: columns 31 3 mark sum "%d" adds 31 columns captioned 1 to 31. Only the
            // first "%d" is replaced.
            const int count = static_cast<int>(number(w[1], where));
            for (int i = 1; i <= count; ++i) {
                std::string caption = w[5];
                const auto at = caption.find("%d");
                if (at != std::string::npos)
                    caption.replace(at, 2, std::to_string(i));
                d.columns.push_back(column(w[2], w[3], w[4], caption, where));
            }
        } else if (verb == "hidden") {
            expect(w, 2, where);
            // A hidden column keeps the defaults: width 10, text format, no total and no caption.
            Column hidden;
            hidden.hidden = true;
            hidden.name = w[1];
            d.columns.push_back(hidden);
        } else if (verb == "monthdays") {
            // Only the parameter names are stored here. The writer resolves them and throws if
            // they are not params.
            expect(w, 3, where);
            d.yearParam = w[1];
            d.monthParam = w[2];
        } else if (verb == "subtotals") {
            expect(w, 1, where);
            d.subtotals = true;
        } else {
            throw std::runtime_error(where + ": unknown directive \"" + verb + "\"");
        }
    }
    if (d.columns.empty())
        throw std::runtime_error(source + ": no columns");
    // Example: column, hidden, column fails on the third entry, because a hidden column has been
    // seen before a printed one.
    bool hiddenSeen = false;
    for (const Column& column : d.columns) {
        if (hiddenSeen && !column.hidden)
            throw std::runtime_error(source + ": hidden columns come after the printed ones");
        hiddenSeen = hiddenSeen || column.hidden;
    }
    // The writer defines the workbook names DataBeg and DataTotals itself.
    for (const Param& param : d.params)
        if (param.name == "DataBeg" || param.name == "DataTotals")
            throw std::runtime_error(source + ": " + param.name + " is not a parameter");
    return d;
}

}  // namespace xlt
