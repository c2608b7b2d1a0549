/*
 * Builds the report menus of the staff workstation over the day journal page and the pay-list view
 * page. The constructor first puts items into the journal matrix's popup above its existing lock
 * actions, then fills the view's print menu and wires its "Печать" button. A month item goes
 * through runMonthReport to build_month_report, which always takes the building of the journal's
 * focused row and the school's schema, picks the kindergarten form from the report that building
 * prints with, and runs the template report. Quarantine items call build_quarantine_report with
 * source 0 from the journal or 1 from the view. Item visibility that depends on the user's rights
 * is set again each time a menu is about to show.
 */
#include "staff_report_menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include "abort.h"
#include "dates.h"
#include "db/query.h"
#include "dm_api.h"
#include "messages.h"
#include "pay_list_journal_page.h"
#include "pay_list_view_page.h"
#include "reports/meal_report_requests.h"
#include "reports/template_report.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/named.h"

namespace staffdesk {

namespace {

// The school's own reports, spliced with its schema; the pay-list prints read the
// organisation's properties, as the school's do.
api::TemplateReportSettings schoolSettings(const QString& schema, bool payListPrint = false) {
    // Every report of this class reads the school's stored reports, spliced with the schema given
    // here.
    api::TemplateReportSettings settings;
    settings.database = &schoolReports;
    settings.schema = schema;
    // Only the pay-list prints set a properties statement and turn propertiesOfSchema off; month
    // and quarantine reports keep the defaults of TemplateReportSettings.
    if (payListPrint) {
        settings.propertiesStatement = QStringLiteral("pay_list_print_properties");
        settings.propertiesOfSchema = false;
    }
    return settings;
}

const QString kNoSchool = QStringLiteral("Выберите в журнале ведомостей строку корпуса образовательного учреждения");

// Nothing is built before a school is chosen in the journal.
void requireSchool(const QString& schema) {
    // An empty schema means no school row is chosen in the journal: the user sees kNoSchool and
    // the action ends through api::abortSilently. Any non-empty schema passes unchecked.
    if (!schema.isEmpty()) return;
    api::warning(kNoSchool);
    api::abortSilently();
}

// Items put into a menu before one of its actions (at its end without one).
QAction* put(QMenu* menu, QAction* before, const QString& caption) {
    // The menu is the action's parent, so it owns it; with a null `before`, QMenu::insertAction
    // appends the item at the end.
    auto* action = new QAction(caption, menu);
    menu->insertAction(before, action);
    return action;
}
QMenu* putMenu(QMenu* menu, QAction* before, const QString& caption) {
    // The submenu is parented to its menu as well and goes in the same way, before `before` or at
    // the end.
    auto* sub = new QMenu(caption, menu);
    menu->insertMenu(before, sub);
    return sub;
}

}  // namespace

StaffReportMenus::StaffReportMenus(PayListJournalPage& journal, PayListViewPage& view, QWidget* owner)
    : QObject(owner), journal_(journal), view_(view) {
    // The order matters: each add-method sets itemPrefix_ first, so the matrix's items are named
    // "N_…" and the print menu's "P_…".
    addJournalItems(journal_.popup_matrix);
    addPrintItems();
    api::connectAction(view_.btn_print, &QPushButton::clicked, this, &StaffReportMenus::btn_printClick);
}

// --- the builders --------------------------------------------------------------------------------

int StaffReportMenus::journalBuilding() {
    // The schema check comes first, so no statement is built with an empty schema.
    requireSchool(journal_.schoolSchema());
    auto building = schoolReports.statement(QStringLiteral("journal_building"), journal_.schoolSchema());
    // The journal's building label is sent as school_number; the scalar result is the building's
    // id in that school.
    building->param(QStringLiteral("school_number")).setText(journal_.buildingLabel());
    return schoolReports.scalar(*building).toInt();
}

QString StaffReportMenus::buildingName(const QString& schema, int corpus) const {
    auto name = schoolReports.statement(QStringLiteral("building_name"), schema);
    name->param(QStringLiteral("aval_corpus")).setInteger(corpus);
    return schoolReports.scalar(*name).toString();
}

void StaffReportMenus::build_month_report(int month, int year, int report_id, int invalid) {
    const int corpus = journalBuilding();
    const QString schema = journal_.schoolSchema();
    auto printedWith = schoolReports.statement(QStringLiteral("building_pay_list_report"), schema);
    printedWith->param(QStringLiteral("corpus_id")).setInteger(corpus);
    // The building's pay-list report decides the form: any value other than
    // api::kSchoolPayListReport selects the kindergarten variant of the month report.
    const bool kindergarten = schoolReports.scalar(*printedWith).toInt() != api::kSchoolPayListReport;
    api::TemplateReport::run(schoolSettings(schema), api::monthReportRequest({corpus, month, year, report_id, invalid},
                                                                              buildingName(schema, corpus), kindergarten));
}

// Source 0: the journal's building over the journal's month; 1: the view's building over the
// month of the view's date.
void StaffReportMenus::build_quarantine_report(int report_id, int source) {
    // Any source other than 0 takes the view's path: its schema, building and the whole view day,
    // not the first of a month.
    if (source == 0) {
        const int corpus = journalBuilding();
        const QString schema = journal_.schoolSchema();
        api::TemplateReport::run(schoolSettings(schema),
                                 api::quarantineReportRequest(report_id, corpus, QDate(journal_.year(), journal_.month(), 1),
                                                              buildingName(schema, corpus)));
    } else {
        api::TemplateReport::run(schoolSettings(view_.schema()),
                                 api::quarantineReportRequest(report_id, view_.corpus(), view_.day(),
                                                              buildingName(view_.schema(), view_.corpus())));
    }
}

void StaffReportMenus::payListPrint(bool staff) {
    // true selects the pay-list properties statement; the day goes to the request as a short date
    // text.
    api::TemplateReport::run(schoolSettings(view_.schema(), true),
                             api::payListPrintRequest(staff, view_.corpus(), view_.documentNumber(), view_.corpusName(),
                                                      api::toShortDate(view_.day())));
}

void StaffReportMenus::children_pay_listClick() { payListPrint(false); }
void StaffReportMenus::staff_pay_listClick() { payListPrint(true); }

void StaffReportMenus::runMonthReport(int report_id, int invalid, Month month) {
    // Month::View takes month and year from the view's day; the building still comes from the
    // journal in build_month_report.
    if (month == Month::Journal) build_month_report(journal_.month(), journal_.year(), report_id, invalid);
    else build_month_report(view_.day().month(), view_.day().year(), report_id, invalid);
}

void StaffReportMenus::pointViewAtFocusedCell() {
    const PayListJournalPage::CellDay cell = journal_.focusedCellDay();
    // A corpus of 0 means the focused cell has no pay list; the view then keeps what it showed.
    if (cell.corpus != 0) view_.open(journal_.schoolSchema(), cell.corpus, cell.day);
}

// --- the menus -----------------------------------------------------------------------------------

QAction* StaffReportMenus::addMonthItem(QMenu* menu, QAction* before, const QString& caption, int report, int invalid,
                                        Month month, bool pointView) {
    QAction* action = put(menu, before, caption);
    // Names the item from the prefix, report and invalid flag, e.g. prefix "N", report 4, invalid
    // 1 gives "N_month_4_1".
    action->setObjectName(QStringLiteral("%1_month_%2_%3").arg(itemPrefix_).arg(report).arg(invalid));
    // Values are captured by copy. With pointView the view follows the focused cell before the
    // report runs, so the view shows that building's day by the time the report is built.
    api::connectAction(action, &QAction::triggered, this, [this, report, invalid, month, pointView] {
        if (pointView) pointViewAtFocusedCell();
        runMonthReport(report, invalid, month);
    });
    return action;
}

// The matrix's menu holds the locks already; the reports go above them.
void StaffReportMenus::addJournalItems(QMenu* matrix) {
    itemPrefix_ = QStringLiteral("N");
    // The first existing action is the anchor; on an empty menu value(0) yields null and every
    // item is appended instead.
    QAction* locks = matrix->actions().value(0);
    QAction* payList = put(matrix, locks, QStringLiteral("Ведомость"));
    payList->setObjectName(QStringLiteral("N_pay_list"));
    api::connectAction(payList, &QAction::triggered, &journal_, &PayListJournalPage::openChosenDay);
    // Each separator is placed directly above the locks when it is inserted, so separators and
    // items keep their order of insertion.
    matrix->insertSeparator(locks);
    const Month m = Month::Journal;
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (Родительская часть)"), 1, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (КШП)"), 2, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (Льготное питание)"), 3, 3, m, true);
    QMenu* free = putMenu(matrix, locks, QStringLiteral("Отчет о питании за месяц (Бесплатное питание)"));
    addMonthItem(free, nullptr, QStringLiteral("Все"), 4, 3, m, true);
    addMonthItem(free, nullptr, QStringLiteral("С инвалидностью"), 4, 1, m, true);
    addMonthItem(free, nullptr, QStringLiteral("Без инвалидности"), 4, 2, m, true);
    addMonthItem(free, nullptr, QStringLiteral("Дет сад"), 23, 3, m, true);
    QMenu* ovz = putMenu(matrix, locks, QStringLiteral("Отчет о питании за месяц (ОВЗ)"));
    addMonthItem(ovz, nullptr, QStringLiteral("с 1 по 4 класс"), 18, 3, m, true);
    addMonthItem(ovz, nullptr, QStringLiteral("с 5 по 11 класс"), 5, 3, m, true);
    addMonthItem(ovz, nullptr, QStringLiteral("Дет сад"), 24, 3, m, true);
    journal_ovz_all = addMonthItem(ovz, nullptr, QStringLiteral("Все с 1 по 11"), 25, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (Питание для персонала)"), 6, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (бесплатное питание начальная школа)"), 19, 3, m, true);
    QMenu* mob = putMenu(matrix, locks, QStringLiteral("Отчет о питании за месяц (Мобилизация)"));
    addMonthItem(mob, nullptr, QStringLiteral("с 1 по 4 кл"), 48, 3, m);
    addMonthItem(mob, nullptr, QStringLiteral("с 5 по 11 кл 1пп"), 41, 3, m);
    addMonthItem(mob, nullptr, QStringLiteral("с 5 по 11 кл 2пп"), 49, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (многодетные)"), 50, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц (Все)"), 10, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц в разрезе ясли\\сад (Все)"), 36, 3, m);
    matrix->insertSeparator(locks);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц в группах общеразвивающей направленности"), 33, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц в группах с туб.интоксикацией"), 34, 3, m);
    addMonthItem(matrix, locks, QStringLiteral("Отчет о питании за месяц в группах с сахарным диабетом"), 35, 3, m);
    matrix->insertSeparator(locks);
    for (const auto& [caption, report] : {std::pair{"Отчет о питании за карантин (Бесплатное питание)", 21},
                                          std::pair{"Отчет о питании за карантин (ОВЗ)", 22}}) {
        const int id = report;
        QAction* action = put(matrix, locks, QString::fromUtf8(caption));
        action->setObjectName(QStringLiteral("N_quarantine_%1").arg(id));
        // Journal quarantine items use source 0: the journal's building over the journal's month.
        api::connectAction(action, &QAction::triggered, this, [this, id] { build_quarantine_report(id, 0); });
    }
    matrix->insertSeparator(locks);
    // the date lock for every school stands apart from the building lock
    matrix->insertSeparator(matrix->actions().last());
    // Visibility that depends on rights is read again on every opening, not once.
    api::connectAction(matrix, &QMenu::aboutToShow, this, &StaffReportMenus::journalMenuAboutToShow);
}

