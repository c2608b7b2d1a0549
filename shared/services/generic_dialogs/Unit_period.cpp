/*
 * A form for a new period: a month from a lookup over z_period_month (key num_month, shown as
 * month_name), two date pickers and a name. Create only tags its button as confirmed and accepts.
 * Nothing is checked or saved here; the caller reads the widgets afterwards.
 */
#include "generic_dialogs/Unit_period.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "dates.h"
#include "widgets/db_lookup_combo.h"
#include "dialog_tag.h"
#include "db/query.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_period);

Tfrm_period::Tfrm_period(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_period"));
    setWindowTitle(QStringLiteral("Создание периода"));

    // Created on the connection that connectionOrNull gives; the caller supplies and opens the
    // month list.
    z_period_month = new db::Query(connectionOrNull(), this);
    z_period_month->setObjectName(QStringLiteral("z_period_month"));
    db_period_months = api::named<DbLookupCombo>(QStringLiteral("db_period_months"), this);
    db_period_months->setQuery(z_period_month, QStringLiteral("num_month"), QStringLiteral("month_name"));
    date_beg_period = api::datePicker(QStringLiteral("date_beg_period"), this);
    date_end_period = api::datePicker(QStringLiteral("date_end_period"), this);
    ed_period_name = api::named<QLineEdit>(QStringLiteral("ed_period_name"), this);
    btn_create = api::named<QPushButton>(QStringLiteral("btn_create"), QStringLiteral("Создать"), this);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Месяц:"), db_period_months);
    layout->addRow(QStringLiteral("Начальная дата:"), date_beg_period);
    layout->addRow(QStringLiteral("Конечная дата:"), date_end_period);
    layout->addRow(QStringLiteral("Имя периода:"), ed_period_name);
    layout->addRow(btn_create);
    api::connectAction(btn_create, &QPushButton::clicked, this, &Tfrm_period::btn_createClick);
}

void Tfrm_period::btn_createClick() {
    // Set before accept so the tag is visible once the modal call returns.
    setTag(btn_create, kTagConfirmed);
    accept();
}

}  // namespace api
