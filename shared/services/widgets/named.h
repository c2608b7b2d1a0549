#pragma once
// A widget (or any QObject) made with its object name in one step: the name is what tests
// and the window's own code find it by.
//
//   btn_action = api::named<QPushButton>(QStringLiteral("btn_action"), QStringLiteral("ОК"), this);

#include <QString>
#include <utility>

namespace api {

template <class T, class... Args>
T* named(const QString& objectName, Args&&... args) {
    auto* object = new T(std::forward<Args>(args)...);
    object->setObjectName(objectName);
    return object;
}

}  // namespace api
