/*
 * Walks a window's controls in turn (buttons, grids' context menus, menu bars and the pages of
 * nested tab widgets), using each and recording what followed: boxes, dialogs and menus, files or
 * programs handed to the desktop, new windows, file prompts, bytes sent to the server and changes
 * to the window's visible state. The constructor swaps in the walk's own desktop service and a
 * message service that counts file prompts, and the destructor puts the previous ones back. Every
 * use goes through act, which takes a snapshot, runs the action, waits for popups to settle,
 * closes stray windows, returns to the page being walked and judges the outcome. Faults are
 * collected unless the rules answer them or list them as known. run ends by showing each page
 * again and refreshing once, to check the window still works.
 */
#include "smoke_walk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "db/query.h"
#include "session.h"
#include "user_action.h"
#include "user_actions.h"
#include "widgets/db_navigator.h"

namespace testsupport {

namespace {

// Words of a failure, whatever the icon of the box that shows them.
const QRegularExpression kFailureWords(
    QStringLiteral("не удалось|ошибк|только для чтения|нет прав|недостаточно прав|permission denied|"
                   "not found|error|exception|неизвестн"),
    QRegularExpression::CaseInsensitiveOption);

// How long a control may keep a dialog or a menu up before the walk calls it stuck.
constexpr int kSettleLimitMs = 20000;

// Matches a rule's control pattern against a whole key. A star stands for any run of characters,
// and everything else is literal: "tab:*" matches "tab:Main" but not "x tab:Main".
bool matches(const QString& pattern, const QString& key) {
    QString expression = QRegularExpression::escape(pattern);
    // escape turns every star into an escaped star, so this replace is what makes the star a
    // wildcard again.
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(expression)).match(key).hasMatch();
}

// Looks only at the widget's ancestors, never at the widget itself.
bool isInside(const QWidget& widget, const char* className) {
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (w->inherits(className)) return true;
    return false;
}

// Strips the & mnemonic marks, so a text "Sa&ve" gives 'Save' in quotes.
QString quoted(const QString& text) { return u'\'' + QString(text).remove(u'&') + u'\''; }

// A button with no text falls back to its tooltip, which may itself be empty.
QString buttonText(const QAbstractButton& button) {
    const QString text = QString(button.text()).remove(u'&');
    return text.isEmpty() ? button.toolTip() : text;
}

// Keys a button by its object name, or else by its quoted text. A button on a navigator is
// prefixed with the navigator's name, so the "+" of two navigators named a and b gives two keys,
// a/'+' and b/'+'.
QString keyOf(const QAbstractButton& button) {
    QString own = button.objectName();
    if (own.isEmpty()) own = quoted(buttonText(button));
    const QWidget* parent = button.parentWidget();
    if (parent && parent->inherits("api::DbNavigator")) return parent->objectName() + u'/' + own;
    return own;
}

// Names used in fault and log lines. A value outside the four cases gives an empty name.
QString iconName(api::MessageIcon icon) {
    switch (icon) {
    case api::MessageIcon::Information: return QStringLiteral("information");
    case api::MessageIcon::Warning: return QStringLiteral("warning");
    case api::MessageIcon::Error: return QStringLiteral("error");
    case api::MessageIcon::Question: return QStringLiteral("question");
    }
    return {};
}

// A button the user meets as a control of the window (not a part of a tab row, a spin box,
// a calendar, a combo box, a line edit or a grid's corner).
bool isControl(const QAbstractButton& button) {
    if (!button.isVisible() || !button.isEnabled()) return false;
    // Buttons built into these widgets are not used on their own; grids are reached through their
    // context menus instead.
    for (const char* part : {"QTabBar", "QAbstractSpinBox", "QCalendarWidget", "QComboBox", "QLineEdit",
                             "QAbstractItemView", "QScrollBar"})
        if (isInside(button, part)) return false;
    // Qt gives its internal child widgets object names starting with qt_, and those are left out.
    return !button.objectName().startsWith(QLatin1String("qt_"));
}

bool isGrid(const QAbstractItemView& view) {
    // Header views are item views as well, but they are left out, as are the popup lists of combo
    // boxes and the tables of calendars.
    if (!view.isVisible() || !view.isEnabled() || qobject_cast<const QHeaderView*>(&view)) return false;
    return !isInside(view, "QComboBox") && !isInside(view, "QCalendarWidget");
}

// Popups and tooltips are left out so that a menu or a tip is not taken for a new window and
// closed by act.
QSet<QWidget*> visibleTopLevels() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) shown.insert(w);
    return shown;
}

}  // namespace

