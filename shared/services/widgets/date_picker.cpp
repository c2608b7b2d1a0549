#include "widgets/date_picker.h"

#include <QDateEdit>

#include "dates.h"

namespace api {

QDateEdit* datePicker(const QString& objectName, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(shortDateFormat());
    return edit;
}

}  // namespace api
