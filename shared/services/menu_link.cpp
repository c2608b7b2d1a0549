/*
 * Builds and opens the address of a building's published menu. menuAddress checks the trimmed
 * property and then joins the pieces; openMenuPage reads the property and hands the result to the
 * desktop.
 */
#include "menu_link.h"

#include <QUrl>

#include "app_error.h"
#include "desktop.h"
#include "dm_api.h"

namespace api {

QString menuAddress(const QString& menuLink, const QString& label, const QString& day, int month,
                    const QString& year) {
    const QString link = menuLink.trimmed();
    if (link.isEmpty())
        throw AppError(QStringLiteral("Не задан адрес опубликованного меню (свойство menu_link в свойствах организации)."));
    // A strict parse, then three checks: the parse is valid, the scheme is http or https in any
    // letter case, and the host is non-empty.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        throw AppError(QStringLiteral("Адрес опубликованного меню (свойство menu_link) не является веб-адресом: ") + link);
    // Only the link and the year are trimmed; the label and the day are used exactly as given. The
    // month goes through QString::number, so month 3 is written as "3", never "03".
    return link + label + QStringLiteral("&date=") + day + u'.' + QString::number(month) + u'.' + year.trimmed();
}

void openMenuPage(const QString& label, const QString& day, int month, const QString& year) {
    const QString address = menuAddress(Tapi_dm::get_menu_link_name(), label, day, month, year);
    // A failed open raises an error naming the full address.
    if (!desktop().open(address))
        throw AppError(QStringLiteral("Не удалось открыть страницу меню ") + address);
}

}  // namespace api