// The test's scripted messages, with the file dialogs counted (they answer "cancelled").
class SmokeWalk::FileDialogs : public api::MessageService {
public:
    // Forwards every call to the test's scripted messages, so the list of shown boxes that the
    // walk reads stays the same one.
    explicit FileDialogs(api::MessageService& scripted) : scripted_(scripted) {}
    void show(const QString& text, api::MessageIcon icon) override { scripted_.show(text, icon); }
    void showTitled(const QString& text, const QString& caption, api::MessageIcon icon) override {
        scripted_.showTitled(text, caption, icon);
    }
    bool ask(const QString& text, const QString& caption, api::MessageIcon icon) override {
        return scripted_.ask(text, caption, icon);
    }
    bool offer(const QString& text, const QString& action, api::MessageIcon icon) override {
        return scripted_.offer(text, action, icon);
    }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override {
        // The caption is recorded before the scripted answer is taken, so act can name each file
        // prompt an action opened.
        opened << caption;
        return scripted_.openFileName(caption, dir, filter);
    }
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override {
        opened << caption;
        return scripted_.saveFileName(caption, dir, filter);
    }
    // Only ever appended to; act reads the part added since its snapshot.
    QStringList opened;

private:
    api::MessageService& scripted_;
};

// What one action caused, gathered by act and read by judge.
struct SmokeWalk::Effects {
    QList<api::ScriptedMessages::Shown> messages;
    QStringList fileDialogs;
    // Compares the traffic counter before and after the action, so a refresh that rereads
    // identical rows still counts.
    bool sent = false;       // statements went to the server
    PopupWatcher::Seen seen;
    QStringList handedOver;  // files and addresses opened, programs started
    QStringList windows;     // windows that opened (closed again)
    bool changed = false;    // the window's rows, fields or pages
    // Wall time of the action including settle; judge logs it only from 500 ms on.
    qint64 milliseconds = 0;
};

// The services are swapped before the watcher is made, so anything the window does from now on
// reaches the walk's own services. Without a connection no traffic counter exists, and no action
// is ever marked as sent.
SmokeWalk::SmokeWalk(QWidget& window, api::ScriptedMessages& messages, SmokeRules rules)
    : window_(&window), messages_(messages), rules_(std::move(rules)) {
    previousDesktop_ = api::setDesktopService(desktop_);
    fileDialogs_ = std::make_shared<FileDialogs>(messages_);
    previousMessages_ = api::setMessageService(fileDialogs_);
    if (db::Connection* connection = api::connectionOrNull()) traffic_ = std::make_unique<ServerTraffic>(*connection);
    watcher_ = std::make_unique<PopupWatcher>(window);
}

// The watcher and the traffic counter are destroyed first, then the message and desktop services
// that were in place before the walk are set back.
SmokeWalk::~SmokeWalk() {
    watcher_.reset();
    traffic_.reset();
    api::setMessageService(previousMessages_);
    api::setDesktopService(previousDesktop_);
}

// Lists the known faults whose index was never hit during the walk, each as "control: text", so a
// test can see which known faults no longer happen.
QStringList SmokeWalk::knownFaultsNotSeen() const {
    QStringList notSeen;
    for (int i = 0; i < int(rules_.knownFaults.size()); ++i)
        if (!knownHit_.contains(i))
            notSeen << rules_.knownFaults[size_t(i)].control + QStringLiteral(": ") + rules_.knownFaults[size_t(i)].text;
    return notSeen;
}

