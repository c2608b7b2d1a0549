/*
 * Fetches named catalogue statements through ModuleDb, binds their parameters by name, and returns
 * or applies what they give. Each Tapi_dm method builds a fresh statement, then either runs it
 * without a result (exec), reads one value (scalar), or opens it and reads fields of the current
 * record. Date helpers are built on get_curr_date, so each of them asks the server again. Results
 * that feed date pickers go through setPicker.
 */
#include "dm_api.h"

#include <QDateEdit>
#include <QFile>

#include "desktop.h"
#include "db/query.h"
#include "services_db.h"
#include "session.h"
#include "today.h"

namespace api {

namespace {

// Logging, news, switches and properties go through unlogged; server dates and persons go through
// database.
const ModuleDb& database = servicesDb;
const ModuleDb& unlogged = servicesDbUnlogged;

// A null picker or an invalid date, for instance from a null property, leaves the picker
// unchanged.
void setPicker(QDateEdit* picker, const QDate& date) {
    if (picker && date.isValid()) picker->setDate(date);
}

}  // namespace

// --- logging, news, switches ------------------------------------------------------------------

void Tapi_dm::put_log(const QString& schema, const QString& message, const QString& module) {
    auto t = unlogged.statement(QStringLiteral("put_log"));
    t->param("x_schema").setText(schema);
    t->param("x_message").setText(message);
    t->param("x_module").setText(module);
    unlogged.exec(*t);
}

void Tapi_dm::mark_news_as_readed(int newsId, const QString& userName) {
    Q_UNUSED(userName);  // the server marks the item for the signed-in user
    auto t = unlogged.statement(QStringLiteral("mark_news_as_readed"));
    t->param("x_id_news").setInteger(newsId);
    // The name bound is always api::userName(), whatever the caller passed.
    t->param("x_user_name").setText(api::userName());
    unlogged.exec(*t);
}

// A status is read as a number, so "1" and 1 both turn the function on.
bool Tapi_dm::get_acl_list_for_function(const QString& functionName) {
    auto t = unlogged.statement(QStringLiteral("get_acl_list_for_function"));
    t->param("func_name").setText(functionName);
    // A missing row is "off"; so is any status but 1.
    return unlogged.scalar(*t).toLongLong() == 1;
}

// --- organisation properties ------------------------------------------------------------------

QString Tapi_dm::get_dorv_org_name() {
    // the view of that one property of dorv.ref_property, readable by every login
    auto t = unlogged.statement(QStringLiteral("get_dorv_org_name"));
    // Both property readers return whatever text the single value holds; a null value gives an
    // empty string.
    return unlogged.scalar(*t).toString();
}

QString Tapi_dm::get_menu_link_name() {
    auto t = unlogged.statement(QStringLiteral("get_menu_link_name"));
    return unlogged.scalar(*t).toString();
}

// Two separate statements, "#1" for the start and "#2" for the end, each fetched by its exact
// catalogue name.
void Tapi_dm::get_range_date_in_table(QDateEdit* start, QDateEdit* end) {
    // the properties are text: read as dates the way a field reads them
    auto b = unlogged.statement(QStringLiteral("get_range_date_in_table#1"));
    unlogged.open(*b);
    setPicker(start, b->field("property_value").asDate());
    auto e = unlogged.statement(QStringLiteral("get_range_date_in_table#2"));
    unlogged.open(*e);
    setPicker(end, e->field("property_value").asDate());
}

// --- server dates -----------------------------------------------------------------------------

QDate Tapi_dm::get_curr_date() {
    // today() is evaluated inside database.run, so the date comes from the server side of that
    // module and not from the local clock.
    return database.run([] { return today(); });
}

QDate Tapi_dm::get_yesterday_date() { return get_curr_date().addDays(-1); }

QDate Tapi_dm::get_current_date_minus_30_days() { return get_curr_date().addDays(-30); }

int Tapi_dm::get_current_year() { return get_curr_date().year(); }

int Tapi_dm::get_current_month() { return get_curr_date().month(); }

QDate Tapi_dm::get_last_date(const QDate& onDate) {
    auto t = database.statement(QStringLiteral("get_last_date"));
    t->param("on_date").setDate(onDate);
    return database.scalar(*t).toDate();
}

QDate Tapi_dm::build_date_from_src(int year, int month) {
    auto t = database.statement(QStringLiteral("build_date_from_src"));
    t->param("y").setInteger(year);
    t->param("m").setInteger(month);
    return database.scalar(*t).toDate();
}

int Tapi_dm::get_number_selected_month(const QDate& entryDate) {
    auto t = database.statement(QStringLiteral("get_number_selected_month"));
    t->param("entry_date").setDate(entryDate);
    return database.scalar(*t).toInt();
}

QString Tapi_dm::get_month_length(int month, int year) {
    auto t = database.statement(QStringLiteral("get_month_length"));
    t->param("p_month").setInteger(month);
    t->param("p_year").setInteger(year);
    return database.scalar(*t).toString();
}

void Tapi_dm::get_range_date(QDateEdit* start, QDateEdit* end) {
    const QDate day = get_curr_date();
    setPicker(start, QDate(day.year(), day.month(), 1));
    setPicker(end, day);
}

// On the first of a month the period starts on the last day of the month before.
void Tapi_dm::get_range_date_v2(QDateEdit* start, QDateEdit* end) {
    const QDate day = get_curr_date();
    const QDate first(day.year(), day.month(), 1);
    // On any day after the first, start is the first of the current month and end is today.
    setPicker(start, day.day() == 1 ? first.addDays(-1) : first);
    setPicker(end, day);
}

void Tapi_dm::get_range_date_for_current_month(int month, QDateEdit* start, QDateEdit* end) {
    auto t = database.statement(QStringLiteral("get_range_date_for_current_month"));
    t->param("x_month").setInteger(month);
    database.open(*t);
    // Both ends come from the current record of the opened result, on one server call.
    setPicker(start, t->field("x_beg_date").asDate());
    setPicker(end, t->field("x_end_date").asDate());
}

QString Tapi_dm::get_max_calc_date(const QString& tableName) {
    auto t = unlogged.statement(QStringLiteral("get_max_calc_date"));
    t->param("tbl_name").setText(tableName);
    return unlogged.scalar(*t).toString();
}

QDate Tapi_dm::get_min_sms_date() {
    auto t = unlogged.statement(QStringLiteral("get_min_sms_date"));
    return unlogged.scalar(*t).toDate();
}

// --- persons and schools ------------------------------------------------------------------------

QString Tapi_dm::get_fullname_by_id(int accountId) {
    auto t = database.statement(QStringLiteral("get_fullname_by_id"));
    t->param("account_id").setInteger(accountId);
    const QVariant fullName = database.scalar(*t);
    // A null value, for an account that has no name, turns into a message with the account number
    // instead of an empty string.
    if (fullName.isNull())
        return QStringLiteral("Учащийся с номером счета ") + QString::number(accountId) + QStringLiteral(" не найден");
    return fullName.toString();
}

// The schema is spliced into the statement: a name that is not a plain identifier is
// refused before anything is sent.
QString Tapi_dm::get_school_corpus_name(const QString& schema, const QString& note) {
    // The schema goes to statement, which checks it before any text is sent; a result with no rows
    // gives a fixed fallback name.
    return database.run([&] {
        auto t = database.statement(QStringLiteral("get_school_corpus_name"), schema);
        t->param("note").setText(note);
        t->open();
        if (t->recordCount() == 0) return QStringLiteral("Название организации не определено");
        return t->field("name").asString();
    });
}

// --- privilege periods and pupil attributes --------------------------------------------------

void Tapi_dm::set_priv_period(int accountId, int action, const QDate& date) {
    auto t = unlogged.statement(QStringLiteral("set_priv_period"));
    t->param("p_account_id").setInteger(accountId);
    // One date is bound as begin, end and entry date, so the period covers that single day.
    t->param("p_beg_date").setDate(date);
    t->param("p_end_date").setDate(date);
    t->param("p_action").setInteger(action);
    t->param("p_entry_date").setDate(date);
    unlogged.exec(*t);
}

void Tapi_dm::set_priv_period_end_date(int month, int year, int accountId, const QDate& begDate,
                                       const QDate& entryDate) {
    auto t = unlogged.statement(QStringLiteral("set_priv_period_end_date"));
    t->param("p_month").setInteger(month);
    t->param("p_year").setInteger(year);
    t->param("p_account_id").setInteger(accountId);
    t->param("p_beg_date").setDate(begDate);
    t->param("p_entry_date").setDate(entryDate);
    unlogged.exec(*t);
}

// A zero attribute is stored as null (the second statement).
void Tapi_dm::set_is_invalid_attr(int attr, int accountId) {
    auto t = unlogged.statement(attr != 0 ? QStringLiteral("set_is_invalid_attr#1") : QStringLiteral("set_is_invalid_attr#2"));
    // Only "#1" has an "attr" parameter; binding it on "#2" would throw, so it is bound only for a
    // non-zero value.
    if (attr != 0) t->param("attr").setInteger(attr);
    t->param("account_id").setInteger(accountId);
    unlogged.exec(*t);
}

// --- environment --------------------------------------------------------------------------------

QString Tapi_dm::GetFileVersion(const QString& fileName) {
    // An empty name, an unreadable file or a missing marker all give an empty string.
    if (fileName.isEmpty()) return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Built from pieces so this library itself does not carry the marker.
    static const QByteArray marker = QByteArray("DORV-FILE-") + "VERSION:";
    const QByteArray content = file.readAll();
    // Only the first occurrence of the marker in the whole file counts.
    const qsizetype at = content.indexOf(marker);
    if (at < 0) return {};
    const qsizetype begin = at + marker.size();
    qsizetype end = begin;
    while (end < content.size() && content[end] != '\0' && end - begin < 64) ++end;
    return QString::fromLatin1(content.mid(begin, end - begin));
}

bool Tapi_dm::IsOLEObjectInstalled(const QString& programId) {
    // Only "Excel.Application" is known, compared without case, and it maps to whether the desktop
    // has a spreadsheet application; any other id gives false.
    if (programId.compare(QLatin1String("Excel.Application"), Qt::CaseInsensitive) == 0)
        return desktop().hasSpreadsheetApplication();
    return false;
}

}  // namespace api
