/*
 * Moves the end of a pupil's privilege period to a date built from the chosen month and year. The
 * click reads both, builds the date with Tapi_dm::build_date_from_src and asks the user. Only on
 * Yes does it call set_priv_period_end_date with the caller's account, start date and entry date.
 * The dialog accepts whatever the answer.
 */
#include "generic_dialogs/Unit_select_period.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app_error.h"
#include "dates.h"
#include "widgets/db_lookup_combo.h"
#include "generic_dialogs/dialog_release.h"
#include "dialog_tag.h"
#include "widgets/digit_key_filter.h"
#include "dm_api.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_select_period);

Tfrm_select_period::Tfrm_select_period(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_select_period"));
    setWindowTitle(QStringLiteral("Выбор периода"));
    releaseWhenClosed(this);

    z_months = new db::Query(connectionOrNull(), this);
    z_months->setObjectName(QStringLiteral("z_months"));
    db_months = api::named<DbLookupCombo>(QStringLiteral("db_months"), this);
    db_months->setMaxVisibleItems(12);
    db_months->setQuery(z_months, QStringLiteral("num_month"), QStringLiteral("month_name"));
    ed_year = api::named<QLineEdit>(QStringLiteral("ed_year"), this);
    DigitKeyFilter::install(ed_year);
    btn_go = api::named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Выбрать"), this);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Месяц"), db_months);
    layout->addRow(QStringLiteral("Год"), ed_year);
    layout->addRow(btn_go);
    api::connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_select_period::btn_goClick);
}

void Tfrm_select_period::btn_goClick() {
    // Set before the year is checked, so the tag stays confirmed even when the year is rejected
    // below.
    setTag(btn_go, kTagConfirmed);
    month_num = db_months->keyValue().toInt();
    bool isNumber = false;
    // The digit filter keeps letters out, but an empty field still fails to convert.
    year_num = ed_year->text().toInt(&isNumber);
    // Raised before any question or accept, so nothing is changed and the dialog is not accepted.
    if (!isNumber) throw AppError(QStringLiteral("\"%1\" не является целым числом").arg(ed_year->text()));

    const QDate lastDay = Tapi_dm::build_date_from_src(year_num, month_num);
    const QString question =
        QStringLiteral("Вы действительно хотите изменить конечную дату льготного периода для учащегося  \r") +
        pupil_fio + QStringLiteral(" на дату ") + toShortDate(lastDay) + QStringLiteral(" ? ");
    if (messages().ask(question, QStringLiteral("Вопрос"), MessageIcon::Question))
        Tapi_dm::set_priv_period_end_date(month_num, year_num, account_id, beg_date, entry_date);
    accept();
}

}  // namespace api
