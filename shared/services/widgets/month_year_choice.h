#pragma once
// The month and year a journal shows: a list of the year's months (key num_month, list
// month_name) and a year field that takes digits only. Opening fills the months of the current
// year with the current month chosen; a refresh with an empty year is refused with "Не указан
// год. " and the current year put back.

#include <QObject>
#include <QString>

#include "api_export.h"

class QLineEdit;
class QWidget;

namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT MonthYearChoice : public QObject {
public:
    // The list, its query and the year field made with these object names on the page.
    MonthYearChoice(QWidget* page, const QString& monthsName, const QString& queryName, const QString& yearName);

    void fill();          // the months of the current year, the current month chosen
    int month() const;
    int year() const;
    // Before a refresh: an empty year is refused (the message, the current year put back,
    // the action abandoned).
    void requireYear() const;

    DbLookupCombo* months;
    db::Query* query;
    QLineEdit* yearField;
};

}  // namespace api
