/*
 * Fills caller-owned queries with the shared look-up lists. Each routine either opens a named
 * statement in one call, or first prepares it, then binds parameters, then opens it. Prepare must
 * come first because it closes the query and replaces its text, which would drop any earlier
 * bindings. Every routine runs through one of two module handles, and that handle decides how a
 * database failure reaches the caller. The pupil lists all share one name-filter binding, so their
 * empty-filter rule is the same everywhere.
 */
#include "dm_api_lookups.h"

#include <QLineEdit>

#include "widgets/db_grid.h"
#include "dm_api.h"
#include "widgets/fixed_decimals_delegate.h"
#include "db/query.h"
#include "services_db.h"

namespace api {

namespace {

// The two service handles. Each routine picks one per statement, and that choice alone decides
// which failure policy its errors pass through.
const ModuleDb& database = servicesDb;
const ModuleDb& unlogged = servicesDbUnlogged;

// The pupils' name filter: blanks list everyone (par_name_all = 0), anything else is
// compared as typed; the other parameter stays unbound (null).
void bindNameFilter(db::Query& query, const QString& name) {
    // Exactly one of the two parameters gets a value. Trimming only chooses the case; the text
    // itself is bound untrimmed. For example, "  " trims to empty, giving par_name_all = 0 and
    // par_name null, while " Ив%" is bound to par_name with its leading blank.
    if (name.trimmed().isEmpty()) {
        query.param(QStringLiteral("par_name_all")).setInteger(0);
        query.param(QStringLiteral("par_name")).setNull();
    } else {
        query.param(QStringLiteral("par_name")).setText(name);
        query.param(QStringLiteral("par_name_all")).setNull();
    }
}

}  // namespace

// --- plain lists ---------------------------------------------------------------------------

void Tapi_dm_lookups::get_human_doc_type(db::Query& query) {
    // The one-step open closes whatever the query held, gives it the statement and runs it; there
    // are no parameters to bind in between.
    unlogged.open(query, QStringLiteral("get_human_doc_type"));
}

void Tapi_dm_lookups::get_type_news(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_type_news"));
}

void Tapi_dm_lookups::get_school_name_list(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_school_name_list"));
}

void Tapi_dm_lookups::get_ref_pay_terminal(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_ref_pay_terminal"));
}

void Tapi_dm_lookups::get_ae_ref_pay_terminal(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_ae_ref_pay_terminal"));
}

void Tapi_dm_lookups::get_list_corpus(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_list_corpus"));
}

void Tapi_dm_lookups::get_teachers(db::Query& query) {
    unlogged.open(query, QStringLiteral("get_teachers"));
}

void Tapi_dm_lookups::get_list_months(QLineEdit* yearEdit, db::Query& query) {
    // The edit is written first and the bound year is read back from its text. The year in the
    // parameter is therefore the server's current year as the edit shows it.
    yearEdit->setText(QString::number(Tapi_dm::get_current_year()));
    unlogged.prepare(query, QStringLiteral("get_list_months"));
    query.param(QStringLiteral("year_id")).setInteger(yearEdit->text().toInt());
    unlogged.open(query);
}

void Tapi_dm_lookups::get_report_group(int group, db::Query& query) {
    // the administrator and the technologist read the organisation's table, the others their own
    unlogged.prepare(query, QStringLiteral("get_report_group"));
    // Only the group number is bound here. Which report table the rows come from is settled by the
    // statement and the login, not by this code.
    query.param(QStringLiteral("group")).setInteger(group);
    unlogged.open(query);
}

void Tapi_dm_lookups::get_stat_agent_pay(db::Query& query, int payAgent, const QDate& begDate, const QDate& endDate,
                                         DbGrid* grid) {
    // The grid layout below sits inside the same run call. A failure while laying out the grid
    // therefore goes through the same policy as a failure of the query.
    database.run([&] {
        database.prepare(query, QStringLiteral("get_stat_agent_pay"));
        query.param(QStringLiteral("pay_agent")).setInteger(payAgent);
        query.param(QStringLiteral("date_beg")).setDate(begDate);
        query.param(QStringLiteral("date_end")).setDate(endDate);
        query.open();
        // With no grid the query is still filled and left open; only the layout is skipped.
        if (!grid) return;
        // The grid is rebound only when it shows some other query, so a grid already on this query
        // keeps its binding.
        if (grid->query() != &query) grid->setQuery(&query);
        grid->setColumnTitle(QStringLiteral("entry_date"), QStringLiteral("Дата"));
        grid->setColumnWidthByName(QStringLiteral("entry_date"), 100);
        grid->setColumnTitle(QStringLiteral("ammount"), QStringLiteral("Сумма"));
        grid->setColumnWidthByName(QStringLiteral("ammount"), 130);
        // The column may be absent, and then no delegate is set. The type check keeps repeated
        // calls from installing a new two-decimal delegate each time; each delegate that is
        // installed is parented to the grid.
        const int sumColumn = grid->columnOf(QStringLiteral("ammount"));
        if (sumColumn >= 0 && !qobject_cast<FixedDecimalsDelegate*>(grid->itemDelegateForColumn(sumColumn)))
            grid->setItemDelegateForColumn(sumColumn, new FixedDecimalsDelegate(2, grid));
    });
}

// --- pupils of the signed-in school -------------------------------------------------------------

void Tapi_dm_lookups::Get_people_list_per_school(db::Query& query, const QString& name) {
    // Prepare before bindNameFilter, since prepare closes the query and resets its text.
    unlogged.prepare(query, QStringLiteral("Get_people_list_per_school"));
    bindNameFilter(query, name);
    unlogged.open(query);
}

void Tapi_dm_lookups::Get_people_list_per_school_w_attr(db::Query& query, const QString& name) {
    // Both the direct call and the background read bind through the same prepare routine, so the
    // two always get identical parameters.
    prepare_people_list_per_school_w_attr(query, name);
    unlogged.open(query);
}

void Tapi_dm_lookups::prepare_people_list_per_school_w_attr(db::Query& query, const QString& name) {
    unlogged.prepare(query, QStringLiteral("Get_people_list_per_school_w_attr"));
    bindNameFilter(query, name);
}

void Tapi_dm_lookups::Get_people_list_per_school_w_accounting(db::Query& query, const QString& name,
                                                          const QDate& onDate) {
    // The accounting lists use the `database` handle rather than `unlogged`. The date parameter is
    // bound before the name filter, but the order does not matter once the statement has been
    // prepared.
    database.prepare(query, QStringLiteral("Get_people_list_per_school_w_accounting"));
    query.param(QStringLiteral("on_date")).setDate(onDate);
    bindNameFilter(query, name);
    database.open(query);
}

void Tapi_dm_lookups::Get_people_list_per_school_w_accounting_special(db::Query& query, const QString& name,
                                                                  int groupId, const QDate& onDate) {
    database.prepare(query, QStringLiteral("Get_people_list_per_school_w_accounting_special"));
    query.param(QStringLiteral("gr_id")).setInteger(groupId);
    query.param(QStringLiteral("on_date")).setDate(onDate);
    bindNameFilter(query, name);
    database.open(query);
}

// --- classes of a building on a date -------------------------------------------------------------

void Tapi_dm_lookups::get_list_parallel(db::Query& query, int corpus, const QString& onDate) {
    // The date is bound as text, not as a date value, so the string must already be in the form
    // the statement expects.
    unlogged.prepare(query, QStringLiteral("get_list_parallel"));
    query.param(QStringLiteral("on_date")).setText(onDate);
    query.param(QStringLiteral("corpus")).setInteger(corpus);
    unlogged.open(query);
}

void Tapi_dm_lookups::get_list_all_parallel(db::Query& query, const QString& onDate) {
    unlogged.prepare(query, QStringLiteral("get_list_all_parallel"));
    query.param(QStringLiteral("on_date")).setText(onDate);
    unlogged.open(query);
}

void Tapi_dm_lookups::get_list_class_name(db::Query& query, int corpus, const QString& parallel,
                                          const QString& onDate) {
    unlogged.prepare(query, QStringLiteral("get_list_class_name"));
    query.param(QStringLiteral("on_date")).setText(onDate);
    query.param(QStringLiteral("paralel_id")).setText(parallel);
    query.param(QStringLiteral("corpus")).setInteger(corpus);
    unlogged.open(query);
}

}  // namespace api
