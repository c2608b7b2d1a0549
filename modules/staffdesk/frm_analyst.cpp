/*
 * Builds the staff workstation window: a top row of tabs (page_analyst) whose first page holds a
 * bottom row of sheets (page_share). Each tab is a StaffPage made here and recorded in pages_. The
 * constructor lets the journal and the menu matrix share one focus cell, and lets the journal open
 * the pay list page. The first show defers FormShow through the event loop. FormShow picks the
 * tabs by login and right, prepares each offered page and only then sets shown_; until it is set,
 * a change of tab activates nothing.
 */
#include "frm_analyst.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "all_accounts_page.h"
#include "balances_page.h"
#include "cash_return_page.h"
#include "contracts_page.h"
#include "dm_api.h"
#include "feedback_page.h"
#include "pay_list_journal_page.h"
#include "staff_report_menus.h"
#include "pay_list_view_page.h"
#include "menu_page.h"
#include "widgets/menu_matrix.h"
#include "messages.h"
#include "payments_page.h"
#include "periods_page.h"
#include "pupils_on_roll_page.h"
#include "rations_page.h"
#include "reference_page.h"
#include "refund_request_page.h"
#include "registry.h"
#include "session.h"
#include "sms_page.h"
#include "staff_page.h"
#include "stored_reports_page.h"
#include "transfer_page.h"
#include "user_action.h"

DORV_REGISTER_CLASS(Tfrm_analyst);

using namespace staffdesk;

