#pragma once
// A widget, query or menu made with its component name as its object name (tests and the
// acceptance of the window find it by that name).

#include <QString>

namespace pupilfile {

template <class W>
W* named(W* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

}  // namespace pupilfile
