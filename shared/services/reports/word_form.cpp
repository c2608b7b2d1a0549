/*
 * Fills the bookmarks of a Word template in the order given and saves the result through
 * handOverDocument under the template's base name. A wait cursor is shown for the whole call.
 */
#include "word_form.h"

#include "app_error.h"
#include "messages.h"
#include "ooxml/docx_document.h"
#include "ooxml/error.h"
#include "report_files.h"
#include "wait_cursor.h"

namespace api {

HandedOverFile printWordForm(const QString& templateName, const WordFormValues& values) {
    WaitCursor wait;
    try {
        auto document = ooxml::DocxDocument::open(resolveDocumentTemplate(templateName).toStdString());
        for (const auto& [bookmark, text] : values) {
            const std::string name = bookmark.toStdString();
            // A bookmark the document lacks only raises a warning, and the loop goes on with the
            // remaining pairs.
            if (document.hasBookmark(name)) document.setBookmark(name, text.toStdString());
            else warning(QStringLiteral("Bookmark ") + bookmark + QStringLiteral(" not found."));
        }
        return handOverDocument(document, reportBaseName(templateName));
    } catch (const ooxml::Error& e) {
        throw AppError(QString::fromUtf8(e.what()));
    }
}

}  // namespace api
