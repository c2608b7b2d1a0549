#pragma once
// Text for the files other programs of the organisation read, in their code page
// Windows-1251: ASCII as it is, the Russian letters (Ё and ё included) and "№" in their
// single bytes; a character the code page lacks becomes "?".

#include <QByteArray>
#include <QString>

#include "api_export.h"

namespace api {

API_EXPORT QByteArray toWindows1251(const QString& text);

}  // namespace api
