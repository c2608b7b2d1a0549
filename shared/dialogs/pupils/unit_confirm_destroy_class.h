#pragma once
// Tfrm_destroy_class: confirms dissolving a class with its date; tag 666 on btn_go, the date
// checked, frees itself when closed.

#include <QDialog>

#include "api_export.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace api {

class API_EXPORT Tfrm_destroy_class : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_destroy_class(QWidget* parent = nullptr);

    void btn_goClick();

    QLabel* lbl_parallel;
    QLabel* lbl_class_name;
    QLineEdit* date_destroy_class;
    QPushButton* btn_go;
};

}  // namespace api