void StaffReportMenus::addPrintItems() {
    itemPrefix_ = QStringLiteral("P");
    // The print menu is parented to the view page and found there by its name.
    popup_print_pay_list = api::named<QMenu>(QStringLiteral("popup_print_pay_list"), &view_);
    QMenu* menu = popup_print_pay_list;
    QAction* pupils = api::addMenuAction(menu, QStringLiteral("Ведомость питания учащихся"), this,
                                         &StaffReportMenus::children_pay_listClick);
    pupils->setObjectName(QStringLiteral("children_pay_list"));
    // The staff print item is kept, because btn_printClick shows or hides it for each building.
    staff_pay_list = api::addMenuAction(menu, QStringLiteral("Ведомость питания сотрудников"), this,
                                        &StaffReportMenus::staff_pay_listClick);
    staff_pay_list->setObjectName(QStringLiteral("staff_pay_list"));
    menu->addSeparator();
    const Month v = Month::View;
    const Month j = Month::Journal;
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (Родительская часть)"), 1, 3, v);
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (КШП)"), 2, 3, v);
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (Льготное питание)"), 3, 3, v);
    QMenu* free = menu->addMenu(QStringLiteral("Отчет о питании за месяц (Бесплатное питание)"));
    addMonthItem(free, nullptr, QStringLiteral("Все"), 4, 3, v);
    addMonthItem(free, nullptr, QStringLiteral("С инвалидностью"), 4, 1, v);
    addMonthItem(free, nullptr, QStringLiteral("Без инвалидности"), 4, 2, v);
    // A few items of the print menu take the journal's month (j) instead of the view's (v).
    addMonthItem(free, nullptr, QStringLiteral("Дет сад"), 23, 3, j);
    QMenu* ovz = menu->addMenu(QStringLiteral("Отчет о питании за месяц (ОВЗ)"));
    addMonthItem(ovz, nullptr, QStringLiteral("с 1 по 4 класс"), 18, 3, v);
    addMonthItem(ovz, nullptr, QStringLiteral("с 5 по 11 класс"), 5, 3, v);
    addMonthItem(ovz, nullptr, QStringLiteral("Дет сад"), 24, 3, j);
    print_ovz_all = addMonthItem(ovz, nullptr, QStringLiteral("Все с 1 по 11"), 25, 3, j);
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (Питание для персонала)"), 6, 3, v);
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (бесплатное питание начальная школа)"), 19, 3, v);
    QMenu* mob = menu->addMenu(QStringLiteral("Отчет о питании за месяц (Мобилизация)"));
    addMonthItem(mob, nullptr, QStringLiteral("с 1 по 4 кл"), 48, 3, v);
    addMonthItem(mob, nullptr, QStringLiteral("с 5 по 11 кл 1пп"), 41, 3, v);
    addMonthItem(mob, nullptr, QStringLiteral("с 5 по 11 кл 2пп"), 49, 3, v);
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц (многодетные)"), 50, 3, v);
    // The separator goes into quarantine_items with the two quarantine actions, so it hides and
    // shows together with them.
    quarantine_items << menu->addSeparator();
    for (const auto& [caption, report] : {std::pair{"Отчет о питании за карантин (Бесплатное питание)", 21},
                                          std::pair{"Отчет о питании за карантин (ОВЗ)", 22}}) {
        const int id = report;
        // Print-menu quarantine items use source 1: the view's schema, building and day.
        QAction* action = api::addMenuAction(menu, QString::fromUtf8(caption), this, [this, id] { build_quarantine_report(id, 1); });
        action->setObjectName(QStringLiteral("P_quarantine_%1").arg(id));
        quarantine_items << action;
    }
    // This item comes after the quarantine block and is not in quarantine_items, so its visibility
    // never changes.
    addMonthItem(menu, nullptr, QStringLiteral("Отчет о питании за месяц в разрезе ясли\\сад (Все)"), 36, 3, v);
    api::connectAction(popup_print_pay_list, &QMenu::aboutToShow, this, &StaffReportMenus::printMenuAboutToShow);
}

