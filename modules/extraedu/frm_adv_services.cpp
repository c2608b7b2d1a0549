/*
 * Builds the extra-education window: a tab widget holding every page, all created in the
 * constructor. On the first show, FormShow runs once through the event loop, selects the first tab
 * and calls prepare on each AePage. From then on, a tab change calls activate on the new current
 * page. The journal page's openDocument callback switches to the document page without triggering
 * that activation.
 */
#include "frm_adv_services.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "groups_page.h"
#include "pay_document_page.h"
#include "pay_journal_page.h"
#include "payments_page.h"
#include "rate_list_page.h"
#include "registry.h"
#include "reports_page.h"
#include "teachers_page.h"
#include "user_action.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_adv_services);

using namespace extraedu;

Tfrm_adv_services::Tfrm_adv_services(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_adv_services"));
    setWindowTitle(QStringLiteral("Платные дополнительные образовательные услуги"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    page_structure = api::named<QTabWidget>(QStringLiteral("page_structure"), this);
    groups_ = new GroupsPage;
    journal_ = new PayJournalPage;
    // The document page reads the journal page's current row, so it takes the journal by
    // reference, and the journal must be created first.
    document_ = new PayDocumentPage(*journal_);
    payments_ = new PaymentsPage;
    page_structure->addTab(groups_, QStringLiteral("Состав групп"));
    page_structure->addTab(journal_, QStringLiteral("Ведомость оплаты"));
    page_structure->addTab(new TeachersPage, QStringLiteral("Педагогический состав"));
    page_structure->addTab(document_, QStringLiteral("Документы"));
    page_structure->addTab(payments_, QStringLiteral("Платежи"));
    page_structure->addTab(new RateListPage(percentagesList()), QStringLiteral("Ученический состав"));
    page_structure->addTab(new RateListPage(pricesList()), QStringLiteral("Справочник цен"));
    page_structure->addTab(new ReportsPage, QStringLiteral("Отчеты"));

    journal_->openDocument = [this] {
        document_->openFromJournal();
        // currentChanged is blocked so the switch does not call activate, which would open the
        // document again with the journal's words instead of the document's.
        const QSignalBlocker quiet(page_structure);
        page_structure->setCurrentWidget(document_);
    };
    api::connectAction(page_structure, &QTabWidget::currentChanged, this, [this] {
        // Tab changes before FormShow has finished do nothing, including those caused by addTab.
        if (opened_) page_structureChange();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_structure);
}

void Tfrm_adv_services::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // through the event loop, so that a failure reaches the application's handler
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_adv_services::FormShow() {
    page_structure->setCurrentIndex(0);
    // prepare runs on every page before opened_ is set, so no activate fires while the pages are
    // being prepared.
    for (int page = 0; page < page_structure->count(); ++page)
        if (auto* p = dynamic_cast<AePage*>(page_structure->widget(page))) p->prepare();
    opened_ = true;
}

void Tfrm_adv_services::page_structureChange() {
    if (auto* page = dynamic_cast<AePage*>(page_structure->currentWidget())) page->activate();
}