void SmokeWalk::run() {
    // what the window showed while it opened is judged first
    Effects opening;
    opening.messages = messages_.shown();
    // Marked as changed so the opening's log line records it; passing mayBeQuiet keeps the opening
    // from ever being called "no effect".
    opening.changed = true;
    judge(QStringLiteral("(opening)"), {}, opening, true);
    // From here on judged_ marks the boxes already judged, so each act reports only the boxes
    // shown after it.
    judged_ = int(messages_.shown().size());
    walkPage(*window_, {});
    checkStillUsable();
}

// A control belongs to the page when no tab widget stands between the two. Controls inside a
// nested tab widget are left for the walk of that tab's page, which keeps each control on exactly
// one path.
bool SmokeWalk::ownsPage(const QWidget& page, const QWidget& control) const {
    for (const QWidget* w = control.parentWidget(); w && w != &page; w = w->parentWidget())
        if (qobject_cast<const QTabWidget*>(w)) return false;
    return true;
}

QString SmokeWalk::pageName() const { return path_.isEmpty() ? QStringLiteral("(window)") : path_.join(QStringLiteral(" › ")); }

// Uses the page's own controls first. It then clicks each visible, enabled tab of each tab widget
// the page owns, through act, and walks that tab's page recursively. places_ and path_ stay in
// step with the recursion, so restore can return to this tab and log lines name it.
void SmokeWalk::walkPage(QWidget& page, const QStringList& path) {
    path_ = path;
    walkControls(page);
    const QList<QTabWidget*> rows = page.findChildren<QTabWidget*>();
    for (QTabWidget* row : rows) {
        // window_ is checked again before each step, since any action may have taken the window
        // away.
        if (!window_ || !ownsPage(page, *row) || !row->isVisible()) continue;
        for (int i = 0; i < row->count(); ++i) {
            if (!window_ || !row->isTabVisible(i) || !row->isTabEnabled(i)) continue;
            const QString caption = row->tabText(i);
            // Pushed so that showPlace can bring this tab back after each action on its page, and
            // popped once the page is done.
            places_.append({row, i});
            path_ = path + QStringList{caption};
            act(QStringLiteral("tab:") + caption, caption, [row, i] { clickTab(*row->tabBar(), i); }, true);
            if (QWidget* tab = row->widget(i); tab && window_) walkPage(*tab, path + QStringList{caption});
            places_.removeLast();
            path_ = path;
        }
    }
}

// Collects the controls first and uses them afterwards, because using one may create, hide or
// delete others. QPointer lets deleted controls drop out, and done_ keeps any control from being
// used twice across pages and walks.
void SmokeWalk::walkControls(QWidget& page) {
    // the controls as the page shows them now, in the order of the widget tree
    QList<QPointer<QWidget>> controls;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        if (!ownsPage(page, *w) || done_.contains(w)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && isControl(*b)) controls << w;
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && isGrid(*v)) controls << w;
        else if (auto* bar = qobject_cast<QMenuBar*>(w); bar && bar->isVisible()) controls << w;
    }
    for (const QPointer<QWidget>& control : controls) {
        if (!window_) return;
        // Checked again at the moment of use, because an earlier action may have hidden, disabled
        // or deleted this control since it was collected.
        if (!control || done_.contains(control) || !control->isVisible() || !control->isEnabled()) continue;
        done_.insert(control);
        if (auto* b = qobject_cast<QAbstractButton*>(control.data())) useButton(*b);
        else if (auto* v = qobject_cast<QAbstractItemView*>(control.data())) useView(*v);
        else if (auto* bar = qobject_cast<QMenuBar*>(control.data())) {
            // Each menu-bar title with a menu is opened by a click at the centre of its geometry.
            // The menu's key from PopupWatcher names it for skip rules.
            for (QAction* title : bar->actions()) {
                QMenu* menu = title->menu();
                if (!menu || !title->isVisible() || !title->isEnabled()) continue;
                QPointer<QMenuBar> on(bar);
                walkMenu([on, title] {
                    // The bar may be deleted between reopenings, so the click happens only while
                    // the QPointer still holds it.
                    if (on) QTest::mouseClick(on, Qt::LeftButton, {}, on->actionGeometry(title).center());
                }, PopupWatcher::keyOf(*menu));
            }
        }
    }
}

