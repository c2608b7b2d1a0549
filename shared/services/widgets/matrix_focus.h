#pragma once
// The remembered focus cell of a matrix of buildings by days (row and column counted from 1,
// row 0 and column 0 being the titles). "Обновить" puts the focus back on it; the staff
// workstation's journal and menu matrices share one, so both return to the same building and day.

namespace api {

struct MatrixFocus {
    int row = 1;
    int column = 1;
};

}  // namespace api
