/*
 * Provides the default message service, built on modal QMessageBox and QFileDialog boxes parented
 * to the active window. It is held in ReplaceableService, so a service installed later takes its
 * place. The shorthands look up messages() on every call, which means a replacement installed
 * after start-up is used by the very next message.
 */
#include "messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "session.h"
#include "replaceable_service.h"

namespace api {

namespace {

// Texts of the system use "\r" for a line break.
QString displayed(const QString& text) {
    // The "\r\n" pair is replaced first so that it becomes one line break rather than two; for
    // example, "a\r\nb" becomes "a\nb". Any lone "\r" left after that becomes "\n".
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return s;
}

class WidgetMessages : public MessageService {
public:
    void show(const QString& text, MessageIcon icon) override {
        QMessageBox box(toIcon(icon), applicationTitle(), displayed(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    void showTitled(const QString& text, const QString& caption, MessageIcon icon) override {
        QMessageBox box(toIcon(icon), caption, displayed(text), QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }

    bool ask(const QString& text, const QString& caption, MessageIcon icon) override {
        QMessageBox box(toIcon(icon), caption, displayed(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Yes);
        // Yes is the default button, so pressing Enter answers Yes. Only a Yes button result
        // returns true.
        return box.exec() == QMessageBox::Yes;
    }

    bool offer(const QString& text, const QString& action, MessageIcon icon) override {
        QMessageBox box(toIcon(icon), applicationTitle(), displayed(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        // The extra button has the ActionRole. The result is true only when that button was the
        // one clicked; OK or any other way of closing the box gives false.
        QPushButton* chosen = box.addButton(action, QMessageBox::ActionRole);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return box.clickedButton() == chosen;
    }

    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override {
        const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
        // This also runs when the user cancels the dialog.
        QDir::setCurrent(programDir());  // leaving a file dialog sets the folder back
        return name;
    }

    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override {
        const QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter);
        QDir::setCurrent(programDir());
        return name;
    }

private:
    // All four enum values are mapped. NoIcon is returned only for a value outside the enum.
    static QMessageBox::Icon toIcon(MessageIcon icon) {
        switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::Question: return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
};

using Current = ReplaceableService<MessageService, WidgetMessages>;

}  // namespace

// The lookup is done on each call and never cached, so a replacement takes effect immediately.
MessageService& messages() { return Current::get(); }

std::shared_ptr<MessageService> setMessageService(std::shared_ptr<MessageService> service) {
    return Current::replace(std::move(service));
}

void info(const QString& text) { messages().show(text, MessageIcon::Information); }
void warning(const QString& text) { messages().show(text, MessageIcon::Warning); }
void error(const QString& text) { messages().show(text, MessageIcon::Error); }
void infoTitled(const QString& caption, const QString& text) {
    messages().showTitled(text, caption, MessageIcon::Information);
}
bool ask(const QString& text) {
    return messages().ask(text, QStringLiteral("Вопрос"), MessageIcon::Question);
}

}  // namespace api
