#pragma once
// Meal accounting: a school's daily pay lists. Four tabs: the documents (the pay list of a
// building and day, class by class, with the "ate" marks, rations, posting and rollback),
// the journal of a building's pay lists for a month, the account states of the pupils and
// the stored reports. Every printout is a template report.
//
// The window composes its parts, each owning its widgets and queries:
//   acc_food.cpp                         the window: tabs, opening, a tab becoming active
//   documents_page.h   DocumentsPage     the documents tab (pay_list_*.cpp, kindergarten_orders.cpp)
//   rations_menu.h     RationsMenu       the pupil menu of the pay-list grid (rations.cpp)
//   journal_page.h     JournalPage       the journal tab (journal.cpp)
//   account_states_page.h AccountStatesPage  the account-state tab (account_states.cpp)
//   reports_page.h     ReportsPage       the reports tab (reports_page.cpp)
//   report_menus.h     PrintMenus        the print menus of the documents and journal tabs

#include <QWidget>

class QTabWidget;

namespace mealbook {
class AccountStatesPage;
class DocumentsPage;
class JournalPage;
class PrintMenus;
class RationsMenu;
class ReportsPage;
}  // namespace mealbook

class Tfrm_mealbook : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_mealbook(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void accounting_pageChange();

    QTabWidget* accounting_page = nullptr;
    mealbook::DocumentsPage* documents_ = nullptr;
    mealbook::RationsMenu* rations_ = nullptr;
    mealbook::JournalPage* journal_ = nullptr;
    mealbook::AccountStatesPage* accountStates_ = nullptr;
    mealbook::ReportsPage* reports_ = nullptr;
    mealbook::PrintMenus* printMenus_ = nullptr;
    bool shown_ = false;
};
