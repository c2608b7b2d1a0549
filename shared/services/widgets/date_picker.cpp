/*
 * Builds a date field with a drop-down calendar, the program's short date format and a calendar
 * window kept inside the screen.
 */
#include "widgets/date_picker.h"

#include <QCalendarWidget>
#include <QDateEdit>

#include "dates.h"
#include "widgets/popup_on_screen.h"

namespace api {

QDateEdit* datePicker(const QString& objectName, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(shortDateFormat());
    keepOnScreen(edit->calendarWidget()->window());
    return edit;
}

}  // namespace api
