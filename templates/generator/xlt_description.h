#pragma once
// A report template described as text (templates/*.txt), one directive per line:
//
//   # a comment
//   title   "Отчет о питании за месяц"              Data sheet, row 1 (bold, large)
//   line    "Здание: {Organization_name}"           a line under the title; {name} shows the
//                                                   value of that Parametrs cell (a formula),
//                                                   {month_id:month} the month's name ("ноябрь"),
//                                                   {beg_date:date} the date of a date-time text
//   param   Name_org "Организация"                  a named cell on the sheet "Parametrs":
//                                                   caption in column A, the cell in column B
//   orient  landscape                               page orientation (portrait by default)
//   column  <width> <format> <total> "Caption"      one block column, left to right
//   columns <count> <width> <format> <total> "%d"   <count> columns captioned 1, 2, ...
//   label   "Итого"                                 the caption of the totals row (under the
//                                                   first column whose total is "label")
//   footer  "Ответственный ____________"            a line under the totals (moves with them)
//   hidden  report_title                            a hidden block column after the printed
//                                                   ones: the statement's value for the whole
//                                                   report (title, building, period); a line
//                                                   shows it as {#report_title}, or with a
//                                                   fallback for an empty block as
//                                                   {#report_title|Param} or {#x|'text'}
//   monthdays year_id month_id                      day columns captioned 29, 30, 31 show
//                                                   their caption only in a month that has
//                                                   that day (the month of those parameters)
//   subtotals                                       rows without a number in the first column
//                                                   are subtotals: the totals row leaves them out
//
// format: text | int | num | money | date | center | mark (a count, zero left blank) |
// amount (money, zero left blank);
// total: - | sum | label.  A data row is one line high (no program grows it when the file
// opens): a column is as wide as the longest value it prints; header captions wrap at spaces.
// Every template: the sheet "Parametrs" is hidden (it is not printed), the data sheet prints
// on A4 one page wide with the header row repeated and "Страница N из M" in the page footer.
// Layout of the sheet "Data": title, lines, an empty row, the header row, the first data row
// (named DataBeg, column A), the totals row (named DataTotals, only when a column has a total
// or a label), one empty row, the footer lines.

#include <string>
#include <vector>

namespace xlt {

enum class Format { Text, Int, Num, Money, Date, Center, Mark, Amount };
enum class Total { None, Sum, Label };

struct Column {
    double width = 10;
    Format format = Format::Text;
    Total total = Total::None;
    std::string caption;
    bool hidden = false;
    std::string name;  // of a hidden column
};

struct Param {
    std::string name;
    std::string caption;
};

struct Description {
    std::string title;
    std::vector<std::string> lines;
    std::vector<Param> params;
    std::vector<Column> columns;
    std::vector<std::string> footer;
    std::string totalsLabel = "Итого";
    bool landscape = false;
    bool subtotals = false;
    std::string yearParam, monthParam;  // monthdays

    bool hasTotals() const;
    // Row numbers (1-based) of the sheet "Data".
    int headerRow() const { return 2 + int(lines.size()) + 1; }
    int dataRow() const { return headerRow() + 1; }
    int totalsRow() const { return dataRow() + 1; }
};

// Throws std::runtime_error "<source>:<line>: <what>" on a malformed description.
Description parseDescription(const std::string& text, const std::string& source);

// Writes the workbook (.xlsx) with libxlsxwriter. Throws std::runtime_error on failure.
void writeTemplate(const Description& description, const std::string& path);

}  // namespace xlt
