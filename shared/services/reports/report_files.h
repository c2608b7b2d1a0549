#pragma once
// Where report workbooks come from and where they go.
//
// Templates live in the folder "XLT" of the program folder. Callers and sys_report rows name
// them as the desktop templates were named ("payreport_v2.xlt"); the name resolves to the
// OOXML workbook of the same base name: XLT/payreport_v2.xlsx, else XLT/payreport_v2.xltx,
// else the file exactly as named. Folder and file names are matched ignoring case.
//
// A built report is saved under a fresh name in the folder "doc" of the program folder (the
// main window empties it at every start, so a report behaves like an unsaved workbook) and
// handed to the desktop's application for its type (api::showProducedFile: where the desktop
// has none, the file stays saved and the user is told where).

#include <QString>

#include "api_export.h"
#include "produced_file.h"

namespace ooxml { class DocxDocument; class Workbook; }

namespace api {

// The template's file. Throws AppError "Файл шаблона не найден: XLT/<name>" (or "Не задан
// шаблон XLT" for an empty name).
API_EXPORT QString resolveTemplate(const QString& templateName);
// The same for a Word form ("refund_request_blank.dot"): XLT/<base>.docx, else XLT/<base>.dotx,
// else the file as named.
API_EXPORT QString resolveDocumentTemplate(const QString& templateName);

// A file name in doc/ that does not exist yet: <base>_<yyyyMMdd_HHmmss>[_n].xlsx (or the
// extension given). Creates the folder when it is missing.
API_EXPORT QString newReportPath(const QString& baseName, const QString& extension = QStringLiteral(".xlsx"));

// Runs the workbook's finishing step, saves it into doc/ under a fresh name derived from
// baseName and hands it to the desktop (showProducedFile). Returns the saved file and
// whether a program was given it. When it cannot be saved, nothing is left in doc/ and
// AppError carries the reason.
API_EXPORT HandedOverFile handOverWorkbook(ooxml::Workbook& book, const QString& baseName);
// The same for a filled Word document (.docx).
API_EXPORT HandedOverFile handOverDocument(ooxml::DocxDocument& document, const QString& baseName);

// The base name a report file gets from its template name ("payreport_v2.xlt" -> "payreport_v2").
API_EXPORT QString reportBaseName(const QString& templateName);

}  // namespace api
