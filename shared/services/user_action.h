#pragma once
// User actions end where they start. A handler that a click, a menu item or any other signal
// runs is guarded: an error stops in the slot and goes to the application's handler (its
// message shown, a silent abort swallowed), so it never unwinds through Qt's own frames and
// the window keeps working. api::Application::notify stays as the last resort only.
//
//   api::connectAction(button, &QPushButton::clicked, this, &Tfrm_x::btn_goClick);
//   api::connectAction(action, &QAction::triggered, this, [this, id] { run(id); });

#include <QAction>
#include <QMenu>
#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "app_exception.h"

namespace api {

// Runs the action; an error it raises is handed to the application's handler.
template <class F>
void runGuarded(F&& action) noexcept {
    try {
        std::forward<F>(action)();
    } catch (...) {
        handleException(std::current_exception());
    }
}

namespace detail {
// Calls a slot with the signal's arguments when it takes them, else with none.
template <class Receiver, class Slot, class... Args>
void callSlot(Receiver* receiver, Slot& slot, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        if constexpr (std::is_invocable_v<Slot&, Receiver*, Args...>) std::invoke(slot, receiver, std::forward<Args>(args)...);
        else std::invoke(slot, receiver);
    } else {
        if constexpr (std::is_invocable_v<Slot&, Args...>) std::invoke(slot, std::forward<Args>(args)...);
        else std::invoke(slot);
    }
}
}  // namespace detail

// QObject::connect for a user action: the slot (a member function of the receiver or a
// callable) runs guarded.
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connectAction(Sender* sender, Signal signal, Receiver* receiver, Slot slot) {
    return QObject::connect(sender, signal, receiver, [receiver, slot](auto&&... args) mutable {
        runGuarded([&] { detail::callSlot(receiver, slot, std::forward<decltype(args)>(args)...); });
    });
}

// A menu item whose action runs guarded.
template <class Receiver, class Slot>
QAction* addMenuAction(QMenu* menu, const QString& caption, Receiver* receiver, Slot slot) {
    QAction* action = menu->addAction(caption);
    connectAction(action, &QAction::triggered, receiver, std::move(slot));
    return action;
}

}  // namespace api