void StaffReportMenus::journalMenuAboutToShow() {
    // Only the "Все с 1 по 11" item of the ОВЗ submenu depends on this right; the others always
    // show.
    journal_ovz_all->setVisible(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("ovz_report_gamma_all")));
}

void StaffReportMenus::printMenuAboutToShow() {
    print_ovz_all->setVisible(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("ovz_report_gamma_all")));
    // One check of the right decides both quarantine actions and their separator.
    const bool quarantine = api::Tapi_dm::get_acl_list_for_function(QStringLiteral("quarantine_report"));
    for (QAction* action : quarantine_items) action->setVisible(quarantine);
}

void StaffReportMenus::btn_printClick() {
    // The schema check runs before the statement, so no popup appears without a chosen school.
    requireSchool(view_.schema());
    auto staff = schoolReports.statement(QStringLiteral("staff_print_availability"), view_.schema());
    staff->param(QStringLiteral("corpus")).setInteger(view_.corpus());
    schoolReports.open(*staff);
    // The staff pay-list item shows only when the statement returns at least one row for the
    // view's building; visibility is set before the menu pops up at the cursor.
    staff_pay_list->setVisible(staff->recordCount() > 0);
    popup_print_pay_list->popup(QCursor::pos());
}

}  // namespace staffdesk
