// Legacy .xls workbooks (BIFF in an OLE compound file), read through FreeXL, and the reply
// that carries the grid out of the helper program dorv_xls_reader (see xls_reader.cpp).

#include "ooxml/xls_parse.h"

#include "ooxml/cell_value.h"
#include "ooxml/error.h"
#include "ooxml/sheet_grid.h"
#include "ooxml/sheet_reader.h"

#include <freexl.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace ooxml {

namespace {

// Owns the FreeXL workbook handle, so it is closed whichever way parseXls leaves, including each
// throw after the open.
class FreeXlHandle {
public:
    ~FreeXlHandle()
    {
        // The handle starts null and is closed only once freexl_open has stored one in it.
        if (handle_)
            freexl_close(handle_);
    }
    // out gives freexl_open the address to store the handle in; get passes the stored handle to
    // the other FreeXL calls.
    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// "2023-02-01", "2023-02-01 14:30:00", "14:30:00" -> serial day number.
bool parseFreeXlDate(const char* text, double& serial)
{
    // All six fields start at zero, so a date without a time is midnight: "2023-02-01" matches
    // three fields and h, mi and s stay 0.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // A time alone fails this pattern: "14:30:00" gives 14 for the first %d, ':' does not match
    // '-', sscanf returns 1, and the second pattern is tried.
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3) {
        const Date date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                        std::chrono::day{static_cast<unsigned>(d)}};
        // Impossible parts such as month 13 or 30 February make the date invalid, and the cell is
        // refused.
        if (!date.ok())
            return false;
        // The time is the fraction of a day added to the day's serial: 14:30:00 is 52200 seconds,
        // and 52200 / 86400 = 0.6041…
        serial = excelSerial(date) + (h * 3600 + mi * 60 + s) / 86400.0;
        return true;
    }
    if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3) {
        // A bare time has no day part, so its serial is the fraction alone, below 1 for any time
        // under 24:00.
        serial = (h * 3600 + mi * 60 + s) / 86400.0;
        return true;
    }
    return false;
}

}  // namespace

// The grid travels from the helper to the program as: 'G', four int32 (first row, first column,
// rows, columns), then per cell its type (1 byte), number (8 bytes), text length (4) and text;
// or 'E' and an error message.
namespace {

// Appends the raw bytes of value in the machine's own byte order; decodeGrid copies them back the
// same way on the same machine.
template <typename T>
void put(std::string& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// The header takes 17 bytes and each cell 13 bytes plus its text, so a cell with text "12" takes
// 15; cells carry no index, and the reader rebuilds positions from the row and column counts.
std::string encodeGrid(const SheetGrid& grid)
{
    std::string out = "G";
    put<std::int32_t>(out, grid.firstRow);
    put<std::int32_t>(out, grid.firstColumn);
    put<std::int32_t>(out, grid.rowCount);
    put<std::int32_t>(out, grid.columnCount);
    for (const auto& cell : grid.cells) {
        put<std::uint8_t>(out, static_cast<std::uint8_t>(cell.type));
        put<double>(out, cell.number);
        put<std::uint32_t>(out, static_cast<std::uint32_t>(cell.text.size()));
        out += cell.text;
    }
    return out;
}

namespace {

// Reads every position of one sheet and turns each FreeXL value into a SheetValue; each failure is
// an Error whose message names the file by name, not by path.
SheetGrid parseXls(const std::string& path, const std::string& name, const std::string* sheetName)
{
    const std::string damaged = "Файл повреждён: " + name;
    FreeXlHandle handle;
    const int opened = freexl_open(path.c_str(), handle.out());
    // A missing file and a file without a BIFF workbook get their own messages; any other open
    // failure counts as damage.
    if (opened != FREEXL_OK) {
        if (opened == FREEXL_FILE_NOT_FOUND)
            throw Error("Файл не найден: " + name);
        if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            throw Error("Файл не является книгой Excel: " + name);
        throw Error(damaged);
    }
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw Error("Файл защищён паролем: " + name);
    // info is reused: from here on it holds the sheet count, which bounds the name search below.
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw Error("Файл не является книгой Excel: " + name);
    unsigned short sheet = 0;
    if (sheetName) {
        // 0xFFFF marks "not found"; the loop does not stop at a match, so when two sheets share a
        // title the later one is read. Without a name, sheet 0 is read.
        sheet = 0xFFFF;
        for (unsigned short i = 0; i < info; ++i) {
            const char* title = nullptr;
            if (freexl_get_worksheet_name(handle.get(), i, &title) == FREEXL_OK && title && *sheetName == title)
                sheet = i;
        }
        if (sheet == 0xFFFF)
            throw Error("В книге нет листа \"" + *sheetName + "\": " + name);
    }
    if (freexl_select_active_worksheet(handle.get(), sheet) != FREEXL_OK)
        throw Error(damaged);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
        throw Error(damaged);

    GridBuilder grid("Лист слишком велик для загрузки: " + name);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle.get(), r, c, &cell) != FREEXL_OK)
                throw Error(damaged);
            SheetValue value;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                value.type = CellType::Number;
                value.number = cell.value.int_value;
                value.text = generalNumberText(value.number);
                break;
            case FREEXL_CELL_DOUBLE:
                value.type = CellType::Number;
                value.number = cell.value.double_value;
                value.text = generalNumberText(value.number);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // Null or empty text leaves a default SheetValue, the same as an empty cell.
                if (cell.value.text_value && *cell.value.text_value) {
                    value.type = CellType::Text;
                    value.text = cell.value.text_value;
                }
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                double serial = 0;
                // Date cells arrive as text; text that is missing or cannot be parsed is treated
                // as damage rather than kept as a string.
                if (!cell.value.text_value || !parseFreeXlDate(cell.value.text_value, serial))
                    throw Error(damaged);
                // The flags say whether there is a date part and a time part: DATE passes (true,
                // false), TIME (false, true) and DATETIME (true, true).
                value = dateValue(serial, cell.type != FREEXL_CELL_TIME, cell.type != FREEXL_CELL_DATE);
                break;
            }
            default:
                break;
            }
            // FreeXL positions start at 0 and the grid's at 1, so FreeXL cell (0, 0) is added as
            // (1, 1).
            grid.add(static_cast<int>(r) + 1, static_cast<int>(c) + 1, std::move(value));
        }
    }
    return grid.build();
}

}  // namespace

// Errors leave as a reply, never as an exception: an Error becomes 'E' and its message, and any
// other exception, such as an allocation failure under the helper's address-space limit, becomes
// the damaged-file message.
std::string xlsReply(const std::string& path, const std::string& name, const std::string* sheetName)
{
    try {
        return encodeGrid(parseXls(path, name, sheetName));
    } catch (const Error& error) {
        return std::string("E") + error.what();
    } catch (...) {
        return "EФайл повреждён: " + name;
    }
}

}  // namespace ooxml
