#pragma once
// Paid extra-education services of a school: groups with their teachers, members and hourly
// prices, the pupils' payment percentages, the monthly attendance pay lists and the payments
// and refunds on the pupils' extra-education accounts.
//
// The window composes its pages, each owning its widgets and queries:
//   groups_page.h       GroupsPage       "Состав групп"
//   pay_journal_page.h  PayJournalPage   "Ведомость оплаты"
//   teachers_page.h     TeachersPage     "Педагогический состав"
//   pay_document_page.h PayDocumentPage  "Документы"
//   payments_page.h     PaymentsPage     "Платежи"
//   rate_list_page.h    RateListPage     "Ученический состав", "Справочник цен"
//   reports_page.h      ReportsPage      "Отчеты"

#include <QWidget>

class QTabWidget;

namespace extraedu {
class GroupsPage;
class PayDocumentPage;
class PayJournalPage;
class PaymentsPage;
}  // namespace extraedu

class Tfrm_adv_services : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_adv_services(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void page_structureChange();

    QTabWidget* page_structure = nullptr;
    extraedu::GroupsPage* groups_ = nullptr;
    extraedu::PayJournalPage* journal_ = nullptr;
    extraedu::PayDocumentPage* document_ = nullptr;
    extraedu::PaymentsPage* payments_ = nullptr;
    bool shown_ = false;
    bool opened_ = false;
};