// Quiet rules name controls that are allowed to show no effect at all.
bool SmokeWalk::isQuiet(const QString& key) const {
    for (const SmokeRules::Skip& s : rules_.quiet)
        if (matches(s.control, key)) return true;
    return false;
}

// Skip rules name controls, menus and items that the walk lists but never uses.
bool SmokeWalk::skips(const QString& key) const {
    for (const SmokeRules::Skip& s : rules_.skip)
        if (matches(s.control, key)) return true;
    return false;
}

void SmokeWalk::useButton(QAbstractButton& button) {
    const QString key = keyOf(button);
    const QString text = buttonText(button);
    // A skipped button is recorded under the current page and never clicked.
    if (skips(key)) {
        skipped_ << pageName() + QStringLiteral(" › ") + key;
        return;
    }
    QPointer<QAbstractButton> at(&button);
    // The click checks the button again each time it is called, because walkItems reopens through
    // it once per menu item, and an earlier item may have deleted or disabled it.
    auto clickIt = [at] {
        if (at && at->isVisible() && at->isEnabled()) QTest::mouseClick(at, Qt::LeftButton);
    };
    QMenu* ownMenu = nullptr;
    if (auto* push = qobject_cast<QPushButton*>(&button)) ownMenu = push->menu();
    if (auto* tool = qobject_cast<QToolButton*>(&button)) ownMenu = tool->menu();
    // A button with a menu of its own is walked as a menu opener: its items are used one by one,
    // and the button is not judged as an action of its own.
    if (ownMenu) {
        walkMenu(clickIt, key);
        return;
    }
    // Checkable buttons are used twice so the walk leaves them as it found them. Both uses may be
    // quiet, because a toggled state can be the whole effect.
    if (button.isCheckable()) {
        // used, then put back as it was: the same button again, or the radio button checked before
        QPointer<QAbstractButton> before;
        // For a radio button, the radio that was checked before among the same parent's direct
        // children is clicked back afterwards. If the clicked radio was already the checked one,
        // no second click is needed. A radio with no checked sibling gets none either, since
        // clicking a radio cannot uncheck it.
        if (qobject_cast<QRadioButton*>(&button) && button.parentWidget())
            for (auto* other : button.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (other->isChecked()) before = other;
        act(key, text, clickIt, true);
        if (before && before != at) act(key + QStringLiteral(" (back)"), text, [before] {
                if (before && before->isVisible() && before->isEnabled()) QTest::mouseClick(before, Qt::LeftButton);
            }, true);
        else if (!qobject_cast<QRadioButton*>(&button)) act(key + QStringLiteral(" (back)"), text, clickIt, true);
        return;
    }
    // A plain button must show some effect. If the watcher saw a menu with items pop up, each item
    // is then used in turn by clicking the button again.
    const PopupWatcher::Seen seen = act(key, text, clickIt, false);
    // a button that pops a menu up: each of its items in turn
    if (!seen.menu.isEmpty() && !seen.items.isEmpty()) walkItems(clickIt, seen);
}

// Opens a grid's context menu. It clicks the current cell, or the first visible cell of row 0 when
// none is current, then sends a mouse context-menu event at that point. An empty grid gets the
// event at the centre of its viewport. The menu is keyed by the grid's object name, or by "grid"
// when the grid has none.
void SmokeWalk::useView(QAbstractItemView& view) {
    QPointer<QAbstractItemView> at(&view);
    walkMenu([at] {
        if (!at || !at->model()) return;
        QModelIndex cell = at->currentIndex();
        if (!cell.isValid() && at->model()->rowCount() > 0) {
            for (int column = 0; column < at->model()->columnCount() && !cell.isValid(); ++column) {
                const QModelIndex candidate = at->model()->index(0, column);
                // A column whose first cell has an empty visual rect is passed over, and the next
                // column is tried.
                if (!at->visualRect(candidate).isEmpty()) cell = candidate;
            }
        }
        QPoint point = at->viewport()->rect().center();
        if (cell.isValid()) {
            at->scrollTo(cell);
            point = at->visualRect(cell).center();
            QTest::mouseClick(at->viewport(), Qt::LeftButton, {}, point);
            // The click may delete the grid, so the pointer is checked again before the event is
            // sent.
            if (!at) return;
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, at->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(at->viewport(), &event);
    }, view.objectName().isEmpty() ? QStringLiteral("grid") : view.objectName());
}

// Opens the menu once, as an action that may be quiet, only to learn its items; walkItems then
// reopens it once for each item.
void SmokeWalk::walkMenu(const std::function<void()>& open, const QString& opener) {
    if (skips(opener)) {
        skipped_ << pageName() + QStringLiteral(" › ") + opener;
        return;
    }
    const PopupWatcher::Seen look = act(opener + QStringLiteral(" (menu)"), {}, open, true);
    if (!look.menu.isEmpty()) walkItems(open, look);
}

// Each item is used at most once in the whole walk, by key. doneKeys_ also takes disabled and
// skipped items, so a menu reached from several controls is walked only the first time.
void SmokeWalk::walkItems(const std::function<void()>& open, const PopupWatcher::Seen& look) {
    for (const MenuItemSeen& item : look.items) {
        if (!window_) return;
        if (doneKeys_.contains(item.key)) continue;
        doneKeys_.insert(item.key);
        if (!item.enabled) continue;
        if (skips(item.key)) {
            skipped_ << pageName() + QStringLiteral(" › ") + item.key;
            continue;
        }
        PopupWatcher& watcher = *watcher_;
        const QStringList path = item.path;
        // Each use reopens the menu with the watcher aimed at the item's path; judge turns a
        // reported aimMissed into a fault.
        act(item.key, item.text, [&watcher, path, open] {
            watcher.aimAt(path);
            open();
        }, false);
    }
}

// Snapshots everything an action can change, runs it, waits for it to settle, measures the
// differences, closes what it opened, returns to the page and judges the result. The returned Seen
// tells callers which menu and items appeared.
PopupWatcher::Seen SmokeWalk::act(const QString& key, const QString& text, const std::function<void()>& action,
                                  bool mayBeQuiet) {
    if (!window_) return {};
    // Queries created since the last action are connected now, before the snapshot, so that their
    // signals during this action are counted.
    followQueries();
    const QString before = fingerprint();
    const int signalsBefore = querySignals_;
    const qsizetype opened = desktop_->opened.size(), started = desktop_->started.size();
    const QSet<QWidget*> windowsBefore = visibleTopLevels();
    const qsizetype fileDialogsBefore = fileDialogs_->opened.size();
    const unsigned long long sentBefore = traffic_ ? traffic_->bytes() : 0;
    // Anything the watcher saw before the action is discarded, so it is not charged to this
    // action.
    watcher_->take();
    QElapsedTimer took;
    took.start();

    api::runGuarded(action);
    Effects effects;
    effects.seen = settle();
    // A window that is gone counts as changed; judge then reports it as closed.
    effects.changed = !window_ || fingerprint() != before || querySignals_ != signalsBefore;
    // The desktop lists only grow, so the part after the snapshot sizes belongs to this action.
    // With 2 files opened before and 3 after, mid(2) gives just the third.
    effects.handedOver = desktop_->opened.mid(opened) + desktop_->started.mid(started);
    effects.fileDialogs = fileDialogs_->opened.mid(fileDialogsBefore);
    effects.sent = traffic_ && traffic_->bytes() != sentBefore;
    // New visible top-level windows are recorded and closed, or hidden if they refuse to close, so
    // the next action starts from the same screen.
    for (QWidget* w : visibleTopLevels()) {
        if (windowsBefore.contains(w) || w == window_) continue;
        effects.windows << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        w->close();
        if (w->isVisible()) w->hide();
    }
    // restore runs before the messages are collected, so any box shown while cancelling an edit is
    // charged to this action too.
    restore();
    effects.messages = messages_.shown().mid(judged_);
    // judged_ advances so the next action sees only its own boxes.
    judged_ = int(messages_.shown().size());
    used_ << pageName() + QStringLiteral(" › ") + key;
    effects.milliseconds = took.elapsed();
    judge(key, text, effects, mayBeQuiet);
    return effects.seen;
}

// Lets pending events run, then waits in 5 ms steps while the watcher reports busy, up to
// kSettleLimitMs. If it is still busy after that, the walk is marked stuck and the popups are
// closed. Deferred deletes are delivered so that deleted widgets are gone before the next
// fingerprint.
PopupWatcher::Seen SmokeWalk::settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QElapsedTimer waited;
    waited.start();
    while (watcher_->busy() && waited.elapsed() < kSettleLimitMs) QTest::qWait(5);
    if (watcher_->busy()) {
        // Reported and cleared by the next call to judge.
        stuck_ = true;
        PopupWatcher::closePopups();
    }
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return watcher_->take();
}

// Closes popups and cancels every query left modified. A query is cancelled through the visible,
// enabled Cancel button of a navigator showing it, or directly when there is none. It then brings
// back the current tab path and settles.
void SmokeWalk::restore() {
    if (!window_) return;
    PopupWatcher::closePopups();
    // a record left in editing (after "+" or "▲") is cancelled with its navigator's "✗"
    for (db::Query* query : window_->findChildren<db::Query*>()) {
        if (!query->isModified()) continue;
        QToolButton* cancel = nullptr;
        // When several navigators show the same query, the last matching one found supplies the
        // button.
        for (auto* navigator : window_->findChildren<api::DbNavigator*>())
            if (navigator->query() == query && navigator->button(api::DbNavigator::Cancel)->isVisible() &&
                navigator->button(api::DbNavigator::Cancel)->isEnabled())
                cancel = navigator->button(api::DbNavigator::Cancel);
        if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
        else api::runGuarded([query] { query->cancel(); });
    }
    showPlace();
    settle();
}

// Clicks down places_ from the outermost tab, so an action that switched tabs still leaves the
// walk on the page being walked. It stops at the first tab widget that is gone or hidden.
void SmokeWalk::showPlace() {
    for (const Place& place : places_) {
        if (!window_ || !place.row || !place.row->isVisible()) return;
        if (place.row->currentIndex() != place.index && place.row->isTabVisible(place.index))
            clickTab(*place.row->tabBar(), place.index);
        QCoreApplication::processEvents();
    }
}

void SmokeWalk::followQueries() {
    if (!window_) return;
    for (db::Query* query : window_->findChildren<db::Query*>()) {
        // followed_ keeps each query connected only once. The query is the context of the
        // connections, so they end when the query is deleted.
        if (followed_.contains(query)) continue;
        followed_.insert(query);
        auto count = [this] { ++querySignals_; };
        QObject::connect(query, &db::Query::reset, query, count);
        QObject::connect(query, &db::Query::recordChanged, query, count);
        QObject::connect(query, &db::Query::recordInserted, query, count);
        QObject::connect(query, &db::Query::recordRemoved, query, count);
        QObject::connect(query, &db::Query::currentChanged, query, count);
        QObject::connect(query, &db::Query::stateChanged, query, count);
    }
}

// Builds a string from the clipboard and, for each descendant widget in tree order, its visible
// and enabled flags plus its shown text or value. Any visible change, or a copy to the clipboard,
// makes the string differ. A hidden widget adds only its two flags.
QString SmokeWalk::fingerprint() const {
    if (!window_) return {};
    QString print = QApplication::clipboard()->text() + u'|';
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        print += w->isVisible() ? u'v' : u'h';
        print += w->isEnabled() ? u'e' : u'd';
        if (!w->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) print += label->text();
        else if (auto* line = qobject_cast<QLineEdit*>(w)) print += line->text();
        else if (auto* text = qobject_cast<QTextEdit*>(w)) print += text->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) print += plain->toPlainText();
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) print += button->text() + (button->isChecked() ? u'1' : u'0');
        else if (auto* combo = qobject_cast<QComboBox*>(w)) print += combo->currentText() + QString::number(combo->count());
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) print += spin->text();
        else if (auto* tabs = qobject_cast<QTabWidget*>(w)) print += QString::number(tabs->currentIndex());
        else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            // A grid contributes its row and column counts and its current cell, so moving the
            // selection alone counts as a change.
            print += QStringLiteral("%1,%2,%3,%4,").arg(model.rowCount()).arg(model.columnCount())
                         .arg(view->currentIndex().row()).arg(view->currentIndex().column());
            // Only the first 100 rows' check states are read, so a tick changed beyond them is not
            // seen.
            for (int row = 0; row < qMin(model.rowCount(), 100); ++row)  // the ticks of a list of choices
                print += model.index(row, 0).data(Qt::CheckStateRole).toString();
        }
        print += u'|';
    }
    return print;
}

