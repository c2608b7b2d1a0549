#pragma once
// The report menus of the staff workstation on the school chosen in the day journal: the
// month, quarantine and group reports and the day's pay-list prints of a school building,
// built from that school's own stored reports exactly as the school builds them itself.
//   - the matrix's popup: the chosen cell's pay list, the month reports of the journal's month
//     and year for the building of the focused row, the quarantine reports, then the locks;
//   - "Печать" of the pay-list view: the day's prints of the view's building and date, the
//     month reports of the view's month (some of the journal's) for the journal's building.

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace api { struct TemplateReportSettings; }

namespace staffdesk {

class PayListJournalPage;
class PayListViewPage;

class StaffReportMenus : public QObject {
public:
    StaffReportMenus(PayListJournalPage& journal, PayListViewPage& view, QWidget* owner);

    // "Печать" of the view: the staff list only where the building has one, then the menu.
    void btn_printClick();

    QMenu* popup_print_pay_list = nullptr;

private:
    // Where a month report takes its month and year from.
    enum class Month { Journal, View };

    void build_month_report(int month, int year, int report_id, int invalid);
    void build_quarantine_report(int report_id, int source);
    void children_pay_listClick();
    void staff_pay_listClick();
    void payListPrint(bool staff);
    void runMonthReport(int report_id, int invalid, Month month);
    // Points the view at the journal's focused cell (its building's pay list of that day)
    // without changing the page; nothing when that day has no pay list.
    void pointViewAtFocusedCell();
    // The building of the journal's focused row in the journal's school.
    int journalBuilding();
    QString buildingName(const QString& schema, int corpus) const;

    void addJournalItems(QMenu* matrix);
    void addPrintItems();
    // A month report's item, put before `before` (at the end without it); with pointView the
    // view first follows the journal's focused cell.
    QAction* addMonthItem(QMenu* menu, QAction* before, const QString& caption, int report, int invalid, Month month,
                          bool pointView = false);
    void journalMenuAboutToShow();
    void printMenuAboutToShow();

    PayListJournalPage& journal_;
    PayListViewPage& view_;
    QAction* journal_ovz_all = nullptr;
    QAction* print_ovz_all = nullptr;
    QAction* staff_pay_list = nullptr;
    QList<QAction*> quarantine_items;  // of the print menu
    QString itemPrefix_;               // of the items' names: "N" the matrix's, "P" the print menu's
};

}  // namespace staffdesk
