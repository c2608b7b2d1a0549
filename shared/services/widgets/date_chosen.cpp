#include "widgets/date_chosen.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "user_action.h"

namespace api {

namespace {

// Watches the field and its calendar: the user's first key, wheel step or the calendar
// opening begins a choice (the date then is the one to compare with); Enter, leaving the
// field or the calendar closing ends it.
class DateChoice : public QObject {
public:
    DateChoice(QDateEdit* field, QObject* context, std::function<void()> action)
        : QObject(field), field_(field), context_(context), action_(std::move(action)) {
        calendar_ = field->calendarPopup() ? field->calendarWidget()->window() : nullptr;
        field->installEventFilter(this);
        if (calendar_) calendar_->installEventFilter(this);
        connect(field, &QDateEdit::editingFinished, this, [this] { end(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == field_ && (type == QEvent::KeyPress || type == QEvent::Wheel)) begin();
        else if (watched == calendar_ && type == QEvent::Show) begin();
        // after the calendar has put the date back (Escape) or set the day chosen
        else if (watched == calendar_ && type == QEvent::Hide) QTimer::singleShot(0, this, [this] { end(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void begin() {
        if (choosing_) return;
        choosing_ = true;
        from_ = field_->date();
    }

    void end() {
        if (!choosing_ || (calendar_ && calendar_->isVisible())) return;
        choosing_ = false;
        if (field_->date() == from_ || !context_) return;
        runGuarded(action_);
    }

    QDateEdit* field_;
    QPointer<QObject> context_;
    std::function<void()> action_;
    QWidget* calendar_ = nullptr;
    bool choosing_ = false;
    QDate from_;
};

}  // namespace

void onDateChosen(QDateEdit* field, QObject* context, std::function<void()> action) {
    new DateChoice(field, context, std::move(action));
}

}  // namespace api
