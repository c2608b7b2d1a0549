#pragma once
// A popup (a date field's calendar) shown whole: Qt places it by its size hint, which can be
// narrower than the popup it then shows (the calendar's Russian month names), so near the
// screen's right or bottom edge a part of it ends up off the screen. Kept on screen, it is
// moved inside the screen's available area as it shows.
//
//   api::keepOnScreen(edit->calendarWidget()->window());

#include <QPoint>
#include <QRect>

#include "api_export.h"

class QWidget;

namespace api {

// Where a popup of that geometry goes to lie inside the available area: moved left and up
// as far as it sticks out right and below, then right and down to the area's left and top.
API_EXPORT QPoint placedWithin(const QRect& popup, const QRect& available);

API_EXPORT void keepOnScreen(QWidget* popup);

}  // namespace api
