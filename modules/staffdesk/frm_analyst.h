#pragma once
// The staff workstation "Рабочее место сотрудника КШП": the catering organisation's view of
// every school. The window is a row of pages (page_analyst); the first, "Список ОУ", holds a
// second row of sheets at its bottom (page_share). Each page is a class of its own, made
// here, prepared once when the window opens and activated each time it becomes current:
//   pay_list_journal_page.h PayListJournalPage sheet "Журнал ведомостей ОУ"
//   pupils_on_roll_page.h  PupilsOnRollPage  "Состав учащихся"
//   balances_page.h        BalancesPage      "Состояние счетов"
//   all_accounts_page.h    AllAccountsPage   "Все счета"
//   rations_page.h         RationsPage       "Доступные рационы"
//   pay_list_view_page.h   PayListViewPage   "Ведомость ОУ"
//   periods_page.h         PeriodsPage       "Период"
//   payments_page.h        PaymentsPage      sheet "Платежи"
//   reference_page.h       ReferencePage     sheet "Счет-справка"
//   transfer_page.h        TransferPage      sheet "Счет-перевод"
//   cash_return_page.h     CashReturnPage    sheet "РКО"
//   menu_page.h            MenuPage          "Меню" (the shared menu matrix)
//   sms_page.h             SmsPage           "Журнал SMS"
//   feedback_page.h        FeedbackPage      "Отзывы" (parents' feedback, the feedback view)
//   contracts_page.h       ContractsPage     "Договора"
//   stored_reports_page.h  StoredReportsPage "Отчеты"
//   refund_request_page.h  RefundRequestPage sheet "Заявления на возврат средств"
//   period_list_page.h     PeriodListPage    what the sheets of documents of a period share
//   list_sheet.h           ListSheet         the conventions every list sheet shares
//   list_controls.h        ListControls      the search row, count, export and menu of the
//                                            pupil and account lists
//   account_actions.h                        the current row's account, its movement history
//   personal_card.h                          the personal card, the lock and new accounts
//   account_detail.cpp                       the account detail report of any list
// The technologist's login sees only "Меню" and "Отзывы"; the refund sheet is shown only to
// those with the right "refund_request".

#include <QWidget>
#include <vector>

#include "widgets/matrix_focus.h"

class QTabWidget;

namespace staffdesk {
class AllAccountsPage;
class BalancesPage;
class CashReturnPage;
class MenuPage;
class ContractsPage;
class PayListJournalPage;
class PayListViewPage;
class PaymentsPage;
class PeriodsPage;
class PupilsOnRollPage;
class RationsPage;
class ReferencePage;
class RefundRequestPage;
class StaffPage;
class StaffReportMenus;
class StoredReportsPage;
class TransferPage;
}  // namespace staffdesk

class Tfrm_analyst : public QWidget {
    Q_OBJECT
public:
    // Top pages and sheets by their position.
    enum TopPage {
        ListSchool, SchoolStruct, Debt, Menu, Contracts, AllAccounts, AvailableRations, Documents, Sms,
        Feedback, Period, Stat
    };
    enum Sheet { PayListJournal, Payments, Reference, Transfer, AccountReturn, RefundRequest };

    explicit Tfrm_analyst(QWidget* parent = nullptr);

    // The workstation a page belongs to (null outside one).
    static Tfrm_analyst* of(const QWidget* page);

    QTabWidget* page_analyst = nullptr;
    QTabWidget* page_share = nullptr;

    // "Детализация счета" of every list: the account detail report of that account.
    void showAccountDetail(int accountId);

    staffdesk::PayListJournalPage* journal() const { return journal_; }
    staffdesk::PupilsOnRollPage* pupilsOnRoll() const { return pupilsOnRoll_; }
    staffdesk::BalancesPage* balances() const { return balances_; }
    staffdesk::AllAccountsPage* allAccounts() const { return allAccounts_; }
    staffdesk::RationsPage* rations() const { return rations_; }
    staffdesk::PaymentsPage* payments() const { return payments_; }
    staffdesk::ReferencePage* references() const { return references_; }
    staffdesk::TransferPage* transfers() const { return transfers_; }
    staffdesk::CashReturnPage* cashReturns() const { return cashReturns_; }
    staffdesk::MenuPage* menu() const { return menu_; }
    staffdesk::ContractsPage* contracts() const { return contracts_; }
    staffdesk::StoredReportsPage* storedReports() const { return storedReports_; }
    staffdesk::RefundRequestPage* refundRequests() const { return refundRequests_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void page_analystChange();
    void page_shareChange();
    void addPage(QTabWidget* row, staffdesk::StaffPage* page, const QString& caption);
    // Whether the signed-in login is offered the page (its tab and the tab holding it shown).
    bool isOffered(const staffdesk::StaffPage* page) const;

    staffdesk::PayListJournalPage* journal_ = nullptr;
    staffdesk::PeriodsPage* periods_ = nullptr;
    staffdesk::PayListViewPage* payList_ = nullptr;
    staffdesk::StaffReportMenus* reportMenus_ = nullptr;
    staffdesk::PupilsOnRollPage* pupilsOnRoll_ = nullptr;
    staffdesk::BalancesPage* balances_ = nullptr;
    staffdesk::AllAccountsPage* allAccounts_ = nullptr;
    staffdesk::RationsPage* rations_ = nullptr;
    staffdesk::PaymentsPage* payments_ = nullptr;
    staffdesk::ReferencePage* references_ = nullptr;
    staffdesk::TransferPage* transfers_ = nullptr;
    staffdesk::CashReturnPage* cashReturns_ = nullptr;
    staffdesk::MenuPage* menu_ = nullptr;
    staffdesk::ContractsPage* contracts_ = nullptr;
    staffdesk::StoredReportsPage* storedReports_ = nullptr;
    staffdesk::RefundRequestPage* refundRequests_ = nullptr;
    std::vector<staffdesk::StaffPage*> pages_;
    api::MatrixFocus matrixFocus_;  // the journal's and the menu's
    bool opening_ = false;  // the opening is scheduled or done
    bool shown_ = false;    // opened: page changes are the user's
};