Tfrm_analyst::Tfrm_analyst(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_analyst"));
    setWindowTitle(QStringLiteral("Рабочее место сотрудника КШП"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Closing the window deletes it, and with it every page, since each is a child widget of it.
    setAttribute(Qt::WA_DeleteOnClose);

    page_analyst = new QTabWidget(this);
    page_analyst->setObjectName(QStringLiteral("page_analyst"));
    // Made without a parent: the layout of the "Список ОУ" page adopts it at the addWidget below.
    page_share = new QTabWidget;
    page_share->setObjectName(QStringLiteral("page_share"));
    page_share->setTabPosition(QTabWidget::South);

    auto* listSchool = new StaffPage;
    listSchool->setObjectName(QStringLiteral("tab_list_school"));
    auto* listLayout = new QVBoxLayout(listSchool);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(page_share);

    // These calls run in the order of TopPage, and the sheet calls below in the order of Sheet.
    // FormShow and isOffered index the tabs by those positions, so a page added or moved here must
    // move in the enum too.
    addPage(page_analyst, listSchool, QStringLiteral("Список ОУ"));
    addPage(page_analyst, pupilsOnRoll_ = new PupilsOnRollPage, QStringLiteral("Состав учащихся"));
    addPage(page_analyst, balances_ = new BalancesPage, QStringLiteral("Состояние счетов"));
    addPage(page_analyst, menu_ = new MenuPage, QStringLiteral("Меню"));
    addPage(page_analyst, contracts_ = new ContractsPage, QStringLiteral("Договора"));
    addPage(page_analyst, allAccounts_ = new AllAccountsPage, QStringLiteral("Все счета"));
    addPage(page_analyst, rations_ = new RationsPage, QStringLiteral("Доступные рационы"));
    addPage(page_analyst, payList_ = new PayListViewPage, QStringLiteral("Ведомость ОУ"));
    addPage(page_analyst, new SmsPage, QStringLiteral("Журнал SMS"));
    addPage(page_analyst, new FeedbackPage, QStringLiteral("Отзывы"));
    addPage(page_analyst, periods_ = new PeriodsPage, QStringLiteral("Период"));
    addPage(page_analyst, storedReports_ = new StoredReportsPage, QStringLiteral("Отчеты"));

    addPage(page_share, journal_ = new PayListJournalPage, QStringLiteral("Журнал ведомостей ОУ"));
    addPage(page_share, payments_ = new PaymentsPage, QStringLiteral("Платежи"));
    addPage(page_share, references_ = new ReferencePage, QStringLiteral("Счет-справка"));
    addPage(page_share, transfers_ = new TransferPage, QStringLiteral("Счет-перевод"));
    addPage(page_share, cashReturns_ = new CashReturnPage, QStringLiteral("РКО"));
    addPage(page_share, refundRequests_ = new RefundRequestPage, QStringLiteral("Заявления на возврат средств"));

    // Made only after the journal and the pay list page exist, as it takes both by reference.
    reportMenus_ = new StaffReportMenus(*journal_, *payList_, this);
    // the journal and menu matrices remember one focus cell, and a building chosen in the menu
    // matrix is the workstation's current building as after a click in the journal
    journal_->shareFocus(&matrixFocus_);
    menu_->matrix().shareFocus(&matrixFocus_);
    menu_->matrix().chosen = [this](const QString& label, const QString& schema, const QString& note) {
        journal_->chooseBuilding(label, schema, note);
    };
    // The tab switches only when the pay list opened and is not already current, so a failed open
    // leaves the user where they were.
    journal_->showPayList = [this](const QString& schema, int corpus, const QDate& day) {
        if (payList_->open(schema, corpus, day) && page_analyst->currentWidget() != payList_)
            page_analyst->setCurrentWidget(payList_);
    };

    // The shown_ guard keeps the currentChanged emitted by the first addTab and by FormShow's own
    // setCurrentIndex calls from activating pages that are not yet prepared.
    api::connectAction(page_analyst, &QTabWidget::currentChanged, this, [this] {
        if (shown_) page_analystChange();
    });
    api::connectAction(page_share, &QTabWidget::currentChanged, this, [this] {
        if (shown_) page_shareChange();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_analyst);
}

void Tfrm_analyst::addPage(QTabWidget* row, StaffPage* page, const QString& caption) {
    const int index = row->addTab(page, caption);
    // Only sheets of the bottom row also get their caption as a tooltip.
    if (row == page_share) row->setTabToolTip(index, caption);
    // pages_ receives every page, the bare "Список ОУ" page included, in the order added; FormShow
    // prepares them in this order.
    pages_.push_back(page);
}

// A page in neither row is not offered. For the technologist's login the "Список ОУ" tab is
// hidden, so even the journal sheet, whose own tab stays visible, is not offered. The const_cast
// is needed because indexOf takes a non-const widget.
bool Tfrm_analyst::isOffered(const StaffPage* page) const {
    const int top = page_analyst->indexOf(const_cast<StaffPage*>(page));
    if (top >= 0) return page_analyst->isTabVisible(top);
    const int sheet = page_share->indexOf(const_cast<StaffPage*>(page));
    return sheet >= 0 && page_share->isTabVisible(sheet) && page_analyst->isTabVisible(ListSchool);
}

Tfrm_analyst* Tfrm_analyst::of(const QWidget* page) {
    // The walk starts at the parent, so passing a workstation itself yields an enclosing
    // workstation, not itself; a null page yields null.
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* analyst = qobject_cast<Tfrm_analyst*>(w)) return analyst;
    return nullptr;
}

void Tfrm_analyst::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // opening_ makes FormShow run for the first show only, not again when the window is shown
    // after being hidden.
    if (opening_) return;
    opening_ = true;
    // After the window is on screen, through the event loop, so that a failure reaches the
    // application's error handler like any other user action.
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_analyst::FormShow() {
    // These index changes happen while shown_ is still false, so they activate nothing.
    page_analyst->setCurrentIndex(ListSchool);
    page_share->setCurrentIndex(PayListJournal);
    if (api::userName() == QLatin1String("dorv_technolog")) {
        // Menu is made current before the other tabs are hidden. The loop below leaves only Menu
        // and Feedback visible, and hides the sheets from Payments through AccountReturn.
        page_analyst->setCurrentIndex(Menu);
        for (int i = 0; i < page_analyst->count(); ++i) page_analyst->setTabVisible(i, i == Menu || i == Feedback);
        for (int i = Payments; i <= AccountReturn; ++i) page_share->setTabVisible(i, false);
    }
    // Set for every login after the technologist's block, so the right alone decides the refund
    // sheet's visibility, even for that login.
    page_share->setTabVisible(RefundRequest, api::Tapi_dm::get_acl_list_for_function(QStringLiteral("refund_request")));
    // the other schools' data is the catering organisation's: a school's login reads none of it
    if (!api::isServiceAccount(api::userName())) {
        api::warning(QStringLiteral("Рабочее место сотрудника КШП открывается только учетной записью комбината"));
        return;
    }
    // Each offered page is prepared once, before any page is activated; hidden pages are never
    // prepared.
    for (StaffPage* page : pages_)
        if (isOffered(page)) page->prepare();
    shown_ = true;
    // Called directly because the current page was set while shown_ was false and so was never
    // activated.
    page_analystChange();
}

void Tfrm_analyst::page_analystChange() {
    // the pay list of the journal's chosen cell, as its double click opens it
    if (page_analyst->currentWidget() == payList_) return journal_->openChosenDay();
    // the rations of the journal's chosen school
    if (page_analyst->currentWidget() == rations_ && !journal_->schoolSchema().isEmpty())
        rations_->setSchool(journal_->schoolSchema());
    // Every top tab was added through addPage, so each is a StaffPage.
    auto* page = static_cast<StaffPage*>(page_analyst->currentWidget());
    // The "Список ОУ" page itself is not activated; its sheets are activated through
    // page_shareChange when the bottom row changes.
    if (page && page_analyst->currentIndex() != ListSchool) page->activate();
}

void Tfrm_analyst::page_shareChange() {
    // currentWidget is null only while the row has no tabs.
    if (auto* page = static_cast<StaffPage*>(page_share->currentWidget())) page->activate();
}
