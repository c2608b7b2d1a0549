/*
 * Records every box a window shows, in the order shown, and answers questions, offers and file
 * prompts from queues the test fills beforehand. Plain boxes and offers carry the application
 * title as caption. An empty answer queue answers No, and an empty file queue gives an empty path.
 */
#include "scripted_messages.h"

#include "session.h"

namespace api {

void ScriptedMessages::show(const QString& text, MessageIcon icon) {
    shown_.append({text, icon, applicationTitle(), false});
}

void ScriptedMessages::showTitled(const QString& text, const QString& caption, MessageIcon icon) {
    shown_.append({text, icon, caption, false});
}

bool ScriptedMessages::ask(const QString& text, const QString& caption, MessageIcon icon) {
    shown_.append({text, icon, caption, true});
    // Questions and offers draw from one shared queue, so a test queues its answers in the order
    // the boxes will come, whatever their kind.
    return answers_.isEmpty() ? false : answers_.dequeue();
}

bool ScriptedMessages::offer(const QString& text, const QString& action, MessageIcon icon) {
    shown_.append({text, icon, applicationTitle(), false, action});
    return answers_.isEmpty() ? false : answers_.dequeue();
}

QString ScriptedMessages::openFileName(const QString&, const QString&, const QString&) {
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QString ScriptedMessages::saveFileName(const QString&, const QString&, const QString&) {
    return files_.isEmpty() ? QString() : files_.dequeue();
}

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const Shown& s : shown_) list << s.text;
    return list;
}

}  // namespace api
