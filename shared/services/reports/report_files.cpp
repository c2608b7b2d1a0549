/*
 * Resolves template names to files in the program's XLT folder and picks a fresh file name in
 * doc/. It then saves a workbook or a Word document there and hands it to the desktop. Both
 * template resolution and the output path depend on programDir(). A save failure from the ooxml
 * layer is rethrown as AppError carrying the same text.
 */
#include "report_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app_error.h"
#include "ooxml/docx_document.h"
#include "ooxml/error.h"
#include "ooxml/workbook.h"
#include "produced_file.h"
#include "session.h"

namespace api {

namespace {

// The entry of `dir` called `name`, ignoring case; empty when there is none.
QString findIgnoringCase(const QDir& dir, const QString& name) {
    // An exact match is tried first; otherwise the first entry, hidden ones included, that equals
    // the name ignoring case wins.
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

}  // namespace

QString reportBaseName(const QString& templateName) {
    const QString file = QFileInfo(templateName.trimmed()).fileName();
    const int dot = file.lastIndexOf(u'.');
    // The test dot > 0 keeps a name that only starts with a dot whole: ".cfg" stays ".cfg", while
    // "a.b.xlt" gives "a.b".
    return dot > 0 ? file.left(dot) : file;
}

namespace {

// The template in XLT/ under one of the extensions tried in order, else as named.
QString resolveIn(const QString& templateName, const QStringList& extensions) {
    // Any folder part is dropped, so "sub/pay.xlt" is looked up as "pay.xlt" in XLT/.
    const QString name = QFileInfo(templateName.trimmed()).fileName();
    if (name.isEmpty()) throw AppError(QStringLiteral("Не задан шаблон XLT"));
    const QString folder = findIgnoringCase(QDir(programDir()), QStringLiteral("XLT"));
    if (!folder.isEmpty()) {
        const QDir xlt(folder);
        const QString base = reportBaseName(name);
        // For "pay.xlt" with the workbook extensions, the order is pay.xlsx, pay.xltx, then
        // pay.xlt; a directory with one of those names is passed over.
        QStringList candidates;
        for (const QString& extension : extensions) candidates << base + extension;
        candidates << name;
        for (const QString& candidate : candidates) {
            const QString found = findIgnoringCase(xlt, candidate);
            if (!found.isEmpty() && QFileInfo(found).isFile()) return found;
        }
    }
    // A missing XLT folder ends here too, with the same not-found message.
    throw AppError(QStringLiteral("Файл шаблона не найден: XLT/%1").arg(name));
}

// Hands the saved file to the desktop; where no program takes it, the user is told where it is.
HandedOverFile openSaved(const QString& path) { return {path, showProducedFile(path)}; }

}  // namespace

QString resolveTemplate(const QString& templateName) {
    return resolveIn(templateName, {QStringLiteral(".xlsx"), QStringLiteral(".xltx")});
}

QString resolveDocumentTemplate(const QString& templateName) {
    return resolveIn(templateName, {QStringLiteral(".docx"), QStringLiteral(".dotx")});
}

QString newReportPath(const QString& baseName, const QString& extension) {
    QDir program(programDir());
    if (!program.exists(QStringLiteral("doc"))) program.mkpath(QStringLiteral("doc"));
    const QDir doc(program.filePath(QStringLiteral("doc")));
    // An empty base becomes "report", so the file is still named report_<stamp>.
    const QString base = (baseName.isEmpty() ? QStringLiteral("report") : baseName) + u'_' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = doc.filePath(base + extension);
    // A second report within the same second gets _2, then _3, placed before the extension.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = doc.filePath(QStringLiteral("%1_%2").arg(base).arg(n) + extension);
    return path;
}

HandedOverFile handOverWorkbook(ooxml::Workbook& book, const QString& baseName) {
    const QString path = newReportPath(baseName);
    try {
        book.save(path.toStdString());
    } catch (const ooxml::Error& e) {
        throw AppError(QString::fromUtf8(e.what()));
    }
    // Only a successful save reaches the hand-over.
    return openSaved(path);
}

HandedOverFile handOverDocument(ooxml::DocxDocument& document, const QString& baseName) {
    const QString path = newReportPath(baseName, QStringLiteral(".docx"));
    try {
        document.save(path.toStdString());
    } catch (const ooxml::Error& e) {
        throw AppError(QString::fromUtf8(e.what()));
    }
    return openSaved(path);
}

}  // namespace api
