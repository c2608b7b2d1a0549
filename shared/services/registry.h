#pragma once
// Window and dialog classes by name. Plug-ins and api register their classes when they are
// loaded; callers create them by name, case-insensitively.

#include <QString>
#include <QStringList>
#include <functional>

#include "api_export.h"
#include "app_error.h"

class QWidget;

namespace api {

using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

// A name registered before (in any case) keeps its first class: the second registration is
// refused and recorded as a conflict for the loader to report.
API_EXPORT bool registerClass(const QString& className, WidgetFactory factory);
// The names refused since the last call, as they were spelled by the second registration.
API_EXPORT QStringList takeRegistrationConflicts();
API_EXPORT bool isClassRegistered(const QString& className);
// nullptr when no class of that name is registered.
API_EXPORT QWidget* createByClassName(const QString& className, QWidget* parent = nullptr);
API_EXPORT QStringList registeredClasses();

// Registers a class at load time: static api::ClassRegistration reg("Tfrm_x", [](QWidget* p){...});
// A registered dialog of the expected class; a name registered for no class (or for another
// class) is an error naming it.
template <class Dialog>
Dialog* createRegistered(const QString& className, QWidget* owner) {
    auto* dialog = qobject_cast<Dialog*>(createByClassName(className, owner));
    if (!dialog) throw AppError(QStringLiteral("Класс ") + className + QStringLiteral(" не зарегистрирован"));
    return dialog;
}

struct API_EXPORT ClassRegistration {
    ClassRegistration(const QString& className, WidgetFactory factory);
};

}  // namespace api

#define DORV_REGISTER_CLASS(T)                                                          \
    static const ::api::ClassRegistration dorv_registration_##T(                         \
        QStringLiteral(#T), [](QWidget* parent) -> QWidget* { return new T(parent); })
