#pragma once
// The published menu of a school building for a day, on the organisation's public web site.
// Its address is the property "menu_link" (the site's menu page up to the building's query
// key, e.g. "https://menu.example.org/all_menu?corpus=") followed by the building's row label,
// "&date=" and the date: the day as the matrix heads its column, ".", the month without a
// leading zero, ".", the year as typed.

#include <QString>

#include "api_export.h"

namespace api {

// The address; an empty menu_link, or one that is not an http(s) address with a host, is
// refused with a message naming the property (nothing is opened).
API_EXPORT QString menuAddress(const QString& menuLink, const QString& label, const QString& day, int month,
                               const QString& year);

// Reads menu_link and opens the address in the desktop's browser.
API_EXPORT void openMenuPage(const QString& label, const QString& day, int month, const QString& year);

}  // namespace api
