#pragma once
// While a window is tried control by control, something has to answer what pops up on top of
// it, also inside the modal loops a handler runs: a modal dialog is closed with Escape (then
// with its reject() when Escape does not close it), a popup menu is either looked at and
// closed, or the item the walk aims at is chosen in it as a user does (the item made current,
// Enter). It polls the application every few milliseconds from its own timer; the choice runs
// in a separate queued call, so the watcher keeps closing the dialogs the chosen item opens.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace testsupport {

// One item of a menu as the walk names it: the menu's and the item's object names (the text
// in quotes where there is none), submenus on the way included: "popup_food/N2".
struct MenuItemSeen {
    QString key;
    QString text;
    QStringList path;  // the item keys from the menu down to the item (submenus first)
    bool enabled = false;
};

class PopupWatcher : public QObject {
public:
    explicit PopupWatcher(QWidget& window);
    ~PopupWatcher() override;

    // The key of a menu or an item: its object name, else its text in quotes.
    static QString keyOf(const QMenu& menu);
    static QString keyOf(const QAction& action);

    // What the next action is to meet: aim at an item of the next menu (its path of item
    // keys), or none to look at the menu and close it.
    void aimAt(const QStringList& itemPath);
    // What came up since the last call, and forgets it.
    struct Seen {
        QStringList dialogs;        // "class «title»" of each modal dialog closed
        QList<MenuItemSeen> items;  // the items of the first menu looked at
        QString menu;               // the key of that menu; empty when none came up
        bool aimedItemChosen = false;
        QString aimMissed;          // the aimed item was not there or could not be chosen
    };
    Seen take();
    // True while a popup or a modal dialog is still up, or the choice is still queued.
    bool busy() const;
    // Closes whatever popup is up (the end of a look at a menu that opened without a loop).
    static void closePopups();

private:
    void tick();
    void handleMenu(QMenu* menu);
    void chooseIn(QMenu* menu);

    QWidget& window_;
    QTimer timer_;
    bool menuQueued_ = false;
    QStringList aim_;
    bool aimPending_ = false;
    QPointer<QWidget> closing_;
    int closingTicks_ = 0;
    Seen seen_;
};

}  // namespace testsupport
