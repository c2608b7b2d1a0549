#pragma once
// A smoke walk over a module window: every page (each tab of each tab row, nested rows
// included) is shown in turn, and on it every visible, enabled button (the navigators' "+",
// "−", ... among them, a button's own menu item by item), every item of the menu bar's menus
// and of each grid's context menu is used once, as a user does it: a click, a menu opened and
// its item chosen. What comes up is answered: questions with "Нет" (the scripted messages
// answer No when nothing is scripted), dialogs closed with Escape, popups closed, windows
// that open closed again; files go to the recording desktop. After each control the window is
// put back (a record being edited cancelled, the page shown again) and what happened is judged:
//   - a message with the warning or error icon (the server's refusals, "Ошибка", the details
//     question of an error), or any message with a failure's words ("не удалось", "только для
//     чтения"), is a fault unless the window's rules list it as one of its normal answers;
//   - a menu item or a button that shows nothing, opens nothing (no dialog, no file dialog),
//     hands nothing to the desktop, sends nothing to the server and changes nothing on the
//     window (no row, no field, no page, not the clipboard) is a fault ("no effect");
//   - the window closing or hiding is a fault.
// A fault the window's rules list as known (a product fault awaiting its fix) is reported
// apart and does not fail the walk.
//
//   SmokeWalk walk(window(), *messages, rules);
//   walk.run();
//   EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().join(u'\n').toStdString();

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "popup_watcher.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "server_traffic.h"

class QAbstractButton;
class QAbstractItemView;
class QTabWidget;

namespace testsupport {

// A control is named by its key: a button by its object name (a navigator's by the
// navigator's and its own, "nav_groups/nav_insert"; a button without a name by its text in
// quotes), a menu item by its menu's key and its own ("popup_food/N2"). A pattern is a key
// with "*" for any text.
struct SmokeRules {
    struct Skip {
        QString control;
        QString why;
    };
    // A message (a regular expression of its text) that a control (pattern) may show.
    struct Message {
        QString control;
        QString text;
        QString why;
    };
    std::vector<Skip> skip;            // left alone: starts an outside program, destroys without a question
    std::vector<Skip> quiet;           // controls whose work shows nowhere (a filter cleared that was not set)
    std::vector<Message> answers;      // normal answers of the window (a refusal meant for the user)
    std::vector<Message> knownFaults;  // product faults awaiting their fix; "no effect" for a quiet control
};

class SmokeWalk {
public:
    SmokeWalk(QWidget& window, api::ScriptedMessages& messages, SmokeRules rules);
    ~SmokeWalk();
    SmokeWalk(const SmokeWalk&) = delete;
    SmokeWalk& operator=(const SmokeWalk&) = delete;

    // Walks every page; then checks that the window is still usable: open, each page shown
    // again, the first refresh met (a navigator's "↻" or an "Обновить" button) used once more.
    void run();

    // "page › control «text»: what went wrong", one line each.
    const QStringList& faults() const { return faults_; }
    const QStringList& knownFaultsSeen() const { return knownSeen_; }
    // The known faults that did not show (their fix landed: the entry can go).
    QStringList knownFaultsNotSeen() const;
    // Every control used and every control skipped, with the page.
    const QStringList& used() const { return used_; }
    const QStringList& skipped() const { return skipped_; }
    const api::RecordingDesktop& desktop() const { return *desktop_; }
    // What each control did, one line each ("page › control «text»: effects").
    const QStringList& log() const { return log_; }

private:
    struct Place {
        QPointer<QTabWidget> row;
        int index = 0;
    };
    struct Effects;
    class FileDialogs;

    void walkPage(QWidget& page, const QStringList& path);
    void walkControls(QWidget& page);
    void useButton(QAbstractButton& button);
    void useView(QAbstractItemView& view);
    // Opens a menu with `open` once to look at it, then once per item to choose it.
    void walkMenu(const std::function<void()>& open, const QString& opener);
    // Chooses each item of a menu looked at, the menu opened again with `open` each time.
    void walkItems(const std::function<void()>& open, const PopupWatcher::Seen& look);
    // Runs one user action and judges what came of it; returns what popped up.
    PopupWatcher::Seen act(const QString& key, const QString& text, const std::function<void()>& action,
                           bool mayBeQuiet);
    void followQueries();
    PopupWatcher::Seen settle();
    void restore();
    void showPlace();
    void checkStillUsable();

    bool skips(const QString& key) const;
    bool isQuiet(const QString& key) const;
    void judge(const QString& key, const QString& text, const Effects& effects, bool mayBeQuiet);
    void fault(const QString& key, const QString& text, const QString& what, const QString& messageText);
    QString fingerprint() const;
    QString pageName() const;
    bool ownsPage(const QWidget& page, const QWidget& control) const;

    QPointer<QWidget> window_;
    api::ScriptedMessages& messages_;
    SmokeRules rules_;
    std::shared_ptr<api::RecordingDesktop> desktop_ = std::make_shared<api::RecordingDesktop>();
    std::shared_ptr<api::DesktopService> previousDesktop_;
    std::shared_ptr<FileDialogs> fileDialogs_;
    std::shared_ptr<api::MessageService> previousMessages_;
    std::unique_ptr<ServerTraffic> traffic_;
    std::unique_ptr<PopupWatcher> watcher_;
    QSet<QObject*> done_;
    QSet<QString> doneKeys_;
    QList<Place> places_;
    QStringList path_;
    QStringList faults_, knownSeen_, used_, skipped_, log_;
    QSet<int> knownHit_;
    QSet<QObject*> followed_;
    int querySignals_ = 0;
    int judged_ = 0;  // messages judged so far
    bool stuck_ = false;
};

}  // namespace testsupport
