#pragma once
// Tfrm_ch_human_attr: a request to change a pupil's personal data. The caller puts the
// current surname, first name, patronymic and birth date into the value labels and the
// same texts into the edits; any of the three buttons marks btn_save with the tag 666 and
// closes. The birth-date edit takes digits, Backspace and paste only. Closing frees the
// dialog (the caller holds it in a QPointer).

#include <QDialog>

#include "api_export.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace db { class Query; }

namespace api {

class API_EXPORT Tfrm_ch_human_attr : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ch_human_attr(QWidget* parent = nullptr);

    void btn_saveClick();

    // the values as they are, in the rows surname, first name, patronymic, birth date
    QLabel* lbl_first_name;   // surname row
    QLabel* lbl_last_name;    // first-name row
    QLabel* lbl_middle_name;
    QLabel* lbl_birth_day;
    QLineEdit* ed_last_name;
    QLineEdit* ed_first_name;
    QLineEdit* ed_middle_name;
    QLineEdit* ed_birth_day;
    QPushButton* btn_save;
    QPushButton* btn_apply;
    QPushButton* btn_ignore;
    db::Query* z_human_info;
};

}  // namespace api
