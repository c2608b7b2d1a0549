// The print menus of the documents and journal tabs and the account detail.

#include "report_menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "dm_api.h"
#include "documents_page.h"
#include "journal_page.h"
#include "mealbook_db.h"
#include "db/query.h"
#include "report_settings.h"
#include "reports/account_detail.h"
#include "reports/meal_report_requests.h"
#include "user_action.h"
#include "widgets/named.h"

namespace mealbook {

using ReportRequest = api::TemplateReportRequest;

// --- the members of the protocol this window runs ---------------------------------------------

PrintMenus::PrintMenus(DocumentsPage& documents, JournalPage& journal, QWidget* owner)
    : QObject(owner), documents_(documents), journal_(journal) {
    // The menu is named and parented to the owner window, so it is destroyed with that window.
    popup_print_pay_list = api::named<QMenu>(QStringLiteral("popup_print_pay_list"), owner);
    QAction* pupils = popup_print_pay_list->addAction(QStringLiteral("Ведомость питания учащихся"));
    api::connectAction(pupils, &QAction::triggered, this, &PrintMenus::children_pay_listClick);
    // Unlike the pupils' item, the staff item is kept in a field so popupPayListMenu can hide it
    // for a building without staff rows.
    staff_pay_list = popup_print_pay_list->addAction(QStringLiteral("Ведомость питания сотрудников"));
    staff_pay_list->setObjectName(QStringLiteral("staff_pay_list"));
    api::connectAction(staff_pay_list, &QAction::triggered, this, &PrintMenus::staff_pay_listClick);
    popup_print_pay_list->addSeparator();
    // In the documents tab's menu journal is false, so every month item here reads the documents
    // tab's building and date.
    addMonthReportItems(popup_print_pay_list, false);
    // The separator is put into the quarantine list so it is hidden or shown together with the two
    // quarantine reports.
    quarantine_items << popup_print_pay_list->addSeparator();
    for (const auto& [caption, report] : {std::pair{"Отчет о питании за карантин (Бесплатное питание)", 21},
                                          std::pair{"Отчет о питании за карантин (ОВЗ)", 22}}) {
        QAction* action = popup_print_pay_list->addAction(QString::fromUtf8(caption));
        // The report id is copied into a plain int so the lambda captures a value rather than a
        // structured binding.
        const int id = report;
        api::connectAction(action, &QAction::triggered, this, [this, id] { build_quarantine_report(id); });
        quarantine_items << action;
    }
    // This separator and the three group reports after it are shown only when the current building
    // is a kindergarten.
    N34 = popup_print_pay_list->addSeparator();
    N34->setObjectName(QStringLiteral("N34"));
    for (const auto& [caption, report] :
         {std::pair{"Отчет о питании за месяц в группах общеразвивающей направленност", 33},
          std::pair{"Отчет о питании за месяц в группах с туб.интоксикацией", 34},
          std::pair{"Отчет о питании за месяц в группах с сахарным диабетом", 35}}) {
        QAction* action = popup_print_pay_list->addAction(QString::fromUtf8(caption));
        const int id = report;
        // Passing journal false and documentsTab true sends these reports to the documents tab's
        // building, month and year.
        api::connectAction(action, &QAction::triggered, this, [this, id] { runMonthReportFromMenu(id, 3, false, true); });
        child_yard_items << action;
    }
    popup_print_pay_list->addSeparator();
    // Reports 10 and 36 get no visibility switch, so they are present every time this menu opens.
    for (const auto& [caption, report] : {std::pair{"Отчет о питании за месяц (Все)", 10},
                                          std::pair{"Отчет о питании за месяц в разрезе ясли\\сад (Все)", 36}}) {
        QAction* action = popup_print_pay_list->addAction(QString::fromUtf8(caption));
        const int id = report;
        api::connectAction(action, &QAction::triggered, this, [this, id] { runMonthReportFromMenu(id, 3, false, true); });
    }
    // The visibility refresh runs on each aboutToShow, so rights and building type are rechecked
    // on every opening.
    api::connectAction(popup_print_pay_list, &QMenu::aboutToShow, this, [this] { popup_print_pay_listPopup(); });

    popup_journal = api::named<QMenu>(QStringLiteral("popup_journal"), owner);
    addMonthReportItems(popup_journal, true);
    // In the journal, report 36 uses the journal's own building, month and year, and is kept so it
    // can be hidden for a non-kindergarten building.
    journal_groups_item = popup_journal->addAction(QStringLiteral("Отчет о питании за месяц в разрезе ясли\\сад (Все)"));
    journal_groups_item->setObjectName(QStringLiteral("journal_groups_item"));
    api::connectAction(journal_groups_item, &QAction::triggered, this, [this] { runMonthReportFromMenu(36, 3, true, false); });
    popup_journal->addSeparator();
    // The debt reports 104 to 106 take the journal's building, never the documents tab's.
    for (const auto& [caption, report] : {std::pair{"Текущая задолженность", 104}, std::pair{"Текущие остатки", 105},
                                          std::pair{"Текущее состояние", 106}}) {
        QAction* action = popup_journal->addAction(QString::fromUtf8(caption));
        const int id = report;
        api::connectAction(action, &QAction::triggered, this, [this, id] { build_report_debt(id); });
    }
}

void PrintMenus::build_month_report(int corpus, int month, int year, int report_id, int invalid) {
    // The kindergarten flag is computed for the building passed in, which may be the journal's
    // rather than the documents tab's.
    api::TemplateReport::run(reportSettings(), api::monthReportRequest({corpus, month, year, report_id, invalid},
                                                                        buildingName(corpus), documents_.is_child_yard(corpus)));
}

// The quarantine reports cover the month of the documents tab's date, like its month reports.
void PrintMenus::build_quarantine_report(int report_id) {
    const int corpus = documents_.currentCorpus();
    api::TemplateReport::run(reportSettings(),
                             api::quarantineReportRequest(report_id, corpus, documents_.currentDate(), buildingName(corpus)));
}

void PrintMenus::build_report_debt(int report_id) {
    const int corpus = journal_.corpus();
    // The building's note is read by a scalar query and handed to the template as the
    // "corpus_note" preset, with the building name in the "Organization_name" cell.
    auto note = database.statement(QStringLiteral("build_report_debt"));
    note->param(QStringLiteral("id_corpus")).setInteger(corpus);
    ReportRequest request;
    request.reportId = report_id;
    request.presets = {{QStringLiteral("corpus_note"), database.scalar(*note).toString()}};
    request.cells = {{QStringLiteral("Organization_name"), buildingName(corpus)}};
    api::TemplateReport::run(reportSettings(), request);
}

void build_account_detail(qint64 account) { api::TemplateReport::run(reportSettings(), api::accountDetailRequest(account)); }

void PrintMenus::payListPrint(bool staff) {
    // The staff flag picks the staff or pupil list; the print uses the documents tab's building,
    // its pay-list number and its date text.
    api::TemplateReport::run(reportSettings(),
                             api::payListPrintRequest(staff, documents_.currentCorpus(), documents_.get_pay_list_number(),
                                                      documents_.currentCorpusName(), documents_.currentDateText()));
}

void PrintMenus::children_pay_listClick() { payListPrint(false); }
void PrintMenus::staff_pay_listClick() { payListPrint(true); }

// --- print menus -------------------------------------------------------------------------------

// A month report of a menu: the documents tab's building and the month and year of its
// date, or, in the journal's menu, the journal's building, month and year.
void PrintMenus::runMonthReportFromMenu(int report_id, int invalid, bool journal, bool documentsTab) {
    // Only a journal item without documentsTab uses the journal; for example, the journal's "Дет
    // сад" item (report 23, invalid 3, documentsTab true) takes the documents tab's building and
    // date.
    if (journal && !documentsTab) {
        build_month_report(journal_.corpus(), journal_.month(), journal_.year(), report_id, invalid);
    } else {
        build_month_report(documents_.currentCorpus(), documents_.currentDate().month(), documents_.currentDate().year(), report_id, invalid);
    }
}

void PrintMenus::addMonthReportItems(QMenu* menu, bool journal) {
    // Invalid defaults to 3 and documentsTab to false; the free-meal submenu pairs 3 with "Все", 1
    // with "С инвалидностью" and 2 with "Без инвалидности", all for report 4.
    const auto item = [this, journal](QMenu* into, const QString& caption, int report, int invalid = 3,
                                      bool documentsTab = false) {
        QAction* action = into->addAction(caption);
        api::connectAction(action, &QAction::triggered, this, [this, report, invalid, journal, documentsTab] {
            runMonthReportFromMenu(report, invalid, journal, documentsTab);
        });
        return action;
    };
    item(menu, QStringLiteral("Отчет о питании за месяц (Родительская часть)"), 1);
    item(menu, QStringLiteral("Отчет о питании за месяц (КШП)"), 2);
    item(menu, QStringLiteral("Отчет о питании за месяц (Льготное питание)"), 3);
    QMenu* free = menu->addMenu(QStringLiteral("Отчет о питании за месяц (Бесплатное питание)"));
    item(free, QStringLiteral("Все"), 4, 3);
    item(free, QStringLiteral("С инвалидностью"), 4, 1);
    item(free, QStringLiteral("Без инвалидности"), 4, 2);
    item(free, QStringLiteral("Дет сад"), 23, 3, true);
    QMenu* ovz = menu->addMenu(QStringLiteral("Отчет о питании за месяц (ОВЗ)"));
    item(ovz, QStringLiteral("с 1 по 4 класс"), 18);
    item(ovz, QStringLiteral("с 5 по 11 класс"), 5);
    item(ovz, QStringLiteral("Дет сад"), 24, 3, true);
    QAction* ovzAll = item(ovz, QStringLiteral("Все с 1 по 11"), 25, 3, true);
    (journal ? journal_ovz_all_item : ovz_all_item) = ovzAll;
    item(menu, QStringLiteral("Отчет о питании за месяц (Питание для персонала)"), 6);
    item(menu, QStringLiteral("Отчет о питании за месяц (бесплатное питание начальная школа"), 19);
    QMenu* mob = menu->addMenu(QStringLiteral("Отчет о питании за месяц (Мобилизация)"));
    item(mob, QStringLiteral("с 1 по 4 кл"), 48);
    item(mob, QStringLiteral("с 5 по 11 кл"), 49);
    // Both captions lead to report 50.
    item(menu, journal ? QStringLiteral("Отчет о  питании за месяц (Многодетные)")
                       : QStringLiteral("Отчет о питании за месяц (Многодетные)"), 50);
}

void PrintMenus::popupJournalMenu() {
    // The journal menu has no aboutToShow hook, so its rights check and building check run here,
    // right before it opens.
    journal_ovz_all_item->setVisible(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("ovz_report_gamma_all")));
    // the nursery/kindergarten split has rows only for a kindergarten's building
    journal_groups_item->setVisible(documents_.is_child_yard(journal_.corpus()));
    // The menu opens at the mouse cursor rather than at a given point.
    popup_journal->popup(QCursor::pos());
}

void PrintMenus::popup_print_pay_listPopup() {
    // One kindergarten check governs the group separator and all three group reports.
    const bool childYard = documents_.is_child_yard(documents_.currentCorpus());
    N34->setVisible(childYard);
    for (QAction* action : child_yard_items) action->setVisible(childYard);
    // The "all grades" report is shown only to users with the "ovz_report_gamma_all" right, and
    // the quarantine items only with the "quarantine_report" right.
    ovz_all_item->setVisible(api::Tapi_dm::get_acl_list_for_function(QStringLiteral("ovz_report_gamma_all")));
    const bool quarantine = api::Tapi_dm::get_acl_list_for_function(QStringLiteral("quarantine_report"));
    for (QAction* action : quarantine_items) action->setVisible(quarantine);
}

void PrintMenus::popupPayListMenu() {
    // The staff pay-list item is shown only when this query returns at least one row for the
    // current building.
    auto staff = database.statement(QStringLiteral("print_menu_staff_item"));
    staff->param(QStringLiteral("corpus")).setInteger(documents_.currentCorpus());
    database.open(*staff);
    staff_pay_list->setVisible(staff->recordCount() > 0);
    popup_print_pay_list->popup(QCursor::pos());
}

}  // namespace mealbook
