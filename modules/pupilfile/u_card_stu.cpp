/*
 * Builds the card-file window: a tab widget holding the card and import pages, with its tabs at
 * the bottom. On the first showing only, it opens the card tab, prepares both pages and empties
 * the shared work table.
 */
#include "u_card_stu.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "card_page.h"
#include "db/query.h"
#include "import_page.h"
#include "pupilfile_db.h"
#include "registry.h"
#include "user_action.h"

// Registered under its class name, so the window can be created by that name.
DORV_REGISTER_CLASS(Tfrm_card_stu);

Tfrm_card_stu::Tfrm_card_stu(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_card_stu"));
    setWindowTitle(QStringLiteral("Картотека учащихся"));
    setAttribute(Qt::WA_DeleteOnClose);
    page_card_stu = new QTabWidget(this);
    page_card_stu->setObjectName(QStringLiteral("page_card_stu"));
    page_card_stu->setTabPosition(QTabWidget::South);
    card_ = new pupilfile::CardPage(page_card_stu);
    import_ = new pupilfile::ImportPage(page_card_stu);
    page_card_stu->addTab(card_, QStringLiteral("Картотека"));
    page_card_stu->addTab(import_, QStringLiteral("Импорт"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_card_stu);
}

void Tfrm_card_stu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag keeps later show events from resetting both pages and the work table.
    if (shown_) return;
    shown_ = true;
    api::runGuarded([this] { FormShow(); });
}

void Tfrm_card_stu::FormShow() {
    page_card_stu->setCurrentWidget(card_);
    import_->FormShow();
    card_->FormShow();
    // human_tmp is emptied last, after both pages have run their opening.
    pupilfile::database.exec(*pupilfile::database.statement(QStringLiteral("empty_human_tmp")));
}
