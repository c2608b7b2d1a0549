#pragma once
// The printed refund request: the Word form "refund_request_blank" of the XLT folder with
// each bookmark filled from the request, saved into doc/ and opened with the desktop (without
// a word processor the user is told where it was saved). A
// bookmark the form lacks is reported ("Bookmark <name> not found.") and the rest is still
// filled.

#include <QString>

#include "reports/word_form.h"

namespace staffdesk {

// The bookmarks and their texts, in the order they are written.
using RefundFormValues = api::WordFormValues;

// The amount as the form prints it: with a decimal comma and two decimals ("1500,00").
QString refundFormAmount(const QString& amount);
// The class line: the parallel and the class; the parallel "666" (not given) is left out.
QString refundFormClass(const QString& parallel, const QString& className);

// Fills the form; returns the saved document.
QString printRefundRequest(const RefundFormValues& values);

}  // namespace staffdesk
