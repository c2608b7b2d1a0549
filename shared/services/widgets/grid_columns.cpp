/*
 * Sets each listed field's grid title and width in list order, reading the field as Latin-1 and
 * the title as UTF-8.
 */
#include "widgets/grid_columns.h"

#include "widgets/db_grid.h"

namespace api {

void setColumns(DbGrid& grid, std::initializer_list<GridColumn> columns) {
    for (const GridColumn& c : columns) {
        grid.setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid.setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
}

}  // namespace api
