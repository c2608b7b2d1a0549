#pragma once
// A date field as every window shows one: its calendar drops down, the date reads as the
// short date ("dd.MM.yyyy").
//
//   sel_date = api::datePicker(QStringLiteral("sel_date"), this);

#include "api_export.h"

class QDateEdit;
class QString;
class QWidget;

namespace api {

API_EXPORT QDateEdit* datePicker(const QString& objectName, QWidget* parent);

}  // namespace api
