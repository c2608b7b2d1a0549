#pragma once
// Handing files and addresses to the desktop (default applications) and starting programs.
// One service, replaced in tests.
//
// Opening a file only starts the desktop's opener (xdg-open), which succeeds whether or not
// a program takes the file: ask for the application of the file's type first
// (`handlerFor`). A file the program made for the user is handed over by
// `api::showProducedFile` (produced_file.h), which does both and says where the file is
// when no program takes it.

#include <QString>
#include <QStringList>
#include <memory>

#include "api_export.h"

namespace api {

// The MIME types of the files the program makes.
inline const QString kSpreadsheetMimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
inline const QString kWordDocumentMimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

class API_EXPORT DesktopService {
public:
    virtual ~DesktopService() = default;
    // Opens a file or an address with the desktop's default application; false on failure.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Starts a program detached with its arguments; false on failure.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // The desktop's default application for a MIME type (its desktop entry, "libreoffice-calc.desktop");
    // empty when the desktop has none.
    virtual QString applicationFor(const QString& mimeType) = 0;

    // The default application for a file, by the type its name says; empty when there is none.
    QString handlerFor(const QString& file) { return applicationFor(mimeTypeOf(file)); }
    bool hasApplicationFor(const QString& mimeType) { return !applicationFor(mimeType).isEmpty(); }
    // Whether the desktop knows a default application for spreadsheets (.xlsx).
    bool hasSpreadsheetApplication() { return hasApplicationFor(kSpreadsheetMimeType); }

    // The MIME type of a file by its name ("report.xlsx" -> kSpreadsheetMimeType).
    static QString mimeTypeOf(const QString& file);
};

API_EXPORT DesktopService& desktop();
API_EXPORT std::shared_ptr<DesktopService> setDesktopService(std::shared_ptr<DesktopService> service);

}  // namespace api
