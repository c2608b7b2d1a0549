#pragma once
// A printed Word form: the document of the XLT folder with its bookmarks filled, saved into
// doc/ and opened with the desktop.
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

namespace api {

// The bookmarks and their texts, in the order they are written.
using WordFormValues = std::vector<std::pair<QString, QString>>;

// Fills the form named as the desktop forms were ("refund_request_blank.dot"); returns the
// saved document.
API_EXPORT QString printWordForm(const QString& templateName, const WordFormValues& values);

}  // namespace api