// Reports as faults each warning or error box and each box whose text matches kFailureWords,
// whatever its icon, then a stuck settle, a missed menu aim and a closed window. An action with no
// effect is a fault only when neither mayBeQuiet nor a quiet rule allows it. Every action that
// reaches the end gets one log line.
void SmokeWalk::judge(const QString& key, const QString& text, const Effects& effects, bool mayBeQuiet) {
    for (const api::ScriptedMessages::Shown& shown : effects.messages) {
        const bool alarming = shown.icon == api::MessageIcon::Warning || shown.icon == api::MessageIcon::Error;
        if (!alarming && !kFailureWords.match(shown.text).hasMatch()) continue;
        fault(key, text, iconName(shown.icon), shown.text);
    }
    if (stuck_) {
        stuck_ = false;
        fault(key, text, QStringLiteral("stuck"), QStringLiteral("a dialog or a menu would not close"));
    }
    if (!effects.seen.aimMissed.isEmpty())
        fault(key, text, QStringLiteral("menu"), QStringLiteral("the item was ") + effects.seen.aimMissed);
    // Once the window has closed, nothing more is judged or logged for this action.
    if (!window_ || !window_->isVisible()) {
        fault(key, text, QStringLiteral("window"), QStringLiteral("the window closed"));
        return;
    }
    // the menu an item was chosen in is the way to the item, not what the item did
    const bool menuShown = !effects.seen.menu.isEmpty() && !effects.seen.aimedItemChosen;
    const bool quiet = effects.messages.isEmpty() && effects.seen.dialogs.isEmpty() && !menuShown &&
                       effects.handedOver.isEmpty() && effects.windows.isEmpty() && effects.fileDialogs.isEmpty() &&
                       !effects.sent && !effects.changed;
    if (quiet && !mayBeQuiet && !isQuiet(key)) fault(key, text, QStringLiteral("no effect"), QStringLiteral("no effect"));
    QStringList what;
    for (const auto& shown : effects.messages) what << iconName(shown.icon) + QStringLiteral(": ") + shown.text;
    for (const QString& dialog : effects.seen.dialogs) what << QStringLiteral("dialog ") + dialog;
    if (menuShown) what << QStringLiteral("menu ") + effects.seen.menu;
    for (const QString& file : effects.handedOver) what << QStringLiteral("desktop ") + file;
    for (const QString& w : effects.windows) what << QStringLiteral("window ") + w;
    for (const QString& caption : effects.fileDialogs) what << QStringLiteral("file dialog «") + caption + u'»';
    if (effects.sent) what << QStringLiteral("sent");
    if (effects.changed) what << QStringLiteral("changed");
    // Durations are logged only from 500 ms on: 730 ms shows as "730 ms", while 499 ms is left
    // out.
    if (effects.milliseconds >= 500) what << QStringLiteral("%1 ms").arg(effects.milliseconds);
    log_ << pageName() + QStringLiteral(" › ") + key + (text.isEmpty() ? QString() : QStringLiteral(" «") + text + u'»') +
                QStringLiteral(": ") + (what.isEmpty() ? QStringLiteral("nothing") : what.join(QStringLiteral("; ")));
}

