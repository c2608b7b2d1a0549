// Writes a described template as an .xlsx workbook (libxlsxwriter).

#include "xlt_description.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace xlt {

namespace {

// Background of the header cells, written as 0xRRGGBB.
constexpr lxw_color_t kHeaderFill = 0xD9E1F2;

// Bijective base 26. For example, 0 gives "A", 25 gives "Z", 26 gives "AA" and 36 gives "AK".
std::string columnLetters(int column)  // 0-based
{
    std::string out;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        out.insert(out.begin(), char('A' + (n - 1) % 26));
    return out;
}

// Makes a formula string literal by doubling inner quotes, so ab"c becomes "ab""c".
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A cell of the first data row ("Data!$AK$5") by the name of its hidden column.
using HiddenCells = std::map<std::string, std::string>;

// One {...} of a line: {Param} the Parametrs cell; {Param:month} a month number's name; {Param:date}
// the date of a date-time text ("01.01.2024 00:00:00" shows 01.01.2024); {#column} the hidden column's value of the
// first data row; {#column|Param} or {#column|'text'} that value, or the fallback when it is
// empty (a report without rows).
std::string placeholder(const std::string& name, const std::map<std::string, int>& paramRows, const HiddenCells& hidden)
{
    // paramRows holds 1-based rows of the sheet Parametrs. The reference is absolute, and an
    // unknown name throws.
    auto parameter = [&](const std::string& param) {
        const auto row = paramRows.find(param);
        if (row == paramRows.end())
            throw std::runtime_error("{" + param + "} is not a parameter of the template");
        return "Parametrs!$B$" + std::to_string(row->second);
    };
    const std::string monthSuffix = ":month";
    // The length test requires a name before the suffix. A bare ":month" is looked up as a
    // parameter with that exact name.
    if (name.size() > monthSuffix.size() && name.compare(name.size() - monthSuffix.size(), monthSuffix.size(), monthSuffix) == 0) {
        const std::string cell = parameter(name.substr(0, name.size() - monthSuffix.size()));
        // VALUE reads a month number kept as text, and CHOOSE picks its name. Non-numeric or
        // out-of-range values fall back through IFERROR to the raw cell, so "11" shows the
        // eleventh name and "x" shows x.
        return "IFERROR(CHOOSE(VALUE(" + cell + "),\"январь\",\"февраль\",\"март\",\"апрель\",\"май\",\"июнь\","
               "\"июль\",\"август\",\"сентябрь\",\"октябрь\",\"ноябрь\",\"декабрь\")," + cell + ")";
    }
    const std::string dateSuffix = ":date";
    if (name.size() > dateSuffix.size() && name.compare(name.size() - dateSuffix.size(), dateSuffix.size(), dateSuffix) == 0)
        return "LEFT(" + parameter(name.substr(0, name.size() - dateSuffix.size())) + "&\"\",10)";
    // Without a leading '#', the whole name, including any '|', is a parameter name.
    if (name.empty() || name[0] != '#')
        return parameter(name);
    const auto bar = name.find('|');
    const std::string column = name.substr(1, bar == std::string::npos ? std::string::npos : bar - 1);
    const auto cell = hidden.find(column);
    if (cell == hidden.end())
        throw std::runtime_error("{#" + column + "} is not a hidden column of the template");
    if (bar == std::string::npos)
        return cell->second + "&\"\"";
    const std::string fallback = name.substr(bar + 1);
    // A fallback wrapped in single quotes becomes a text literal, and '' gives empty text. Any
    // other fallback is a parameter name.
    const std::string other = fallback.size() >= 2 && fallback.front() == '\'' && fallback.back() == '\''
                                  ? quoted(fallback.substr(1, fallback.size() - 2))
                                  : parameter(fallback);
    return "IF(" + cell->second + "=\"\"," + other + "," + cell->second + ")";
}

// "Здание: {Organization_name}" -> ="Здание: "&Parametrs!$B$4. Plain text stays text.
std::string lineFormula(const std::string& text, const std::map<std::string, int>& paramRows,
                        const HiddenCells& hidden, bool& isFormula)
{
    // Literal pieces are quoted, each {...} becomes a reference, and all are joined with &.
    // Example: "Период: {beg_date:date}" gives ="Период: "&LEFT(Parametrs!$B$n&"",10). Text
    // without braces comes back unchanged with isFormula false, and text after an unclosed '{'
    // stays literal.
    std::string formula;
    std::size_t at = 0;
    isFormula = false;
    while (at < text.size()) {
        const auto open = text.find('{', at);
        const auto close = open == std::string::npos ? std::string::npos : text.find('}', open);
        if (close == std::string::npos) {
            formula += (formula.empty() ? "" : "&") + quoted(text.substr(at));
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        if (open > at)
            formula += (formula.empty() ? "" : "&") + quoted(text.substr(at, open - at));
        formula += (formula.empty() ? "" : "&") + placeholder(name, paramRows, hidden);
        isFormula = true;
        at = close + 1;
    }
    // A line of one cell alone: an empty cell shows as "", not as 0.
    if (isFormula && formula.find('&') == std::string::npos && formula.find('"') == std::string::npos)
        formula += "&\"\"";
    return isFormula ? "=" + formula : text;
}

// Lines a header caption takes when wrapped at spaces in a column of that width.
int captionLines(const std::string& caption, double width)
{
    // Greedy wrap with one character of padding. Example: "Сумма к оплате" at width 10. Сумма
    // counts 5.5 units, and к fits at 7.6. оплате would reach 15.2, which exceeds 9, so it goes to
    // a second line and the result is 2.
    int lines = 1;
    double used = 0;
    std::size_t at = 0;
    // Using <= lets the last word be measured. An empty caption measures one empty word and gives
    // 1.
    while (at <= caption.size()) {
        auto end = caption.find(' ', at);
        if (end == std::string::npos)
            end = caption.size();
        // Cyrillic letters take two bytes; a bold header letter is about 1.1 digits wide.
        double length = 0;
        for (std::size_t i = at; i < end; ++i)
            if ((static_cast<unsigned char>(caption[i]) & 0xC0) != 0x80)
                length += 1.1;
        // The first word on a line never wraps, however wide it is.
        if (used > 0 && used + 1 + length > width - 1) {
            ++lines;
            used = length;
        } else {
            used += (used > 0 ? 1 : 0) + length;
        }
        at = end + 1;
    }
    return lines;
}

// Owns the workbook. If close() was not reached, for example after an exception, the destructor
// closes the workbook. close() nulls book_, so the workbook is never closed twice.
class Writer {
public:
    explicit Writer(const std::string& path) : book_(workbook_new(path.c_str()))
    {
        if (!book_)
            throw std::runtime_error("cannot create " + path);
    }
    ~Writer()
    {
        if (book_)
            workbook_close(book_);
    }
    lxw_workbook* book() const { return book_; }
    void close(const std::string& path)
    {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        if (error != LXW_NO_ERROR)
            throw std::runtime_error("libxlsxwriter: " + std::string(lxw_strerror(error)) + " (" + path + ")");
    }
    lxw_format* format(bool bold = false, bool border = false)
    {
        // Each call adds a new format to the workbook. Every format is vertically centred.
        lxw_format* f = workbook_add_format(book_);
        if (bold)
            format_set_bold(f);
        if (border)
            format_set_border(f, LXW_BORDER_THIN);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        return f;
    }

private:
    lxw_workbook* book_;
};

// In format codes with four sections (positive;negative;zero;text), an empty zero section leaves
// zero blank. "0.##" shows at most two decimals.
void applyFormat(lxw_format* f, Format format)
{
    switch (format) {
    case Format::Text: format_set_align(f, LXW_ALIGN_LEFT); break;
    case Format::Int: format_set_num_format(f, "0"); break;
    case Format::Num: format_set_num_format(f, "0.##"); break;
    case Format::Money: format_set_num_format(f, "#,##0.00"); break;
    case Format::Date:
        format_set_num_format(f, "dd.mm.yyyy");
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case Format::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case Format::Amount: format_set_num_format(f, "#,##0.00;-#,##0.00;;@"); break;
    case Format::Mark:
        format_set_num_format(f, "0;-0;;@");
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    }
}

// libxlsxwriter stores 0 as every formula's last result; without a stored result a spreadsheet
// program computes the formula when it opens the file (some never recalculate on load).
void dropFormulaResults(const std::string& path, int sheetCount)
{
    // Reopens the finished .xlsx and, in each of sheet1.xml to sheet<sheetCount>.xml, removes the
    // "<v>0</v>" right after each "</f>" (8 bytes from at + 4). Parts that are missing are
    // skipped.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (!archive)
        throw std::runtime_error("cannot reopen " + path);
    for (int n = 1; n <= sheetCount; ++n) {
        const std::string part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
        zip_stat_t stat;
        zip_file_t* file = zip_fopen(archive, part.c_str(), 0);
        if (!file || zip_stat(archive, part.c_str(), 0, &stat) != 0) {
            if (file)
                zip_fclose(file);
            continue;
        }
        std::string xml(stat.size, '\0');
        const zip_int64_t read = zip_fread(file, xml.data(), stat.size);
        zip_fclose(file);
        if (read != zip_int64_t(stat.size))
            throw std::runtime_error("cannot read " + part);
        for (std::size_t at; (at = xml.find("</f><v>0</v>")) != std::string::npos;)
            xml.erase(at + 4, 8);
        // With the last argument 1, libzip frees the malloc'd copy itself once it has used it.
        void* copy = std::malloc(xml.size());
        std::memcpy(copy, xml.data(), xml.size());
        zip_source_t* source = zip_source_buffer(archive, copy, xml.size(), 1);
        if (!source || zip_file_add(archive, part.c_str(), source, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot replace " + part);
    }
    // The replaced parts reach the file only when zip_close succeeds.
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

// The order of steps matters. Parametrs is added first so it becomes sheet1 and Data sheet2, as
// the final call to dropFormulaResults(path, 2) assumes. Parameter rows must be known before any
// line formula can refer to them. The workbook is closed before libzip reopens it.
void writeTemplate(const Description& d, const std::string& path)
{
    Writer w(path);
    lxw_workbook* book = w.book();
    std::string docTitle = d.title;
    std::string comments = "Шаблон отчета: лист Parametrs - именованные ячейки, лист Data - блок данных с ячейки DataBeg";
    lxw_doc_properties properties = {};
    properties.title = docTitle.data();
    properties.comments = comments.data();
    workbook_set_properties(book, &properties);

    // --- Parametrs -----------------------------------------------------------------------
    lxw_worksheet* parameters = workbook_add_worksheet(book, "Parametrs");
    lxw_format* bold = w.format(true);
    lxw_format* caption = w.format();
    lxw_format* valueCell = w.format(false, true);
    format_set_align(valueCell, LXW_ALIGN_LEFT);
    worksheet_set_column(parameters, 0, 0, 38, nullptr);
    worksheet_set_column(parameters, 1, 1, 48, nullptr);
    worksheet_write_string(parameters, 0, 0, "Параметры отчета", bold);
    std::map<std::string, int> paramRows;
    for (std::size_t i = 0; i < d.params.size(); ++i) {
        // Row 1 holds the heading, so parameters start at row 2. The third parameter, for example,
        // is "Parametrs!$B$4".
        const int row = 2 + int(i);  // 1-based sheet row
        paramRows[d.params[i].name] = row;
        worksheet_write_string(parameters, lxw_row_t(row - 1), 0, d.params[i].caption.c_str(), caption);
        // A blank cell with a border frames the value cell in column B.
        worksheet_write_blank(parameters, lxw_row_t(row - 1), 1, valueCell);
        const std::string reference = "=Parametrs!$B$" + std::to_string(row);
        // A name that libxlsxwriter refuses throws here.
        if (workbook_define_name(book, d.params[i].name.c_str(), reference.c_str()) != LXW_NO_ERROR)
            throw std::runtime_error("bad parameter name " + d.params[i].name);
    }

    // --- Data ------------------------------------------------------------------------------
    lxw_worksheet* data = workbook_add_worksheet(book, "Data");
    const int lastColumn = int(d.columns.size()) - 1;  // 0-based
    // Hidden columns come last, so lastPrinted ends at the column just before the first hidden
    // one.
    int lastPrinted = lastColumn;
    HiddenCells hidden;
    for (int c = 0; c <= lastColumn; ++c)
        if (d.columns[std::size_t(c)].hidden) {
            // Example: a hidden column at index 36 with data row 5 maps to "Data!$AK$5".
            hidden[d.columns[std::size_t(c)].name] = "Data!$" + columnLetters(c) + "$" + std::to_string(d.dataRow());
            lastPrinted = std::min(lastPrinted, c - 1);
        }
    lxw_format* title = w.format(true);
    format_set_font_size(title, 14);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* line = w.format();
    format_set_align(line, LXW_ALIGN_CENTER);
    lxw_format* header = w.format(true, true);
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_text_wrap(header);
    format_set_bg_color(header, kHeaderFill);

    auto mergedLine = [&](int row, const std::string& text, lxw_format* format) {
        bool isFormula = false;
        const std::string content = lineFormula(text, paramRows, hidden, isFormula);
        // Merging is needed only with two or more printed columns. The write that follows replaces
        // the merge's "" in column A.
        if (lastPrinted > 0)
            worksheet_merge_range(data, lxw_row_t(row - 1), 0, lxw_row_t(row - 1), lxw_col_t(lastPrinted), "", format);
        if (isFormula)
            worksheet_write_formula(data, lxw_row_t(row - 1), 0, content.c_str(), format);
        else
            worksheet_write_string(data, lxw_row_t(row - 1), 0, content.c_str(), format);
    };
    mergedLine(1, d.title, title);
    // Row 1 is 22 pt high to fit the 14 pt title.
    worksheet_set_row(data, 0, 22, nullptr);
    for (std::size_t i = 0; i < d.lines.size(); ++i)
        mergedLine(2 + int(i), d.lines[i], line);

    const lxw_row_t headerRow = lxw_row_t(d.headerRow() - 1);
    const lxw_row_t dataRow = lxw_row_t(d.dataRow() - 1);
    const lxw_row_t totalsRow = lxw_row_t(d.totalsRow() - 1);
    // The header row is at least two lines high. Each line adds 15 pt plus 2 pt in total, so 3
    // lines give 47 pt.
    int headerLines = 2;
    for (const Column& column : d.columns)
        if (!column.hidden)
            headerLines = std::max(headerLines, captionLines(column.caption, column.width));
    worksheet_set_row(data, headerRow, 15.0 * headerLines + 2, nullptr);
    bool labelWritten = false;
    for (int c = 0; c <= lastColumn; ++c) {
        const Column& column = d.columns[std::size_t(c)];
        if (column.hidden) {
            lxw_row_col_options options = {};
            options.hidden = 1;
            worksheet_set_column_opt(data, lxw_col_t(c), lxw_col_t(c), column.width, nullptr, &options);
            // Gives the hidden column's data cell a blank format. Captions are compared as exact
            // strings on the next line.
            worksheet_write_blank(data, dataRow, lxw_col_t(c), w.format());
            continue;
        }
        worksheet_set_column(data, lxw_col_t(c), lxw_col_t(c), column.width, nullptr);
        if (!d.monthParam.empty() && (column.caption == "29" || column.caption == "30" || column.caption == "31")) {
            // The month's last day: day 0 of the next month.
            const std::string y = placeholder(d.yearParam, paramRows, hidden), m = placeholder(d.monthParam, paramRows, hidden);
            // DATE(y, m + 1, 0) is the last day of month m. For February 2023 that is the 28th, so
            // captions 29, 30 and 31 show "". If the values are not numeric, the caption is shown.
            const std::string caption = "=IFERROR(IF(DAY(DATE(VALUE(" + y + "),VALUE(" + m + ")+1,0))>=" + column.caption + ",\""
                                        + column.caption + "\",\"\"),\"" + column.caption + "\")";
            worksheet_write_formula(data, headerRow, lxw_col_t(c), caption.c_str(), header);
        } else {
            worksheet_write_string(data, headerRow, lxw_col_t(c), column.caption.c_str(), header);
        }
        lxw_format* cell = w.format(false, true);
        applyFormat(cell, column.format);
        worksheet_write_blank(data, dataRow, lxw_col_t(c), cell);
        // When no column has a total there is no totals row, so nothing is written below the data
        // row.
        if (!d.hasTotals())
            continue;
        lxw_format* total = w.format(true, true);
        applyFormat(total, column.format);
        const std::string letters = columnLetters(c);
        // The range is the single first data cell, for example C5:C5.
        const std::string first = letters + std::to_string(d.dataRow());
        if (column.total == Total::Sum) {
            // With subtotal rows in the block only the rows numbered in the first column count.
            const std::string marks = "$A" + std::to_string(d.dataRow());
            // Example for column C with data row 5: =SUMIF($A5:$A5,">0",C5:C5). Only rows with a
            // positive number in column A are counted.
            const std::string sum = d.subtotals ? "=SUMIF(" + marks + ":" + marks + ",\">0\"," + first + ":" + first + ")"
                                                : "=SUM(" + first + ":" + first + ")";
            worksheet_write_formula(data, totalsRow, lxw_col_t(c), sum.c_str(), total);
        } else if (column.total == Total::Label && !labelWritten) {
            worksheet_write_string(data, totalsRow, lxw_col_t(c), d.totalsLabel.c_str(), total);
            labelWritten = true;
        } else {
            worksheet_write_blank(data, totalsRow, lxw_col_t(c), total);
        }
    }
    // Example with 2 lines: the header is row 5, data row 6 and totals row 7. Two footer lines
    // then go to rows 9 and 10, so lastRow is 10.
    int lastRow = d.hasTotals() ? d.totalsRow() : d.dataRow();
    if (!d.footer.empty()) {
        lastRow += 1;  // an empty row between the totals and the footer
        for (const std::string& text : d.footer) {
            bool isFormula = false;
            const std::string content = lineFormula(text, paramRows, hidden, isFormula);
            ++lastRow;
            if (isFormula)
                worksheet_write_formula(data, lxw_row_t(lastRow - 1), 0, content.c_str(), nullptr);
            else
                worksheet_write_string(data, lxw_row_t(lastRow - 1), 0, content.c_str(), nullptr);
        }
    }

    const std::string origin = "=Data!$A$" + std::to_string(d.dataRow());
    // Both names are absolute references into column A.
    workbook_define_name(book, "DataBeg", origin.c_str());
    if (d.hasTotals()) {
        const std::string totals = "=Data!$A$" + std::to_string(d.totalsRow());
        workbook_define_name(book, "DataTotals", totals.c_str());
    }

    worksheet_set_paper(data, 9);  // A4
    if (d.landscape)
        worksheet_set_landscape(data);
    worksheet_set_margins(data, 0.4, 0.4, 0.5, 0.5);
    // The page is one wide, and 0 allows any number of pages tall.
    worksheet_fit_to_pages(data, 1, 0);
    worksheet_repeat_rows(data, headerRow, headerRow);
    // The print area leaves out the hidden columns and ends at the last footer row.
    worksheet_print_area(data, 0, 0, lxw_row_t(lastRow - 1), lxw_col_t(lastPrinted));
    // &C centres the text, &P is the page number and &N the page count.
    worksheet_set_footer(data, "&CСтраница &P из &N");
    // Freezing above the first data row keeps the title and header visible while scrolling.
    worksheet_freeze_panes(data, dataRow, 0);
    worksheet_activate(data);
    // Making Data the active and first visible sheet lets the Parametrs sheet be hidden.
    worksheet_set_first_sheet(data);
    worksheet_hide(parameters);
    w.close(path);
    // Applies to both sheets, Parametrs and Data.
    dropFormulaResults(path, 2);
}

}  // namespace xlt
