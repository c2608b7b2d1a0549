/*
 * Reads exported workbooks back from their OOXML parts and estimates whether printed texts fit the
 * room their cells give them. PrintedReport::read finds the data block from the template's origin
 * and counts its written rows. It also collects each column's width, hidden flag, data and totals
 * number formats, totals formula and header caption, and total, subtotalSum, overflowingCells and
 * brokenCaptions all work on that snapshot. PrintedForm::read instead walks every cell of the
 * form, resolves formulas that join quoted text and Parametrs references, and widens cells over
 * merged ranges or empty neighbours. Both measure text with fitsWidth in digit-width units and
 * render numbers with shownNumber; layout always comes from xl/worksheets/sheet2.xml.
 */
#include "printed_reports.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <pugixml.hpp>

#include "fixtures.h"
#include "ooxml/column_names.h"
#include "ooxml/workbook.h"

namespace reports_test {

namespace {

// Loads a package part as text into a pugixml document; the load result is not inspected.
pugi::xml_document parse(const std::string& path, const std::string& part) {
    pugi::xml_document doc;
    const std::string xml = ooxml::test::readPart(path, part);
    doc.load_buffer(xml.data(), xml.size());
    return doc;
}

// Number format code of every cell style (cellXfs), built-in codes included.
std::vector<std::string> cellStyles(const std::string& path) {
    const auto styles = parse(path, "xl/styles.xml");
    // Built-in number formats for ids 0 to 4 and 14; custom numFmts entries override or add ids.
    std::map<int, std::string> codes = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "dd.mm.yyyy"}};
    for (auto f : styles.document_element().child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<std::string> out;
    for (auto xf : styles.document_element().child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        // Each xf's position is the index a cell's s attribute refers to; an unknown format id
        // reads as General.
        out.push_back(codes.count(id) ? codes[id] : std::string("General"));
    }
    return out;
}

// Inserts thousands separators from the right. Example: 1234567 gives "1234,567" and then
// "1,234,567"; -1234 gives "-1,234".
std::string withGroups(long long whole) {
    std::string digits = std::to_string(std::llabs(whole));
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return (whole < 0 ? "-" : "") + digits;
}

// Splits at spaces and newlines; the appended space flushes the last word, and runs of separators
// produce no empty words. Example: "a  b\nc" gives a, b, c.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char ch : text + " ") {
        if (ch == ' ' || ch == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    return out;
}

// A range within a single column: its column number and its first and last rows.
struct Range {
    int column = 0, first = 0, last = 0;
};

// Accepts "A1:A9" forms with optional $ signs. A range spanning two columns is rejected, since
// only one column is kept. Example: "$D$7:$D$12" gives D's column with rows 7 to 12.
std::optional<Range> parseRange(const QString& text) {
    static const QRegularExpression range(QStringLiteral("^\\$?([A-Z]+)\\$?(\\d+):\\$?([A-Z]+)\\$?(\\d+)$"));
    const auto m = range.match(text);
    if (!m.hasMatch() || m.captured(1) != m.captured(3)) return std::nullopt;
    ooxml::CellRef cell;
    if (!ooxml::parseCellName((m.captured(1) + m.captured(2)).toStdString(), cell)) return std::nullopt;
    return Range{cell.column, m.captured(2).toInt(), m.captured(4).toInt()};
}

}  // namespace

