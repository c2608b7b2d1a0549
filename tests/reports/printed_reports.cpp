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

pugi::xml_document parse(const std::string& path, const std::string& part) {
    pugi::xml_document doc;
    const std::string xml = ooxml::test::readPart(path, part);
    doc.load_buffer(xml.data(), xml.size());
    return doc;
}

// Number format code of every cell style (cellXfs), built-in codes included.
std::vector<std::string> cellStyles(const std::string& path) {
    const auto styles = parse(path, "xl/styles.xml");
    std::map<int, std::string> codes = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "dd.mm.yyyy"}};
    for (auto f : styles.document_element().child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<std::string> out;
    for (auto xf : styles.document_element().child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        out.push_back(codes.count(id) ? codes[id] : std::string("General"));
    }
    return out;
}

std::string withGroups(long long whole) {
    std::string digits = std::to_string(std::llabs(whole));
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return (whole < 0 ? "-" : "") + digits;
}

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

struct Range {
    int column = 0, first = 0, last = 0;
};

std::optional<Range> parseRange(const QString& text) {
    static const QRegularExpression range(QStringLiteral("^\\$?([A-Z]+)\\$?(\\d+):\\$?([A-Z]+)\\$?(\\d+)$"));
    const auto m = range.match(text);
    if (!m.hasMatch() || m.captured(1) != m.captured(3)) return std::nullopt;
    ooxml::CellRef cell;
    if (!ooxml::parseCellName((m.captured(1) + m.captured(2)).toStdString(), cell)) return std::nullopt;
    return Range{cell.column, m.captured(2).toInt(), m.captured(4).toInt()};
}

}  // namespace

std::string shownNumber(double value, const std::string& format) {
    const bool hideZero = format.find(";;") != std::string::npos;
    if (hideZero && std::fabs(value) < 0.005) return {};
    if (format.find("#,##0.00") != std::string::npos) {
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
    if (format.rfind("dd.mm.yyyy", 0) == 0) return "00.00.0000";
    if (format.rfind("0", 0) == 0 && format.find('.') == std::string::npos) return std::to_string(std::llround(value));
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
    if (r.totalsRow > 0)
        r.rows = filled(r.dataRow) ? r.totalsRow - r.dataRow : 0;
    else
        while (filled(r.dataRow + r.rows)) ++r.rows;

    const auto styles = cellStyles(path);
    const auto sheet = parse(path, "xl/worksheets/sheet2.xml");
    const auto root = sheet.document_element();
    for (auto col : root.child("cols").children("col"))
        for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c) {
            r.columns[c].width = col.attribute("width").as_double();
            r.columns[c].hidden = col.attribute("hidden").as_bool();
        }
    for (auto row : root.child("sheetData").children("row")) {
        const int number = row.attribute("r").as_int();
        if (number != r.dataRow && number != r.totalsRow) continue;
        for (auto cell : row.children("c")) {
            ooxml::CellRef ref;
            if (!ooxml::parseCellName(cell.attribute("r").value(), ref)) continue;
            const int s = cell.attribute("s").as_int();
            const std::string style = s >= 0 && size_t(s) < styles.size() ? styles[size_t(s)] : std::string("General");
            if (number == r.dataRow) {
                r.columns[ref.column].format = style;
                r.lastColumn = std::max(r.lastColumn, ref.column);
            } else {
                r.columns[ref.column].totalsFormat = style;
                if (cell.child("f")) r.totals[ref.column] = cell.child_value("f");
            }
        }
    }
    for (auto& [c, column] : r.columns) column.caption = r.grid.sheetCell(r.headerRow, c).text;
    return r;
}

const PrintedColumn& PrintedReport::column(int c) const {
    static const PrintedColumn none;
    const auto it = columns.find(c);
    return it == columns.end() ? none : it->second;
}

bool PrintedReport::counted(int row) const {
    const auto& first = grid.sheetCell(row, 1);
    return (first.type == ooxml::CellType::Number || first.type == ooxml::CellType::Date) && first.number > 0;
}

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
    if (marks && (marks->column != 1 || marks->first != range->first || marks->last != range->last)) return std::nullopt;
    double value = 0;
    for (int row = range->first; row <= range->last; ++row) {
        if (marks && !counted(row)) continue;
        const auto& cell = grid.sheetCell(row, range->column);
        if (cell.type == ooxml::CellType::Number) value += cell.number;
    }
    return value;
}

double PrintedReport::subtotalSum(int c) const {
    double value = 0;
    for (int row = dataRow; row < dataRow + rows; ++row)
        if (!counted(row) && grid.sheetCell(row, c).type == ooxml::CellType::Number) value += grid.sheetCell(row, c).number;
    return value;
}

// A data row is one line high: the whole text must fit.
std::vector<std::string> PrintedReport::overflowingCells() const {
    std::vector<std::string> out;
    auto check = [&](int row, int c, const std::string& text, bool bold) {
        if (!fitsWidth(text, column(c).width, bold))
            out.push_back("R" + std::to_string(row) + "C" + std::to_string(c) + ": " + text);
    };
    for (int c = 1; c <= lastColumn; ++c) {
        const PrintedColumn& col = column(c);
        if (col.hidden) continue;
        for (int row = dataRow; row < dataRow + rows; ++row) {
            const auto& cell = grid.sheetCell(row, c);
            if (cell.type == ooxml::CellType::Empty) continue;
            const std::string text = cell.type == ooxml::CellType::Number ? shownNumber(cell.number, col.format)
                                     : cell.type == ooxml::CellType::Date ? std::string("00.00.0000")
                                                                          : cell.text;
            check(row, c, text, false);  // block rows, subtotals too, print in the template row's regular font
        }
        if (const auto value = total(c)) check(totalsRow, c, shownNumber(*value, col.totalsFormat), true);
    }
    return out;
}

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

}  // namespace reports_test
