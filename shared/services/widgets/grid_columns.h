#pragma once
// The titles and widths of a grid's columns by field name, in one list:
//
//   api::setColumns(*grid, {{"x_entry_date", "Дата", 110}, {"x_message", "Сообщение", 1150}});
//
// A field the grid's query does not have is ignored, as by DbGrid's own set-up.

#include <initializer_list>

#include "api_export.h"

namespace api {

class DbGrid;

struct GridColumn {
    const char* field;  // Latin-1
    const char* title;  // UTF-8
    int width;
};

API_EXPORT void setColumns(DbGrid& grid, std::initializer_list<GridColumn> columns);

}  // namespace api