// Builds the fault line, then drops it when an answers rule matches the key and the box text. It
// files the line under knownSeen_ when a known-fault rule matches. Only the remaining lines go to
// faults_.
void SmokeWalk::fault(const QString& key, const QString& text, const QString& what, const QString& messageText) {
    const QString line = pageName() + QStringLiteral(" › ") + key +
                         (text.isEmpty() ? QString() : QStringLiteral(" «") + text + u'»') + QStringLiteral(" [") +
                         what + QStringLiteral("] ") + QString(messageText).replace(u'\n', u' ');
    // Answer rules apply only to box texts; the walk's own kinds (no effect, window, stuck, menu)
    // can still be matched by known-fault rules.
    const bool isMessage = what != QLatin1String("no effect") && what != QLatin1String("window") &&
                           what != QLatin1String("stuck") && what != QLatin1String("menu");
    if (isMessage)
        for (const SmokeRules::Message& answer : rules_.answers)
            if (matches(answer.control, key) && QRegularExpression(answer.text).match(messageText).hasMatch()) return;
    for (int i = 0; i < int(rules_.knownFaults.size()); ++i) {
        const SmokeRules::Message& known = rules_.knownFaults[size_t(i)];
        // The first matching known fault wins, and its index is marked for knownFaultsNotSeen.
        if (matches(known.control, key) && QRegularExpression(known.text).match(messageText).hasMatch()) {
            knownHit_.insert(i);
            knownSeen_ << line;
            return;
        }
    }
    faults_ << line;
}

