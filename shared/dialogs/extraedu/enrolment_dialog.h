#pragma once
// What the two enrolment dialogs share: the caller gives the enrolment date and the group
// before showing it; the pupils are read once the dialog is on screen (through the event
// loop, so that an error reaches the application's handler); however the dialog is closed,
// its btn_go carries the tag 666, so the caller always reads the group again.

#include <QDateTime>
#include <QDialog>

#include "api_export.h"

class QPushButton;

namespace api {

class API_EXPORT EnrolmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit EnrolmentDialog(QWidget* parent = nullptr);

    QDateTime entryDate;
    int groupId = 0;

    QPushButton* btn_go;  // "Добавить"

protected:
    // Once, when the dialog is first shown.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    bool shown_ = false;
};

}  // namespace api
