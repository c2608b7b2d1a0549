#include "extraedu/enrolment_dialog.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include "dialog_tag.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

EnrolmentDialog::EnrolmentDialog(QWidget* parent) : QDialog(parent) {
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Добавить"), this);
}

void EnrolmentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(0, this, [this] { runGuarded([this] { FormShow(); }); });
}

void EnrolmentDialog::closeEvent(QCloseEvent* event) {
    setTag(btn_go, kTagConfirmed);
    QDialog::closeEvent(event);
}

void EnrolmentDialog::done(int result) {
    setTag(btn_go, kTagConfirmed);
    QDialog::done(result);
}

}  // namespace api
