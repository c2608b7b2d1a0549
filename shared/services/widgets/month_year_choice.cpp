/*
 * Creates the month lookup combo, its query and the year field on the page. fill loads the months
 * for the year in the field and selects the current month, and requireYear guards a refresh
 * against an empty year.
 */
#include "widgets/month_year_choice.h"

#include <QLineEdit>

#include "abort.h"
#include "db/query.h"
#include "dm_api.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/digit_key_filter.h"
#include "widgets/named.h"

namespace api {

MonthYearChoice::MonthYearChoice(QWidget* page, const QString& monthsName, const QString& queryName,
                                 const QString& yearName)
    : QObject(page),
      months(named<DbLookupCombo>(monthsName, page)),
      query(new db::Query(queryName, page)),
      yearField(named<QLineEdit>(yearName, page)) {
    months->setQuery(query, QStringLiteral("num_month"), QStringLiteral("month_name"));
    yearField->setMaximumWidth(60);
    // The year field takes digit keys only, so year() mostly sees a number or an empty text.
    DigitKeyFilter::install(yearField);
}

void MonthYearChoice::fill() {
    Tapi_dm_lookups::get_list_months(yearField, *query);
    months->setKeyValue(Tapi_dm::get_current_month());
}

// toInt gives 0 when no month is chosen, and year() gives 0 for an empty field.
int MonthYearChoice::month() const { return months->keyValue().toInt(); }
int MonthYearChoice::year() const { return yearField->text().trimmed().toInt(); }

void MonthYearChoice::requireYear() const {
    if (!yearField->text().trimmed().isEmpty()) return;
    warning(QStringLiteral("Не указан год. "));
    // The current year is put back before abortSilently, so the next refresh has a year to send.
    yearField->setText(QString::number(Tapi_dm::get_current_year()));
    abortSilently();
}

}  // namespace api
