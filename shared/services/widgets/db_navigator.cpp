/*
 * Builds one tool button per Button value from kLooks and forwards each click to the query through
 * click, which ends by updating the buttons. updateButtons recomputes every enabled state from the
 * query's open state, unsaved changes, row and count, and runs on each state or current-record
 * signal of the query. The refresh callback, when set, replaces the default reopening.
 */
#include "widgets/db_navigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "messages.h"
#include "db/query.h"
#include "user_action.h"

namespace api {

namespace {

struct ButtonLook {
    const char* objectName;
    const char* text;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// Entries are indexed by the Button enum, so their order must stay the order of the enum.
constexpr ButtonLook kLooks[DbNavigator::ButtonCount] = {
    {"nav_first", "|◄", "Первая запись", QStyle::SP_MediaSkipBackward},
    {"nav_prior", "◄", "Предыдущая запись", QStyle::SP_MediaSeekBackward},
    {"nav_next", "►", "Следующая запись", QStyle::SP_MediaSeekForward},
    {"nav_last", "►|", "Последняя запись", QStyle::SP_MediaSkipForward},
    {"nav_insert", "+", "Вставить запись", QStyle::SP_FileDialogNewFolder},
    {"nav_delete", "−", "Удалить запись", QStyle::SP_TrashIcon},
    {"nav_edit", "▲", "Изменить запись", QStyle::SP_FileDialogDetailedView},
    {"nav_post", "✓", "Сохранить изменения", QStyle::SP_DialogApplyButton},
    {"nav_cancel", "✗", "Отменить изменения", QStyle::SP_DialogCancelButton},
    {"nav_refresh", "↻", "Обновить данные", QStyle::SP_BrowserReload},
};

}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].objectName));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setText(QString::fromUtf8(kLooks[i].text));
        b->setToolTip(QString::fromUtf8(kLooks[i].hint));
        b->setAutoRaise(false);
        const auto which = Button(i);
        api::connectAction(b, &QToolButton::clicked, this, [this, which] { click(which); });
        buttons_[size_t(i)] = b;
        layout->addWidget(b);
    }
    layout->addStretch();
    updateButtons();
}

DbNavigator::DbNavigator(const QString& objectName, db::Query* query, std::initializer_list<Button> visible,
                         QWidget* parent)
    : DbNavigator(parent) {
    setObjectName(objectName);
    setQuery(query);
    setVisibleButtons(visible);
}

void DbNavigator::setQuery(db::Query* query) {
    // Connections to a previous query are dropped before the new one is followed; disconnecting an
    // empty connection does nothing.
    disconnect(stateConnection_);
    disconnect(currentConnection_);
    query_ = query;
    if (query_) {
        stateConnection_ = connect(query_, &db::Query::stateChanged, this, &DbNavigator::updateButtons);
        currentConnection_ = connect(query_, &db::Query::currentChanged, this, &DbNavigator::updateButtons);
    }
    updateButtons();
}

void DbNavigator::setButtonVisible(Button b, bool visible) { buttons_[size_t(b)]->setVisible(visible); }

void DbNavigator::setVisibleButtons(std::initializer_list<Button> visible) {
    // All buttons are hidden first, so only the listed ones end up shown.
    for (int i = 0; i < ButtonCount; ++i) buttons_[size_t(i)]->setVisible(false);
    for (Button b : visible) buttons_[size_t(b)]->setVisible(true);
}

void DbNavigator::click(Button b) {
    // With no query or a closed one a click returns at once.
    if (!query_ || !query_->isOpen()) return;
    db::Query& q = *query_;
    switch (b) {
    case First: q.first(); break;
    case Prior: q.prior(); break;
    case Next: q.next(); break;
    case Last: q.last(); break;
    case Insert:
        // An edit in progress is posted before a new record is inserted.
        q.post();
        q.insert();
        break;
    case Delete:
        // Deleting from an empty result does nothing, and no question is asked.
        if (q.recordCount() == 0) break;
        if (confirmDelete && !api::ask(QStringLiteral("Удалить запись?"))) break;
        q.remove();
        break;
    case Edit: q.edit(); break;
    case Post: q.post(); break;
    case Cancel: q.cancel(); break;
    case Refresh: {
        // Pending changes are dropped before the data is read again.
        q.cancel();
        if (refresh) {
            refresh();
            break;
        }
        const int row = q.recNo();
        q.open();
        // The cursor keeps its row number where that row still exists: row 7 of a result reopened
        // with 5 records moves to row 4.
        if (row >= 0) q.moveTo(qMin(row, q.recordCount() - 1));
        break;
    }
    case ButtonCount: break;
    }
    updateButtons();
}

void DbNavigator::updateButtons() {
    const bool open = query_ && query_->isOpen();
    // Editing means the query holds unsaved changes; Post and Cancel are enabled only then, Edit
    // only outside it.
    const bool editing = open && query_->isModified();
    const bool browsing = open && !editing;
    const bool hasRows = open && query_->recordCount() > 0;
    const int row = open ? query_->recNo() : -1;
    const int last = open ? query_->recordCount() - 1 : -1;
    // moving off a record being edited posts it first, as in the grid
    buttons_[First]->setEnabled(hasRows && row > 0);
    buttons_[Prior]->setEnabled(hasRows && row > 0);
    buttons_[Next]->setEnabled(hasRows && row < last);
    buttons_[Last]->setEnabled(hasRows && row < last);
    buttons_[Insert]->setEnabled(open);
    buttons_[Delete]->setEnabled(open && hasRows);
    buttons_[Edit]->setEnabled(browsing && hasRows);
    buttons_[Post]->setEnabled(editing);
    buttons_[Cancel]->setEnabled(editing);
    buttons_[Refresh]->setEnabled(open);
}

}  // namespace api
