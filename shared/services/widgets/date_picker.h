#pragma once
// A date field as every window shows one: its calendar drops down (whole, inside the
// screen), the date reads as the short date ("dd.MM.yyyy"). A window that reads data for
// the date connects it with api::onDateChosen (widgets/date_chosen.h).
//
//   sel_date = api::datePicker(QStringLiteral("sel_date"), this);

#include "api_export.h"

class QDateEdit;
class QString;
class QWidget;

namespace api {

API_EXPORT QDateEdit* datePicker(const QString& objectName, QWidget* parent);

}  // namespace api
