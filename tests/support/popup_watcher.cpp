/*
 * Answers whatever opens over a window under test, from a 5 ms timer: tick closes popups that are
 * not menus, presses Escape on each new modal dialog and forces it shut if it stays, and queues
 * handleMenu for a menu. handleMenu either walks the aimed path through chooseIn or records the
 * first menu's items through collect and closes it. What happens builds up in seen_ until take()
 * returns and clears it, so aimAt has to come before the menu opens.
 */
#include "popup_watcher.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

namespace testsupport {

namespace {

// Mnemonic markers are dropped, so "&Save" gives 'Save'.
QString quoted(const QString& text) { return u'\'' + QString(text).remove(u'&') + u'\''; }

// The class name, then the object name and the title when set, such as "QMessageBox box «Error»".
QString describe(const QWidget& widget) {
    QString text = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty()) text += u' ' + widget.objectName();
    if (!widget.windowTitle().isEmpty()) text += QStringLiteral(" «") + widget.windowTitle() + QStringLiteral("»");
    return text;
}

// Returns the first non-separator item with that key, or null; whether it is visible and enabled
// is left to the caller.
QAction* itemOf(const QMenu& menu, const QString& key) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && PopupWatcher::keyOf(*action) == key) return action;
    return nullptr;
}

// Hidden items and separators are skipped, and a disabled submenu adds nothing, not even itself;
// keys join the menu key and the path, as in "popup_food/N2".
void collect(const QMenu& menu, const QString& menuKey, const QStringList& path, QList<MenuItemSeen>& items) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QStringList itemPath = path + QStringList{PopupWatcher::keyOf(*action)};
        if (QMenu* submenu = action->menu()) {
            if (action->isEnabled()) collect(*submenu, menuKey, itemPath, items);
            continue;
        }
        items.append({menuKey + u'/' + itemPath.join(u'/'), QString(action->text()).remove(u'&'), itemPath,
                      action->isEnabled()});
    }
}

}  // namespace

PopupWatcher::PopupWatcher(QWidget& window) : window_(window) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
}

PopupWatcher::~PopupWatcher() { timer_.stop(); }

QString PopupWatcher::keyOf(const QMenu& menu) {
    return menu.objectName().isEmpty() ? quoted(menu.title()) : menu.objectName();
}

QString PopupWatcher::keyOf(const QAction& action) {
    if (!action.objectName().isEmpty()) return action.objectName();
    // An item that opens a submenu and has no name of its own takes the submenu's object name.
    if (action.menu() && !action.menu()->objectName().isEmpty()) return action.menu()->objectName();
    return quoted(action.text());
}

void PopupWatcher::aimAt(const QStringList& itemPath) {
    aim_ = itemPath;
    aimPending_ = !itemPath.isEmpty();
}

PopupWatcher::Seen PopupWatcher::take() {
    Seen seen = seen_;
    seen_ = Seen{};
    // An aim still pending at take() is dropped, so it cannot be spent on a later, unrelated menu.
    aimPending_ = false;
    return seen;
}

bool PopupWatcher::busy() const {
    if (menuQueued_ || QApplication::activePopupWidget()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != &window_;
}

void PopupWatcher::closePopups() {
    // The cap of ten stops the loop if closing one popup keeps leaving another active.
    for (int guard = 0; guard < 10; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) return;
        popup->close();
    }
}

void PopupWatcher::tick() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu) {
            popup->close();  // a combo box's list, a calendar
            return;
        }
        // Further ticks while the call is queued see the same menu and must not queue it again.
        if (!menuQueued_) {
            menuQueued_ = true;
            // queued: the item chosen may open dialogs, which this timer must go on closing
            QTimer::singleShot(0, this, [this, shown = QPointer<QMenu>(menu)] {
                menuQueued_ = false;
                if (shown && shown->isVisible()) handleMenu(shown);
            });
        }
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // The watched window may itself be modal; it is left alone.
    if (!modal || modal == &window_) return;
    // The first tick on a new dialog records it and presses Escape; from the fifth tick after that
    // on which it is still active, about 25 ms later, it is rejected or closed.
    if (closing_ != modal) {
        closing_ = modal;
        closingTicks_ = 0;
        seen_.dialogs << describe(*modal);
        QTest::keyClick(modal, Qt::Key_Escape);
    } else if (++closingTicks_ > 4) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }
}

void PopupWatcher::handleMenu(QMenu* menu) {
    if (aimPending_) {
        // One aim serves only the first menu that comes up after aimAt.
        aimPending_ = false;
        chooseIn(menu);
        return;
    }
    // Only the first menu looked at since the last take() is recorded.
    if (seen_.menu.isEmpty()) {
        seen_.menu = keyOf(*menu);
        collect(*menu, seen_.menu, {}, seen_.items);
    }
    closePopups();
}

void PopupWatcher::chooseIn(QMenu* menu) {
    if (seen_.menu.isEmpty()) seen_.menu = keyOf(*menu);
    QMenu* current = menu;
    for (int i = 0; i < aim_.size(); ++i) {
        QAction* item = itemOf(*current, aim_[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            seen_.aimMissed = item ? QStringLiteral("not available") : QStringLiteral("not in the menu");
            closePopups();
            return;
        }
        // Making the item current and pressing Return chooses it as a user would, so the menu's
        // own handling runs.
        current->setActiveAction(item);
        if (i + 1 == aim_.size()) {
            seen_.aimedItemChosen = true;
            QTest::keyClick(current, Qt::Key_Return);
            return;
        }
        QMenu* submenu = item->menu();
        if (!submenu) {
            seen_.aimMissed = QStringLiteral("not a submenu");
            closePopups();
            return;
        }
        // Making the item current may open its submenu once events run; otherwise it is popped up
        // at the item's right edge.
        QCoreApplication::processEvents();
        if (!submenu->isVisible()) submenu->popup(current->mapToGlobal(current->actionGeometry(item).topRight()));
        current = submenu;
    }
}

}  // namespace testsupport
