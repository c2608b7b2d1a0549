/*
 * Builds the administrator window as one tab control holding five pages. The pages are filled on
 * the window's first show through a queued call to FormShow, which reads the schema list once and
 * passes it to the pages that need it. The feature switches page is read only when its tab is
 * selected after that first fill.
 */
#include "Admin_panel.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "error_console_page.h"
#include "feature_switches_page.h"
#include "migration_page.h"
#include "registry.h"
#include "sign_in_journal_page.h"
#include "sysadmin_db.h"
#include "template_page.h"
#include "user_action.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_admin_panel);

Tfrm_admin_panel::Tfrm_admin_panel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_admin_panel"));
    setWindowTitle(QStringLiteral("Рабочее место администратора ИС"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    page_admin = api::named<QTabWidget>(QStringLiteral("page_admin"), this);
    tab_schema = new MigrationPage(page_admin);
    tab_auth = new SignInJournalPage(page_admin);
    tab_err_log = new ErrorConsolePage(page_admin);
    tab_template = new TemplatePage(page_admin);
    tab_acl = new FeatureSwitchesPage(page_admin);
    page_admin->addTab(tab_schema, QStringLiteral("Активные схемы"));
    page_admin->addTab(tab_auth, QStringLiteral("Журнал аутентификации пользователей"));
    page_admin->addTab(tab_err_log, QStringLiteral("Консоль ошибок"));
    page_admin->addTab(tab_template, QStringLiteral("DDL по шаблону"));
    page_admin->addTab(tab_acl, QStringLiteral("Права доступа"));
    // Before FormShow runs, opened_ is false, so tab changes made while the tabs are being added
    // do not load the switches; afterwards, every selection of that tab reloads them.
    api::connectAction(page_admin, &QTabWidget::currentChanged, this, [this] {
        if (opened_ && page_admin->currentWidget() == tab_acl) tab_acl->load();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_admin);
    resize(1100, 700);
}

void Tfrm_admin_panel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show fills the pages; later shows, for example after the window is restored,
    // leave their contents alone.
    if (opened_) return;
    // through the event loop, so that a failure reaches the application's handler
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_admin_panel::FormShow() {
    // The flag is set before any page is filled, so a fill that fails is not tried again on the
    // next show.
    opened_ = true;
    page_admin->setCurrentWidget(tab_schema);
    // When no schema list comes back, the pages are prepared with an empty list.
    const QStringList schemas = sysadmin::schemaList().value_or(QStringList());
    tab_schema->setSchemas(schemas);
    tab_auth->prepare(schemas);
    tab_err_log->prepare();
    tab_template->prepare(schemas);
}
