#pragma once
// Tfrm_pupil_change_info: a pupil's card (names, birth date, account lock and its reason).
// The caller fills the fields and the stored lock state (blocked), shows it and reads
// btn_save's tag (666: saved) and the fields; the reason box is open only while the check
// box differs from the stored state. The caller frees it.

#include <QDialog>

#include "api_export.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace api {

class API_EXPORT Tfrm_pupil_change_info : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_pupil_change_info(QWidget* parent = nullptr);

    void check_blockedClick();
    void btn_saveClick();

    bool blocked = false;

    QLineEdit* Edit_last_name;
    QLineEdit* Edit_first_name;
    QLineEdit* Edit_middle_name;
    QLineEdit* edit_birthday;
    QCheckBox* check_blocked;
    QLineEdit* edit_reason_lock;
    QPushButton* btn_save;
};

}  // namespace api
