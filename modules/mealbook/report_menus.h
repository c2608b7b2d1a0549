#pragma once
// The print menus of the meal accounting: "Печать" of the documents tab (the day's pay-list
// prints, the month reports of the tab's building and month, the quarantine and group
// reports) and "Печать" of the journal (the month reports of the journal's building, month
// and year, the debt reports). Each item collects its report's parameters and hands the run
// to the template report builder.

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace mealbook {

class DocumentsPage;
class JournalPage;

// The account detail (report 11) of a pupil's account.
void build_account_detail(qint64 account);

class PrintMenus : public QObject {
public:
    // The menus belong to the owner window; they read the two pages' building and dates.
    PrintMenus(DocumentsPage& documents, JournalPage& journal, QWidget* owner);

    // Opens the documents tab's menu (the staff list only where the building has one).
    void popupPayListMenu();
    // Opens the journal's menu.
    void popupJournalMenu();

private:
    void build_month_report(int corpus, int month, int year, int report_id, int invalid);
    void build_quarantine_report(int report_id);
    void build_report_debt(int report_id);
    void children_pay_listClick();
    void staff_pay_listClick();
    void payListPrint(bool staff);
    void addMonthReportItems(QMenu* menu, bool journal);
    void runMonthReportFromMenu(int report_id, int invalid, bool journal, bool documentsTab);
    void popup_print_pay_listPopup();

    DocumentsPage& documents_;
    JournalPage& journal_;
    QMenu* popup_print_pay_list = nullptr;
    QAction* staff_pay_list = nullptr;
    QAction* N34 = nullptr;  // separator before the group reports
    QList<QAction*> child_yard_items;
    QAction* ovz_all_item = nullptr;
    QAction* journal_ovz_all_item = nullptr;
    QAction* journal_groups_item = nullptr;  // report 36 of the journal, for a kindergarten only
    QList<QAction*> quarantine_items;
    QMenu* popup_journal = nullptr;
};

}  // namespace mealbook
