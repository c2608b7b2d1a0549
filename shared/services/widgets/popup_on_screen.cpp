/*
 * Keeps a popup inside its screen's available area. placedWithin works out the corrected top-left
 * corner, and the OnScreen filter that keepOnScreen installs applies it on each Show event.
 */
#include "widgets/popup_on_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace api {

QPoint placedWithin(const QRect& popup, const QRect& available) {
    QPoint at = popup.topLeft();
    // QRect right is left + width - 1: a popup from x 1800 to 2099 on an area ending at 1919 moves
    // left by 180 to 1620.
    if (popup.right() > available.right()) at.rx() -= popup.right() - available.right();
    if (popup.bottom() > available.bottom()) at.ry() -= popup.bottom() - available.bottom();
    // The left and top clamps come last, so a popup larger than the area lines up with its left or
    // top edge and sticks out right or below.
    at.setX(qMax(at.x(), available.left()));
    at.setY(qMax(at.y(), available.top()));
    return at;
}

namespace {

class OnScreen : public QObject {
public:
    explicit OnScreen(QWidget* popup) : QObject(popup), popup_(popup) { popup->installEventFilter(this); }

protected:
    // The show event comes with the popup's final size, before the window system shows it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == popup_ && event->type() == QEvent::Show) {
            const QRect shown = popup_->geometry();
            // The screen is looked up under the centre, then the top-left corner, then the
            // widget's own screen; with none found the popup stays where it is.
            QScreen* screen = QGuiApplication::screenAt(shown.center());
            if (!screen) screen = QGuiApplication::screenAt(shown.topLeft());
            if (!screen) screen = popup_->screen();
            if (screen) popup_->move(placedWithin(shown, screen->availableGeometry()));
        }
        // The event is passed on, so the popup still shows.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* popup_;
};

}  // namespace

// The filter is parented to the popup and goes with it; each call installs one more filter.
void keepOnScreen(QWidget* popup) { new OnScreen(popup); }

}  // namespace api
