#pragma once
// Tfrm_confirm_move: confirms a move of a pupil from one class into another with its date;
// as Tfrm_confirm_enrol (tag 666 on btn_go, the date checked, frees itself when closed).

#include <QDialog>

#include "api_export.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace api {

class API_EXPORT Tfrm_confirm_move : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_confirm_move(QWidget* parent = nullptr);

    void btn_goClick();

    QLabel* lbl_account_id;
    QLabel* lbl_full_name;
    QLabel* lbl_class_from;
    QLabel* lbl_source;
    QLabel* lbl_full_class_name;
    QLabel* lbl_date_enrol;
    QLineEdit* date_enrol;
    QPushButton* btn_go;
};

}  // namespace api
