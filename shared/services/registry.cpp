/*
 * Keeps one program-wide table of widget factories, keyed by the lower-cased class name, with the
 * spelling of each first registration kept for listing. Each function takes the one mutex. A name
 * already present in any case is refused and recorded as a conflict, and creation looks up the
 * factory and calls it.
 */
#include "registry.h"

#include <QHash>
#include <QMutex>
#include <utility>

namespace api {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, WidgetFactory> factories;  // by lower-cased class name
    QHash<QString, QString> spelling;         // lower-cased -> as registered
    QStringList conflicts;
};

// Built on first use, so static registrations in any loaded library find it ready, whatever order
// the libraries initialize in.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

bool registerClass(const QString& className, WidgetFactory factory) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = className.toLower();
    // Registering "Form1" after "FORM1" is refused, "Form1" joins the conflicts, and the first
    // factory stays.
    if (r.factories.contains(key)) {
        r.conflicts << className;
        return false;
    }
    r.factories.insert(key, std::move(factory));
    r.spelling.insert(key, className);
    return true;
}

QStringList takeRegistrationConflicts() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return std::exchange(r.conflicts, {});
}

bool isClassRegistered(const QString& className) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.factories.contains(className.toLower());
}

QWidget* createByClassName(const QString& className, QWidget* parent) {
    WidgetFactory factory;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        // The factory is copied out and called after the lock is released, so a factory that
        // registers or creates a class does not lock the mutex twice.
        factory = r.factories.value(className.toLower());
    }
    return factory ? factory(parent) : nullptr;
}

QStringList registeredClasses() {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // The values come in QHash order, which is unspecified.
    return r.spelling.values();
}

ClassRegistration::ClassRegistration(const QString& className, WidgetFactory factory) {
    registerClass(className, std::move(factory));
}

}  // namespace api
