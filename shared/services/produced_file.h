#pragma once
// A file the program made for the user (a report, a printed form, an export, an attachment
// written into doc/) handed to the desktop:
//
//   if (api::showProducedFile(path)) markPrinted();
//
// The file is opened with the desktop's application for its type when the desktop has one.
// Otherwise it stays where it was saved and one box says so: what is missing first ("На
// компьютере не установлен MS Excel…" for a workbook, the Word message for a .docx, the
// file's extension for any other), then "Файл сохранен: <path>", with the button "Открыть
// папку" that hands the file's folder to the desktop.

#include <QString>

#include "api_export.h"

namespace api {

// True when a program was given the file; false when the box was shown instead.
API_EXPORT bool showProducedFile(const QString& path);

// A file saved and whether a program was given it (showProducedFile).
struct HandedOverFile {
    QString path;
    bool shown = false;
};

}  // namespace api
