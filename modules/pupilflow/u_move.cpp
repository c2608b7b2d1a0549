/*
 * Builds the pupil movement window from three tab pages and opens it after its first show. The
 * movement page is opened on the server date first; the documents page is prepared only when that
 * succeeds. Once shown, the reports list is read again each time its tab becomes current.
 */
#include "u_move.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "documents_page.h"
#include "movement_page.h"
#include "registry.h"
#include "reports_page.h"
#include "user_action.h"

DORV_REGISTER_CLASS(Tfrm_move);

namespace {
// Tab indexes in the order the pages are added below; setTabVisible and the index checks rely on
// that order.
enum Page { Movement, Reports, Documents };
}

Tfrm_move::Tfrm_move(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_move"));
    setWindowTitle(QStringLiteral("Движение учащихся"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    page_main = new QTabWidget(this);
    page_main->setObjectName(QStringLiteral("page_main"));
    movement_ = new pupilflow::MovementPage;
    reports_ = new pupilflow::ReportsPage;
    documents_ = new pupilflow::DocumentsPage;
    page_main->addTab(movement_, QStringLiteral("Движение учащихся"));
    page_main->addTab(reports_, QStringLiteral("Отчеты"));
    page_main->addTab(documents_, QStringLiteral("Документы"));
    page_main->setTabVisible(Documents, false);
    // Tab changes before the first show, such as the first tab being added, are ignored, so no
    // report list is read during construction.
    api::connectAction(page_main, &QTabWidget::currentChanged, this, [this] {
        if (shown_) page_mainChange();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_main);
}

void Tfrm_move::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show opens the window; later shows, such as after restoring it, do nothing.
    if (shown_) return;
    shown_ = true;
    // After the window is on screen, through the event loop, so that a failure reaches the
    // application's error handler like any other user action.
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_move::FormShow() {
    page_main->setCurrentIndex(Movement);
    // With no building or no class the window stays open after the movement page's message, and
    // the documents page is left unprepared.
    if (!movement_->openOnServerDate()) return;
    documents_->prepare();
}

void Tfrm_move::page_mainChange() {
    if (page_main->currentIndex() == Reports) reports_->get_report_list();
}
