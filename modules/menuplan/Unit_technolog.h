#pragma once
// The technologist's workstation "Рабочее место технолога": for a chosen month, every school
// building (rows) by days (columns) with the state of the building's menu, the published
// menu of a building and day opened in the browser by a double click (the shared
// api::MenuMatrix over this module's statements, menuplan.sql).

#include <QWidget>

namespace api { class MenuMatrix; }

class Tfrm_technolog : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_technolog(QWidget* parent = nullptr);
    ~Tfrm_technolog() override;

    api::MenuMatrix& matrix() { return *matrix_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    api::MenuMatrix* matrix_;
    bool opened_ = false;
};
