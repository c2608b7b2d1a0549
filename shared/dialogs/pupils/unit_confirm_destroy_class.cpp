/*
 * Builds a confirmation for dissolving a class. The caller puts the parallel and class names into
 * the labels. "Применить" passes the date through confirmDate, which tags btn_go and accepts only
 * when the text parses as a date.
 */
#include "pupils/unit_confirm_destroy_class.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "generic_dialogs/dialog_release.h"
#include "pupils/unit_confirm_enrol.h"
#include "registry.h"
#include "user_action.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_destroy_class);

Tfrm_destroy_class::Tfrm_destroy_class(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_destroy_class"));
    setWindowTitle(QStringLiteral("Расформирование класса"));
    releaseWhenClosed(this);
    lbl_parallel = new QLabel(this);
    lbl_parallel->setObjectName(QStringLiteral("lbl_parallel"));
    lbl_class_name = new QLabel(this);
    lbl_class_name->setObjectName(QStringLiteral("lbl_class_name"));
    // A shared date edit with a digit mask. The caller may prefill it with a default date.
    date_destroy_class = newDateEdit(this, QStringLiteral("date_destroy_class"));
    btn_go = new QPushButton(QStringLiteral("Применить"), this);
    btn_go->setObjectName(QStringLiteral("btn_go"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Параллель"), this), 0, 0);
    layout->addWidget(lbl_parallel, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Класс"), this), 1, 0);
    layout->addWidget(lbl_class_name, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("На дату"), this), 2, 0);
    layout->addWidget(date_destroy_class, 2, 1);
    // The button sits in the value column at the bottom, aligned right.
    layout->addWidget(btn_go, 3, 1, Qt::AlignRight);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_destroy_class::btn_goClick);
}

void Tfrm_destroy_class::btn_goClick() {
    // An unparsable date shows the message, resets btn_go's tag to 0 and leaves the dialog open
    // for another try.
    confirmDate(*this, *btn_go, *date_destroy_class,
                QStringLiteral("Не указана дата расформирования класса либо формат даты введен с ошибкой "));
}

}  // namespace api
