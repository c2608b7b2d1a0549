// The tests link the engine statically, far from the program folder: the .xls reader is
// pointed at the helper the build made.

#include "ooxml/xls_parse.h"

namespace {

const bool located = [] {
    ooxml::setXlsReaderLimits({DORV_XLS_READER});
    return true;
}();

}  // namespace
