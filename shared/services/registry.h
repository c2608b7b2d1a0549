#pragma once
// Window and dialog classes by name. Plug-ins and api register their classes when they are
// loaded; callers create them by name, case-insensitively.

#include <QString>
#include <QStringList>
#include <functional>

#include "api_export.h"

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
struct API_EXPORT ClassRegistration {
    ClassRegistration(const QString& className, WidgetFactory factory);
};

}  // namespace api

#define DORV_REGISTER_CLASS(T)                                                          \
    static const ::api::ClassRegistration dorv_registration_##T(                         \
        QStringLiteral(#T), [](QWidget* parent) -> QWidget* { return new T(parent); })
