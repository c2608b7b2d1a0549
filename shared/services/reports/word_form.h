#pragma once
// A printed Word form: the document of the XLT folder with its bookmarks filled, saved into
// doc/ and handed to the desktop (where no program takes it, the user is told where it is).
//
//   api::printWordForm(QStringLiteral("feedback.dot"), {{"sent_date", "10.05.2031"}, ...});
//
// The bookmarks are written in the order given; one the form lacks is reported ("Bookmark
// <name> not found.", a warning) and the rest is still filled. A form that cannot be read or
// saved fails with AppError (nothing is left in doc/); the caller logs it with its module's tag.

#include <QString>
#include <utility>
#include <vector>

#include "api_export.h"
#include "produced_file.h"

namespace api {

// The bookmarks and their texts, in the order they are written.
using WordFormValues = std::vector<std::pair<QString, QString>>;

// Fills the form named as the desktop forms were ("refund_request_blank.dot"); returns the
// saved document and whether a program was given it.
API_EXPORT HandedOverFile printWordForm(const QString& templateName, const WordFormValues& values);

}  // namespace api
