/*
 * Builds the four tab pages, the pupil rations menu and the print menus, then joins them by
 * filling the pages' std::function members with lambdas that reach the other parts. The reports
 * page, the rations menu and the print menus take the documents page by reference, and the print
 * menus also take the journal, so those pages must exist before them. Nothing is read in the
 * constructor: the first show posts FormShow, which reads the journal's lookups and opens the
 * working day. After that, switching tabs refreshes the tab that became active.
 */
#include "acc_food.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "account_states_page.h"
#include "documents_page.h"
#include "journal_page.h"
#include "rations_menu.h"
#include "registry.h"
#include "report_menus.h"
#include "reports_page.h"
#include "user_action.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_mealbook);

Tfrm_mealbook::Tfrm_mealbook(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_mealbook"));
    setWindowTitle(QStringLiteral("Учет питания"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    accounting_page = api::named<QTabWidget>(QStringLiteral("accounting_page"), this);
    documents_ = new mealbook::DocumentsPage;
    journal_ = new mealbook::JournalPage;
    accountStates_ = new mealbook::AccountStatesPage;
    reports_ = new mealbook::ReportsPage(*documents_);
    accounting_page->addTab(documents_, QStringLiteral("Документы"));
    accounting_page->addTab(journal_, QStringLiteral("Журнал"));
    accounting_page->addTab(accountStates_, QStringLiteral("Состояние счетов"));
    accounting_page->addTab(reports_, QStringLiteral("Отчеты"));
    rations_ = new mealbook::RationsMenu(*documents_);
    printMenus_ = new mealbook::PrintMenus(*documents_, *journal_, this);

    documents_->showPupilMenu = [this](const QPoint& at) { rations_->popup(at); };
    documents_->showPrintMenu = [this] { printMenus_->popupPayListMenu(); };
    journal_->showPrintMenu = [this] { printMenus_->popupJournalMenu(); };
    // A double-click in the journal lands on its document: the documents page shows that building
    // and date, then the documents tab (index 0) becomes current.
    journal_->openDocument = [this](int corpus, const QDate& date) {
        documents_->showDocument(corpus, date);
        accounting_page->setCurrentIndex(0);
    };
    api::connectAction(accounting_page, &QTabWidget::currentChanged, this, [this] {
        // Until the first show sets shown_, tab switches read nothing. Index 0 reaches the default
        // case, so returning to the documents tab reads nothing either.
        if (shown_) accounting_pageChange();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(accounting_page);
}

void Tfrm_mealbook::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show loads; a window hidden and shown again keeps what it has.
    if (shown_) return;
    shown_ = true;
    // After the window is on screen, through the event loop, so that a failure reaches the
    // application's error handler like any other user action.
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

// The journal's lookups, then the documents tab on the working day.
void Tfrm_mealbook::FormShow() {
    shown_ = true;
    journal_->loadLookups();
    accounting_page->setCurrentIndex(0);
    // At start tab 0 is already current after the first addTab, so the setCurrentIndex(0) above
    // emits no change and loads no other tab.
    documents_->openWorkingDay();
}

void Tfrm_mealbook::accounting_pageChange() {
    // The indexes follow the addTab order in the constructor: 1 journal, 2 account states, 3
    // reports. Reordering the tabs means changing this switch too.
    switch (accounting_page->currentIndex()) {
    case 1: journal_->get_pay_list_log(); break;
    case 2: accountStates_->refresh(); break;
    case 3: reports_->run_report_of_list(); break;
    default: break;
    }
}
