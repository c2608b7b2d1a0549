/*
 * Builds a confirmation for moving a pupil between classes. It shows the account, the name, the
 * source class, the target class and a date edit. Its "Применить" goes through the same
 * confirmDate check as the enrolment dialog, so an unparsable date keeps it open with btn_go's tag
 * at 0.
 */
#include "pupils/unit_confirm_move.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "generic_dialogs/dialog_release.h"
#include "pupils/unit_confirm_enrol.h"
#include "registry.h"
#include "user_action.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_confirm_move);

Tfrm_confirm_move::Tfrm_confirm_move(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_confirm_move"));
    setWindowTitle(QStringLiteral("Подтверждение"));
    releaseWhenClosed(this);
    // Label factory. The optional text is the default caption.
    const auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lbl_account_id = label("lbl_account_id");
    lbl_full_name = label("lbl_full_name");
    lbl_class_from = label("lbl_class_from");
    lbl_source = label("lbl_source", QStringLiteral("в класс"));
    lbl_full_class_name = label("lbl_full_class_name");
    lbl_date_enrol = label("lbl_date_enrol", QStringLiteral("на дату"));
    date_enrol = newDateEdit(this, QStringLiteral("date_enrol"));
    btn_go = new QPushButton(QStringLiteral("Применить"), this);
    btn_go->setObjectName(QStringLiteral("btn_go"));
    auto* layout = new QGridLayout(this);
    // Each pair is a caption and a value widget, laid out in list order. Adding or reordering a
    // pair moves every row below it.
    const QList<QPair<QWidget*, QWidget*>> rows = {
        {new QLabel(QStringLiteral("№ счета"), this), lbl_account_id},
        {new QLabel(QStringLiteral("Ф.И.О"), this), lbl_full_name},
        {new QLabel(QStringLiteral("из класса"), this), lbl_class_from},
        {lbl_source, lbl_full_class_name},
        {lbl_date_enrol, date_enrol}};
    for (int row = 0; row < rows.size(); ++row) {
        layout->addWidget(rows[row].first, row, 0);
        layout->addWidget(rows[row].second, row, 1);
    }
    // The button goes on the row after the last pair, row 5 with the five pairs above.
    layout->addWidget(btn_go, int(rows.size()), 1, Qt::AlignRight);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_confirm_move::btn_goClick);
}

void Tfrm_confirm_move::btn_goClick() {
    // The message speaks of the enrolment date, the same wording as Tfrm_confirm_enrol.
    confirmDate(*this, *btn_go, *date_enrol,
                QStringLiteral("Не указана дата зачисления учащегося либо формат даты введен с ошибкой "));
}

}  // namespace api
