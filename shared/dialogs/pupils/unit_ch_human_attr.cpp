/*
 * Builds a dialog showing a pupil's current surname, first name, patronymic and birth date beside
 * edits for the new values. Any of its three buttons tags btn_save and accepts. The caller fills
 * the labels and edits before showing, then compares the tag and the edit texts afterwards.
 */
#include "unit_ch_human_attr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "generic_dialogs/dialog_release.h"
#include "db/query.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/digit_key_filter.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_ch_human_attr);

namespace {

// Row captions for both panels. The panel helper assumes exactly four values in this order.
const char* const kRows[] = {"Фамилия", "Имя", "Отчество", "Дата рождения"};

// Places value widget i in the row captioned kRows[i], so each caller's list must follow the
// surname, first name, patronymic, birth date order.
QGroupBox* panel(const QString& title, QWidget* parent, const QList<QWidget*>& values) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[row]), box), row, 0);
        // The value widgets are moved into the group box's grid, taking them from the dialog's
        // direct layout.
        grid->addWidget(values[row], row, 1);
    }
    return box;
}

// Local helper that sets the object name and passes the widget through, so creation and naming fit
// in one expression.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

Tfrm_ch_human_attr::Tfrm_ch_human_attr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ch_human_attr"));
    releaseWhenClosed(this);
    lbl_first_name = named(new QLabel(this), "lbl_first_name");
    lbl_last_name = named(new QLabel(this), "lbl_last_name");
    lbl_middle_name = named(new QLabel(this), "lbl_middle_name");
    lbl_birth_day = named(new QLabel(this), "lbl_birth_day");
    ed_last_name = named(new QLineEdit(this), "ed_last_name");
    ed_first_name = named(new QLineEdit(this), "ed_first_name");
    ed_middle_name = named(new QLineEdit(this), "ed_middle_name");
    ed_birth_day = named(new QLineEdit(this), "ed_birth_day");
    // Mask of two, two and four required digits with fixed dots. Empty positions show as
    // underscores.
    ed_birth_day->setInputMask(QStringLiteral("99.99.9999;_"));
    ed_birth_day->setMaxLength(10);
    DigitKeyFilter::install(ed_birth_day);
    z_human_info = named(new db::Query(this), "z_human_info");

    btn_save = named(new QPushButton(QStringLiteral("Сохранить"), this), "btn_save");
    btn_apply = named(new QPushButton(QStringLiteral("Применить"), this), "btn_apply");
    // Despite its object name, this button is captioned "Отправить".
    btn_ignore = named(new QPushButton(QStringLiteral("Отправить"), this), "btn_ignore");
    // All three buttons call btn_saveClick, so each of them tags btn_save, never itself. The
    // caller cannot tell which one was pressed.
    for (QPushButton* button : {btn_save, btn_apply, btn_ignore})
        connectAction(button, &QPushButton::clicked, this, &Tfrm_ch_human_attr::btn_saveClick);

    auto* panels = new QHBoxLayout;
    // lbl_first_name goes to the surname row and lbl_last_name to the first-name row, following
    // the list order rather than the member names.
    panels->addWidget(panel(QStringLiteral("Текущие данные"), this,
                            {lbl_first_name, lbl_last_name, lbl_middle_name, lbl_birth_day}));
    // The edits are listed surname first, so ed_last_name sits under "Фамилия".
    panels->addWidget(panel(QStringLiteral("Новые данные"), this,
                            {ed_last_name, ed_first_name, ed_middle_name, ed_birth_day}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_save);
    buttons->addWidget(btn_apply);
    buttons->addWidget(btn_ignore);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size dialog
}

void Tfrm_ch_human_attr::btn_saveClick() {
    setTag(btn_save, kTagConfirmed);
    accept();
}

}  // namespace api