// Chooses the rendering by the first matching test in the order below. A format containing ";;"
// hides values within 0.005 of zero, that is, values that would round to 0.00.
std::string shownNumber(double value, const std::string& format) {
    const bool hideZero = format.find(";;") != std::string::npos;
    if (hideZero && std::fabs(value) < 0.005) return {};
    if (format.find("#,##0.00") != std::string::npos) {
        // Rounds to whole cents and then splits them. Example: 1234.5 gives 123450 cents, "1,234"
        // and ".50", so "1,234.50".
        const long long cents = std::llround(value * 100);
        char tail[8];
        std::snprintf(tail, sizeof tail, ".%02lld", std::llabs(cents) % 100);
        return withGroups(cents / 100) + tail;
    }
    if (format == "0.00") {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    // Any dd.mm.yyyy date shows as ten characters, so a placeholder of that shape measures the
    // same width.
    if (format.rfind("dd.mm.yyyy", 0) == 0) return "00.00.0000";
    // Formats starting with "0" that have no decimal point show the value rounded to an integer;
    // "0.00" was handled above.
    if (format.rfind("0", 0) == 0 && format.find('.') == std::string::npos) return std::to_string(std::llround(value));
    // Two decimals with trailing zeros and a bare point dropped. Example: 2.5 gives "2.50" and
    // then "2.5"; 3 gives "3".
    if (format.rfind("0.##", 0) == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", value);
        std::string s = text;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    return ooxml::generalNumberText(value);
}

// A width unit is one digit of the default font (the cell's margins come on top of it);
// letters take about as much on average, punctuation half, bold text a little more.
bool fitsWidth(const std::string& text, double width, bool bold) {
    // Starts at 0.3 for the cell's margins. Example: "12.50" needs 0.3 + 4 + 0.5 = 4.8, so it fits
    // width 5 in regular text, but in bold it needs 4.8 * 1.08 = 5.184, which does not fit.
    double needed = 0.3;
    const QString shown = QString::fromStdString(text);
    for (const QChar ch : shown) {
        if (ch.isDigit()) needed += 1.0;
        else if (ch == u',' || ch == u'.' || ch == u' ' || ch == u':' || ch == u'-') needed += 0.5;
        else needed += 1.0;
    }
    return (bold ? needed * 1.08 : needed) <= width;
}

PrintedReport PrintedReport::read(const std::string& path) {
    PrintedReport r;
    // The header row is taken as the row just above the block's origin, and the totals row comes
    // from the DataTotals name when the template has one, otherwise it stays 0.
    const auto book = ooxml::Workbook::openTemplate(path);
    const auto origin = book.dataBlockOrigin();
    r.dataRow = origin.cell.row;
    r.headerRow = r.dataRow - 1;
    if (book.hasName("DataTotals")) r.totalsRow = book.namedCell("DataTotals").cell.row;
    r.grid = ooxml::readSheet(path, origin.sheet);
    // The totals row comes right under the block; an empty block leaves the template's blank row.
    const auto filled = [&](int row) {
        for (int c = 1; c <= 6; ++c)
            if (r.grid.sheetCell(row, c).type != ooxml::CellType::Empty) return true;
        return false;
    };
    // With a totals row, the rows between it and the block are the records. Example: block on row
    // 7 and totals on row 17 give 10 rows. If the first block row is empty, the template's blank
    // row is all that remains and the count is 0. Without a totals row, consecutive written rows
    // are counted.
    if (r.totalsRow > 0)
        r.rows = filled(r.dataRow) ? r.totalsRow - r.dataRow : 0;
    else
        while (filled(r.dataRow + r.rows)) ++r.rows;

    const auto styles = cellStyles(path);
    const auto sheet = parse(path, "xl/worksheets/sheet2.xml");
    const auto root = sheet.document_element();
    // A col element covers the columns min to max, and each of them gets its width and hidden
    // flag.
    for (auto col : root.child("cols").children("col"))
        for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c) {
            r.columns[c].width = col.attribute("width").as_double();
            r.columns[c].hidden = col.attribute("hidden").as_bool();
        }
    for (auto row : root.child("sheetData").children("row")) {
        const int number = row.attribute("r").as_int();
        // Only the first block row and the totals row are read for styles; the first block row's
        // formats stand for the whole block.
        if (number != r.dataRow && number != r.totalsRow) continue;
        for (auto cell : row.children("c")) {
            ooxml::CellRef ref;
            if (!ooxml::parseCellName(cell.attribute("r").value(), ref)) continue;
            const int s = cell.attribute("s").as_int();
            // A style index outside cellXfs falls back to General.
            const std::string style = s >= 0 && size_t(s) < styles.size() ? styles[size_t(s)] : std::string("General");
            if (number == r.dataRow) {
                r.columns[ref.column].format = style;
                // The rightmost styled cell of the first block row bounds every later column loop.
                r.lastColumn = std::max(r.lastColumn, ref.column);
            } else {
                r.columns[ref.column].totalsFormat = style;
                if (cell.child("f")) r.totals[ref.column] = cell.child_value("f");
            }
        }
    }
    // Captions are filled only for columns already present in the map, taken from the row above
    // the block.
    for (auto& [c, column] : r.columns) column.caption = r.grid.sheetCell(r.headerRow, c).text;
    return r;
}

// A column with no entry yields a shared default, so lookups never insert into the map.
const PrintedColumn& PrintedReport::column(int c) const {
    static const PrintedColumn none;
    const auto it = columns.find(c);
    return it == columns.end() ? none : it->second;
}

// A record row has a positive number or date in column A; any other block row is treated as a
// subtotal by subtotalSum and skipped by SUMIF totals.
bool PrintedReport::counted(int row) const {
    const auto& first = grid.sheetCell(row, 1);
    return (first.type == ooxml::CellType::Number || first.type == ooxml::CellType::Date) && first.number > 0;
}

// Recomputes a totals formula from the grid. Only SUM(range) and SUMIF(range,">0",range) are
// understood, after spaces are removed; anything else yields nullopt.
std::optional<double> PrintedReport::total(int c) const {
    const auto formula = totals.find(c);
    if (formula == totals.end()) return std::nullopt;
    static const QRegularExpression sum(QStringLiteral("^SUM\\(([^,)]+)\\)$"));
    const QString text = QString::fromStdString(formula->second).remove(u' ');
    static const QRegularExpression sumIfPlain(QStringLiteral("^SUMIF\\(([^,]+),\">0\",([^,)]+)\\)$"));
    std::optional<Range> range;
    std::optional<Range> marks;
    if (const auto m = sum.match(text); m.hasMatch()) range = parseRange(m.captured(1));
    else if (const auto m2 = sumIfPlain.match(text); m2.hasMatch()) {
        marks = parseRange(m2.captured(1));
        range = parseRange(m2.captured(2));
    }
    if (!range) return std::nullopt;
    // The formula covers exactly the written block.
    if (range->first != dataRow || range->last != dataRow + std::max(rows, 1) - 1) return std::nullopt;
    // The SUMIF criteria must be column A over the same rows, so ">0" matches exactly the rows
    // counted() accepts.
    if (marks && (marks->column != 1 || marks->first != range->first || marks->last != range->last)) return std::nullopt;
    double value = 0;
    for (int row = range->first; row <= range->last; ++row) {
        if (marks && !counted(row)) continue;
        const auto& cell = grid.sheetCell(row, range->column);
        // Text and empty cells in the summed column add nothing.
        if (cell.type == ooxml::CellType::Number) value += cell.number;
    }
    return value;
}

// Adds up column c over the block rows that counted() rejects, that is, the subtotal rows.
double PrintedReport::subtotalSum(int c) const {
    double value = 0;
    for (int row = dataRow; row < dataRow + rows; ++row)
        if (!counted(row) && grid.sheetCell(row, c).type == ooxml::CellType::Number) value += grid.sheetCell(row, c).number;
    return value;
}

// A data row is one line high: the whole text must fit.
std::vector<std::string> PrintedReport::overflowingCells() const {
    std::vector<std::string> out;
    // Records each misfit as "R<row>C<column>: text".
    auto check = [&](int row, int c, const std::string& text, bool bold) {
        if (!fitsWidth(text, column(c).width, bold))
            out.push_back("R" + std::to_string(row) + "C" + std::to_string(c) + ": " + text);
    };
    for (int c = 1; c <= lastColumn; ++c) {
        const PrintedColumn& col = column(c);
        // Hidden columns do not print, so their contents are never checked.
        if (col.hidden) continue;
        for (int row = dataRow; row < dataRow + rows; ++row) {
            const auto& cell = grid.sheetCell(row, c);
            if (cell.type == ooxml::CellType::Empty) continue;
            // Numbers use the column's data format and dates the fixed-width placeholder; text is
            // measured as it stands.
            const std::string text = cell.type == ooxml::CellType::Number ? shownNumber(cell.number, col.format)
                                     : cell.type == ooxml::CellType::Date ? std::string("00.00.0000")
                                                                          : cell.text;
            check(row, c, text, false);  // block rows, subtotals too, print in the template row's regular font
        }
        // A total is checked only where total() could evaluate it, in bold and in the totals row's
        // own format.
        if (const auto value = total(c)) check(totalsRow, c, shownNumber(*value, col.totalsFormat), true);
    }
    return out;
}

// A caption may wrap at spaces, so only each single word must fit the column in bold; a caption is
// listed once however many of its words are too wide.
std::vector<std::string> PrintedReport::brokenCaptions() const {
    std::vector<std::string> out;
    for (int c = 1; c <= lastColumn; ++c) {
        const PrintedColumn& col = column(c);
        if (col.hidden) continue;
        for (const auto& word : words(col.caption))
            if (!fitsWidth(word, col.width, true)) {
                out.push_back(col.caption);
                break;
            }
    }
    return out;
}

namespace {

// scale is the font's size relative to 11 pt, raised by 1.08 for bold.
struct CellStyle {
    std::string format = "General";
    bool wrap = false;
    double scale = 1;
};

// Number format, wrapping and font of every cell style (cellXfs).
std::vector<CellStyle> formStyles(const std::string& path) {
    const auto formats = cellStyles(path);
    const auto styles = parse(path, "xl/styles.xml");
    std::vector<double> fonts;
    for (auto font : styles.document_element().child("fonts").children("font")) {
        // A font without sz counts as 11 pt. Example: 14 pt bold gives 14 / 11 * 1.08, about 1.37.
        const double size = font.child("sz") ? font.child("sz").attribute("val").as_double() : 11;
        fonts.push_back(size / 11 * (font.child("b") ? 1.08 : 1.0));
    }
    std::vector<CellStyle> out;
    size_t n = 0;
    // Walks the same cellXfs as cellStyles, so n pairs each xf with its number format.
    for (auto xf : styles.document_element().child("cellXfs").children("xf")) {
        CellStyle style;
        style.format = n < formats.size() ? formats[n] : std::string("General");
        style.wrap = xf.child("alignment").attribute("wrapText").as_bool();
        const size_t font = size_t(xf.attribute("fontId").as_int());
        if (font < fonts.size()) style.scale = fonts[font];
        out.push_back(style);
        ++n;
    }
    return out;
}

// The pieces of a formula joined by "&" at its top level.
std::vector<std::string> concatenated(const std::string& formula) {
    // Splits at "&" only outside quotes and parentheses; pieces keep their quotes. A doubled quote
    // toggles twice and leaves the state unchanged. Example: "To: "&Parametrs!$B$4 gives the
    // quoted piece and the reference.
    std::vector<std::string> pieces;
    std::string piece;
    bool quoted = false;
    int depth = 0;
    for (char ch : formula) {
        if (ch == '"') quoted = !quoted;
        if (!quoted && ch == '(') ++depth;
        if (!quoted && ch == ')') --depth;
        if (!quoted && depth == 0 && ch == '&') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

}  // namespace

PrintedForm PrintedForm::read(const std::string& path) {
    PrintedForm form;
    const ooxml::SheetGrid parameters = ooxml::readSheet(path, "Parametrs");
    const ooxml::SheetGrid data = ooxml::readSheet(path, "Data");
    const auto styles = formStyles(path);
    const auto sheet = parse(path, "xl/worksheets/sheet2.xml");
    const auto root = sheet.document_element();

    // Columns without a col entry get the default width of 8.43, and hidden columns give no room
    // at all.
    std::map<int, double> widths;
    std::set<int> hidden;
    for (auto col : root.child("cols").children("col"))
        for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c) {
            widths[c] = col.attribute("width").as_double();
            if (col.attribute("hidden").as_bool()) hidden.insert(c);
        }
    const auto width = [&](int c) { return hidden.count(c) ? 0.0 : widths.count(c) ? widths[c] : 8.43; };
    std::map<std::pair<int, int>, int> mergedTo;  // the first cell of a merged range -> its last column
    for (auto merged : root.child("mergeCells").children("mergeCell")) {
        const std::string ref = merged.attribute("ref").value();
        ooxml::CellRef first, last;
        const auto colon = ref.find(':');
        if (colon == std::string::npos || !ooxml::parseCellName(ref.substr(0, colon), first) ||
            !ooxml::parseCellName(ref.substr(colon + 1), last))
            continue;
        // Only the merge's last column is kept, so a merge only widens its first cell to the
        // right, and the rows it spans are ignored.
        mergedTo[{first.row, first.column}] = last.column;
    }
    // The text a "Parametrs!$B$n" reference or a quoted piece shows; nullopt for anything else.
    static const QRegularExpression reference(QStringLiteral("^Parametrs!\\$?([A-Z]+)\\$?(\\d+)$"));
    // A quoted piece yields its literal with doubled quotes undone. A Parametrs reference yields
    // that cell's value, numbers in General form. Functions and references to other sheets yield
    // nullopt.
    const auto pieceText = [&](const std::string& piece) -> std::optional<std::string> {
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
            std::string text;
            for (size_t i = 1; i + 1 < piece.size(); ++i) {
                text += piece[i];
                if (piece[i] == '"') ++i;  // "" stands for one quote
            }
            return text;
        }
        const auto m = reference.match(QString::fromStdString(piece));
        ooxml::CellRef cell;
        if (!m.hasMatch() || !ooxml::parseCellName((m.captured(1) + m.captured(2)).toStdString(), cell)) return std::nullopt;
        const auto& value = parameters.sheetCell(cell.row, cell.column);
        return value.type == ooxml::CellType::Number ? ooxml::generalNumberText(value.number) : value.text;
    };

    for (auto row : root.child("sheetData").children("row")) {
        const int number = row.attribute("r").as_int();
        // A row without ht reads as 0, which later counts as one 15 pt line.
        const double height = row.attribute("ht").as_double();
        for (auto c : row.children("c")) {
            ooxml::CellRef ref;
            if (!ooxml::parseCellName(c.attribute("r").value(), ref) || hidden.count(ref.column)) continue;
            const int s = c.attribute("s").as_int();
            // A style index outside cellXfs gives the default style: General, no wrap, scale 1.
            const CellStyle style = s >= 0 && size_t(s) < styles.size() ? styles[size_t(s)] : CellStyle{};
            // Each cell starts with no text, zero width, one line and its font's scale.
            Cell cell{number, ref.column, {}, 0, 1, style.scale};
            // Values come from the Data sheet's grid at the same position, while formula cells are
            // rebuilt from the formula itself.
            const auto& value = data.sheetCell(number, ref.column);
            bool text = true;
            if (c.child("f")) {
                const std::string formula = c.child_value("f");
                for (const std::string& piece : concatenated(formula)) {
                    const auto shown = pieceText(piece);
                    cell.text += shown ? *shown : "{" + piece + "}";  // a formula this reading cannot work out
                }
            } else if (value.type == ooxml::CellType::Number) {
                cell.text = shownNumber(value.number, style.format);
                // Numbers and dates are marked as not text, so they never run on into neighbouring
                // cells.
                text = false;
            } else if (value.type == ooxml::CellType::Date) {
                cell.text = "00.00.0000";
                text = false;
            } else {
                cell.text = value.text;
            }
            // Empty cells print nothing and are not checked.
            if (cell.text.empty()) continue;
            const auto merged = mergedTo.find({number, ref.column});
            const int last = merged != mergedTo.end() ? merged->second : ref.column;
            // The room is the cell's own column plus every column of a merge it starts.
            for (int col = ref.column; col <= last; ++col) cell.width += width(col);
            // a text that is not merged nor wrapped runs on over the empty cells to its right
            if (merged == mergedTo.end() && text && !style.wrap)
                for (int col = ref.column + 1; col <= ref.column + 64; ++col) {
                    if (data.sheetCell(number, col).type != ooxml::CellType::Empty) break;
                    bool written = false;
                    for (auto other : row.children("c")) {
                        ooxml::CellRef at;
                        if (ooxml::parseCellName(other.attribute("r").value(), at) && at.column == col && other.child("f"))
                            written = true;
                    }
                    if (written) break;
                    cell.width += width(col);
                }
            // Example: a row 45 pt high holds 45 / 15 = 3 lines; a row without height holds one.
            if (style.wrap) cell.lines = std::max(1, int((height > 0 ? height : 15) / 15));  // a line of 11 pt is 15 pt high
            form.cells.push_back(cell);
        }
    }
    return form;
}

// Lists every read cell whose text does not fit its room, as "R<row>C<column>: text".
std::vector<std::string> PrintedForm::overflowingCells() const {
    std::vector<std::string> out;
    for (const Cell& cell : cells) {
        bool fits = true;
        if (cell.lines > 1) {
            // wrapped at spaces, each line as wide as the room; a word is never broken
            int line = 1;
            double used = 0;
            for (const auto& word : words(cell.text)) {
                double length = 0;
                for (const QChar ch : QString::fromStdString(word)) length += ch.isLetterOrNumber() ? 1.0 : 0.5;
                length *= cell.scale;
                if (used > 0 && used + 0.5 + length > cell.width - 0.3) {
                    ++line;
                    used = length;
                } else {
                    used += (used > 0 ? 0.5 : 0) + length;
                }
                fits = fits && length <= cell.width - 0.3;
            }
            fits = fits && line <= cell.lines;
        } else {
            // Dividing the width by the scale is the same as widening the text by the font's size.
            fits = fitsWidth(cell.text, cell.width / cell.scale, false);
        }
        if (!fits) out.push_back("R" + std::to_string(cell.row) + "C" + std::to_string(cell.column) + ": " + cell.text);
    }
    return out;
}

}  // namespace reports_test
