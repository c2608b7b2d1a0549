/*
 * Converts a QString to Windows-1251 one byte per UTF-16 unit, so the result is exactly as long as
 * the text.
 */
#include "windows1251.h"

namespace api {

QByteArray toWindows1251(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) bytes.append(char(u));
        else if (u >= 0x0410 && u <= 0x044F) bytes.append(char(0xC0 + (u - 0x0410)));
        else if (u == 0x0401) bytes.append(char(0xA8));
        else if (u == 0x0451) bytes.append(char(0xB8));
        else if (u == 0x2116) bytes.append(char(0xB9));
        else bytes.append('?');
    }
    return bytes;
}

}  // namespace api
