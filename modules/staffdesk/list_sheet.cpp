/*
 * Implements ListSheet, the search and period actions shared by list sheets, and two period
 * helpers. The sheet installs its search column as the query's filter and keeps the label's
 * starting text so that it can restore it. setFilter and clearFilter call the page's reload, then
 * reapply or drop the filter. setListPeriod picks the default period from two stored properties,
 * and choosePeriodInDialog turns the period dialog's choice into the two picker dates.
 */
#include "list_sheet.h"

#include <QDateEdit>
#include <QLabel>
#include <QCalendarWidget>
#include <QLineEdit>
#include <memory>

#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "generic_dialogs/Unit_filter_period.h"
#include "registry.h"
#include "services_db.h"
#include "staffdesk_db.h"
#include "today.h"
#include "widgets/db_grid.h"
#include "widgets/search_column.h"

namespace staffdesk {

// The sheet is a child of the grid and lives as long as it. defaultLabel_ is taken from the label
// now, so the label must already show the default column's caption.
ListSheet::ListSheet(db::Query* query, api::DbGrid* grid, QLabel* label, QLineEdit* box, QDateEdit* begin,
                     QDateEdit* end, const QString& defaultField)
    : QObject(grid), query_(query), label_(label), box_(box), begin_(begin), end_(end), defaultField_(defaultField),
      defaultLabel_(label->text()), search_(new api::SearchColumn(grid, label, box)) {
    search_->installAsFilter(query);
    defaultPeriod = setListPeriod;
}

void ListSheet::resetSearch() {
    search_->setField(defaultField_);
    // When the label was empty at construction it is left as it is.
    if (!defaultLabel_.isEmpty()) label_->setText(defaultLabel_);
}

void ListSheet::setFilter() {
    // The list is read first so that the search filter is applied to the freshly read rows; with
    // no reload set, only the filter is applied again.
    if (reload) reload();
    api::SearchColumn::refilter(query_);
}

void ListSheet::clearFilter() {
    // The period is reset first so that reload reads the default period; the search filter is then
    // switched off rather than reapplied.
    defaultPeriod(begin_, end_);
    box_->clear();
    if (reload) reload();
    query_->setFiltered(false);
    resetSearch();
}

void ListSheet::choosePeriod() {
    if (choosePeriodInDialog(begin_, end_)) setFilter();
}

namespace {

// A property of the stored interval as a date; invalid when missing or no date.
QDate storedIntervalDate(const QString& statement) {
    // Read through the unlogged services database; with no row the result is an invalid date,
    // which makes setListPeriod fall back to the calendar year.
    const auto property = api::servicesDbUnlogged.statement(statement);
    api::servicesDbUnlogged.open(*property);
    return property->recordCount() > 0 ? property->field(QStringLiteral("property_value")).asDate() : QDate();
}

}  // namespace

void setListPeriod(QDateEdit* begin, QDateEdit* end) {
    const QDate day = api::today();
    QDate first = storedIntervalDate(QStringLiteral("get_range_date_in_table#1"));
    QDate last = storedIntervalDate(QStringLiteral("get_range_date_in_table#2"));
    // For example, when today falls after the stored end, or either property is missing, the
    // period becomes 1 January to 31 December of today's year.
    if (!first.isValid() || !last.isValid() || day < first || day > last) {
        first = QDate(day.year(), 1, 1);
        last = QDate(day.year(), 12, 31);
    }
    begin->setDate(first);
    end->setDate(last);
}

bool choosePeriodInDialog(QDateEdit* begin, QDateEdit* end) {
    std::unique_ptr<api::Tfrm_filter_period> dialog(
        api::createRegistered<api::Tfrm_filter_period>(QStringLiteral("tfrm_filter_period"), begin->window()));
    dialog->setWindowTitle(QStringLiteral("Установить период"));
    dialog->ed_year->setText(QString::number(api::Tapi_dm::get_current_year()));
    dialog->calendar->setSelectedDate(api::Tapi_dm::get_curr_date());
    dialog->exec();
    QDate first;
    QDate last;
    // The confirmations are checked in this order, so a confirmed month wins over a quarter or a
    // day. A month's bounds come from the "choose_period" statement, given the month number and
    // the year typed in the dialog.
    if (dialog->month_tag == api::kTagConfirmed) {
        db::Query period;
        database.prepare(period, QStringLiteral("choose_period"));
        period.param(QStringLiteral("m")).setInteger(dialog->month_num);
        period.param(QStringLiteral("y")).setInteger(dialog->ed_year->text().toInt());
        database.open(period);
        first = period.field(QStringLiteral("beg_date")).asDate();
        last = period.field(QStringLiteral("end_date")).asDate();
    } else if (dialog->quarter_tag == api::kTagConfirmed) {
        first = dialog->period_beg;
        last = dialog->period_end;
    } else if (api::tagOf(dialog->calendar) == api::kTagConfirmed) {
        // A single day gives a period that begins and ends on that day.
        first = last = dialog->calendar->selectedDate();
    } else {
        return false;
    }
    begin->setDate(first);
    end->setDate(last);
    return true;
}

}  // namespace staffdesk
