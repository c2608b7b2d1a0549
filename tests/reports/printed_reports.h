#pragma once
// A built report workbook as it prints: the sheet "Data" with its column widths, hidden
// columns and number formats, the data block and the totals row; what a cell
// shows and whether that fits its column, and the totals' formulas worked out over the
// block as a spreadsheet program would.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ooxml/sheet_reader.h"

namespace reports_test {

struct PrintedColumn {
    double width = 8.43;
    bool hidden = false;
    std::string format = "General";  // of the block's cells
    std::string totalsFormat = "General";
    std::string caption;             // the header row's text
};

struct PrintedReport {
    ooxml::SheetGrid grid;
    int headerRow = 0, dataRow = 0, rows = 0, totalsRow = 0;
    int lastColumn = 0;
    std::map<int, PrintedColumn> columns;   // by sheet column (1-based)
    std::map<int, std::string> totals;      // formula of each totals cell, by column

    // Reads the workbook built by the protocol (templates generated from templates/*.txt).
    static PrintedReport read(const std::string& path);

    const PrintedColumn& column(int c) const;
    // Rows of the block whose first cell holds a number (the others are subtotal rows).
    bool counted(int row) const;
    // Value of the totals formula of column c (SUM or SUMIF over the block), or nullopt.
    std::optional<double> total(int c) const;
    // Sum of column c over the subtotal rows (rows of the block without a number first).
    double subtotalSum(int c) const;
    // Cells (block and totals) whose shown text does not fit their column, as "R5C7: 146 634,00".
    std::vector<std::string> overflowingCells() const;
    // Header captions with a word wider than the column (a wrap would break the word).
    std::vector<std::string> brokenCaptions() const;
};

// A printed form (a workbook of one sheet "Data" filled by the program, such as the transfer
// application): every filled cell as it prints, the lines' formulas worked out over the sheet
// "Parametrs" (text pieces and cells joined by "&"), each with the room it has: the columns
// of its merged range, else its column and, for a text, the empty cells to its right; a
// wrapping cell as many lines as its row is high.
struct PrintedForm {
    struct Cell {
        int row = 0, column = 0;
        std::string text;
        double width = 0;  // in digits of the default font
        int lines = 1;
        double scale = 1;  // the font against the default one (size, bold)
    };
    std::vector<Cell> cells;

    static PrintedForm read(const std::string& path);
    // Cells whose text does not fit their room, as "R9C1: Прошу перевести ...".
    std::vector<std::string> overflowingCells() const;
};

// The text a number shows in a number format ("#,##0.00" -> "146,634.00", "0;-0;;@" -> "" for 0).
std::string shownNumber(double value, const std::string& format);
// Whether a text fits a column of that width (widths count digits of the default font).
bool fitsWidth(const std::string& text, double width, bool bold);

}  // namespace reports_test
