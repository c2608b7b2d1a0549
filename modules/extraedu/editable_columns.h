#pragma once
// Only the named columns of an editable grid take typing, as text; the others are shown as
// they are.

#include <QStringList>

namespace api { class DbGrid; }

namespace extraedu {

// Call after every read that lays the grid out again.
void allowEditing(api::DbGrid* grid, const QStringList& fields);

}  // namespace extraedu
