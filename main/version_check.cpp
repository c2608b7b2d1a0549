/*
 * Compares dotted version strings number by number; the shorter list is padded with zeros.
 */
#include "version_check.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

std::optional<QList<qulonglong>> numbers(const QString& version) {
    QList<qulonglong> out;
    for (const QString& part : version.trimmed().split(u'.')) {
        // Each part must be non-empty digits. "2..0", "2. 0", "2a" or "-1" make the whole version
        // unreadable, and so does a part too large for toULongLong.
        const bool digits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        bool ok = false;
        const qulonglong n = digits ? part.toULongLong(&ok) : 0;
        if (!ok) return std::nullopt;
        out.append(n);
    }
    return out;
}

}  // namespace

bool is_announced_version_newer(const QString& announced, const QString& local) {
    const auto a = numbers(announced);
    if (!a) return false;
    // a local version that cannot be read is older than any announced one
    const QList<qulonglong> l = numbers(local).value_or(QList<qulonglong>{});
    for (qsizetype i = 0; i < qMax(a->size(), l.size()); ++i) {
        const qulonglong x = i < a->size() ? a->at(i) : 0, y = i < l.size() ? l.at(i) : 0;
        if (x != y) return x > y;
    }
    return false;
}
