#pragma once
// The feedback view "Просмотр текста отзыва": a parent's message read by the staff, marked
// read ("Прочитано") or unread ("Не прочитано") or read and printed ("Печать"); each of
// these sets its own tag to 666 and closes the dialog, the caller reads the tags and does
// the work. "Открыть вложение" (shown only when the caller gives attach_id) writes the
// attached file under the program's folder "doc" and opens it with the desktop's
// application; the dialog stays open.

#include <QDialog>

#include "api_export.h"

class QPlainTextEdit;
class QPushButton;

namespace api {

class API_EXPORT Tfrm_fedback_view : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_fedback_view(QWidget* parent = nullptr);

    // The largest attachment written to disk (20 MB); a larger one is refused before anything
    // is written. Tests set a smaller one.
    static qint64 attachmentLimit();
    static void setAttachmentLimit(qint64 bytes);

    // Writes the attachment attach_id under <program folder>/doc (made when missing) and
    // opens it. A missing attachment, one too large or a file name that is no plain name is
    // refused with a message; the file appears whole or not at all.
    void btn_load_docClick();

    QPlainTextEdit* memo_feedback_view;
    QPushButton* btn_status_done;
    QPushButton* btn_status_new;
    QPushButton* btn_print_feedback;
    QPushButton* btn_load_doc;
    int attach_id = 0;
};

}  // namespace api