// After the walk, revisits every page from the top and clicks each tab again, reporting any tab
// that no longer becomes current. It also refreshes once, with the first refresh button found, so
// a window the walk left broken is caught.
void SmokeWalk::checkStillUsable() {
    if (!window_ || !window_->isVisible()) {
        faults_ << QStringLiteral("(window) the window is gone after the walk");
        return;
    }
    places_.clear();
    path_.clear();
    // each page shown again; the first page with a refresh refreshed
    bool refreshed = false;
    std::function<void(QWidget&, const QStringList&)> visit = [&](QWidget& page, const QStringList& path) {
        for (QWidget* w : page.findChildren<QWidget*>()) {
            // Once a refresh has been done, later pages' buttons are no longer looked at, but
            // their tabs still are.
            if (refreshed) break;
            auto* b = qobject_cast<QAbstractButton*>(w);
            if (!b || !ownsPage(page, *b) || !isControl(*b)) continue;
            // A refresh button is one whose object name contains "refresh" or whose text starts
            // with «Обновить».
            if (b->objectName().contains(QLatin1String("refresh")) || buttonText(*b).startsWith(QStringLiteral("Обновить"))) {
                const QString key = keyOf(*b);
                if (skips(key)) continue;
                QPointer<QAbstractButton> at(b);
                act(key + QStringLiteral(" (refresh after the walk)"), buttonText(*b), [at] {
                    if (at) QTest::mouseClick(at, Qt::LeftButton);
                }, true);
                refreshed = true;
            }
        }
        for (QTabWidget* row : page.findChildren<QTabWidget*>()) {
            if (!window_ || !ownsPage(page, *row) || !row->isVisible()) continue;
            for (int i = 0; i < row->count(); ++i) {
                if (!window_ || !row->isTabVisible(i) || !row->isTabEnabled(i)) continue;
                const QStringList here = path + QStringList{row->tabText(i)};
                places_.append({row, i});
                path_ = here;
                act(QStringLiteral("tab:") + row->tabText(i) + QStringLiteral(" (after the walk)"), row->tabText(i),
                    [row, i] { clickTab(*row->tabBar(), i); }, true);
                // A tab whose click leaves another tab current is a fault.
                if (window_ && row->currentIndex() != i)
                    faults_ << pageName() + QStringLiteral(" the page no longer switches");
                if (QWidget* tab = row->widget(i); tab && window_) visit(*tab, here);
                places_.removeLast();
                path_ = path;
            }
        }
    };
    visit(*window_, {});
}

}  // namespace testsupport
