#pragma once
// Tfrm_confirm_enrol: confirms an enrolment or a taking-out of a pupil with its date. The
// caller sets the caption and the labels, shows it and reads btn_go's tag (666: confirmed)
// and the date text. "Применить" refuses a text that is not a date and stays open. Closing
// frees the dialog.
//
// confirmDate: the check the confirmation dialogs share.

#include <QDialog>

#include "api_export.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace api {

// A date edit of the confirmation dialogs ("  .  .    " when empty).
API_EXPORT QLineEdit* newDateEdit(QWidget* parent, const QString& name);
// "Применить": an error message with the tag 0 and the dialog left open when the text is
// not a date; otherwise the tag 666 and the dialog closed.
API_EXPORT void confirmDate(QDialog& dialog, QPushButton& button, const QLineEdit& date, const QString& message);

class API_EXPORT Tfrm_confirm_enrol : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_confirm_enrol(QWidget* parent = nullptr);

    void btn_goClick();

    QLabel* lbl_account_id;
    QLabel* lbl_full_name;
    QLabel* lbl_source;
    QLabel* lbl_full_class_name;
    QLabel* lbl_date_enrol;
    QLineEdit* date_enrol;
    QPushButton* btn_go;
};

}  // namespace api
