#pragma once
// The .xls reading split between the program and the helper program dorv_xls_reader:
// FreeXL runs in the helper only; the grid travels back as a reply on its standard output.

#include "ooxml/sheet_grid.h"

#include <string>

namespace ooxml {

// In the helper: reads the sheet (the first, or the one named) and returns the reply: 'G'
// and the encoded grid, or 'E' and the Russian message of the failure.
std::string xlsReply(const std::string& path, const std::string& name, const std::string* sheetName);

// The grid's part of a reply ('G' and what follows).
std::string encodeGrid(const SheetGrid& grid);

// Where the program finds the helper and how far it trusts it. The defaults: the helper
// beside the running program, or in the program folder above the library holding this
// code (<program>/lib/api.so); a reply of at most 512 MiB; 60 seconds.
struct XlsReaderLimits {
    std::string program;
    std::size_t maxReplyBytes = std::size_t(512) << 20;
    int timeoutSeconds = 60;
};
void setXlsReaderLimits(XlsReaderLimits limits);
XlsReaderLimits xlsReaderLimits();

}  // namespace ooxml
