#pragma once
// Reading back what a window saved and handed to the desktop: the texts of a workbook's
// sheet, the texts of a Word document's bookmarks.

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "ooxml/package.h"
#include "ooxml/sheet_reader.h"

namespace testsupport {

// Every text of a sheet, row by row, cells joined by "|".
inline QStringList sheetRows(const QString& path, const char* sheet) {
    const ooxml::SheetGrid grid = ooxml::readSheet(path.toStdString(), sheet);
    QStringList rows;
    for (int r = 1; r <= grid.rowCount; ++r) {
        QStringList cells;
        for (int c = 1; c <= grid.columnCount; ++c) cells << QString::fromStdString(grid.at(r, c).text);
        rows << cells.join(u'|');
    }
    return rows;
}

// The rows of a report's data block on the sheet "Data": those after the header row (its
// first cell `header`) up to the totals row "Итого" (or the first row without a first cell).
inline QStringList blockRows(const QString& path, const QString& header) {
    QStringList rows;
    bool inBlock = false;
    for (const QString& row : sheetRows(path, "Data")) {
        const QString first = row.section(u'|', 0, 0);
        if (inBlock && (first.isEmpty() || first.startsWith(QStringLiteral("Итого")))) break;
        if (inBlock) rows << row;
        if (first == header) inBlock = true;
    }
    return rows;
}

// The text of every bookmark of a Word document, by the bookmark's name.
inline QMap<QString, QString> bookmarkTexts(const QString& path) {
    const ooxml::Package package = ooxml::Package::openFile(path.toStdString(), "not a package");
    const QString xml = QString::fromStdString(package.read("word/document.xml"));
    QMap<QString, QString> texts;
    static const QRegularExpression start(QStringLiteral("<w:bookmarkStart w:id=\"(\\d+)\" w:name=\"([^\"]+)\"/>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    for (auto m = start.globalMatch(xml); m.hasNext();) {
        const auto found = m.next();
        const int from = int(found.capturedEnd());
        const int to = int(xml.indexOf(QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(found.captured(1)), from));
        texts[found.captured(2)] = QString(xml.mid(from, to - from)).remove(tag);
    }
    return texts;
}

}  // namespace testsupport
