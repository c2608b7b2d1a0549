#include "Unit_refused_pay_list_date.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QPushButton>

#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "widgets/db_grid.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_refused_pay_list_days);

Tfrm_refused_pay_list_days::Tfrm_refused_pay_list_days(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_refused_pay_list_days"));
    MonthCalendar1 = api::named<QCalendarWidget>(QStringLiteral("MonthCalendar1"), this);
    z_refused_days = new db::Query(QStringLiteral("z_refused_days"), this);
    grid_refused_paylist_date = new DbGrid(QStringLiteral("grid_refused_paylist_date"), z_refused_days, this);
    grid_refused_paylist_date->setReadOnly(true);
    btn_go = api::named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Сохранить"), this);
    Button1 = api::named<QPushButton>(QStringLiteral("Button1"), QStringLiteral("Удалить"), this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(MonthCalendar1, 0, 0);
    layout->addWidget(grid_refused_paylist_date, 0, 1);
    layout->addWidget(btn_go, 1, 0);
    layout->addWidget(Button1, 1, 1);
    api::connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_refused_pay_list_days::btn_goClick);
    api::connectAction(Button1, &QPushButton::clicked, this, &Tfrm_refused_pay_list_days::Button1Click);
}

void Tfrm_refused_pay_list_days::get_refused_pay_list_days(db::Query& query) {
    meals::database.open(query, QStringLiteral("get_refused_pay_list_days"));
}

void Tfrm_refused_pay_list_days::insert_refused_date(const QDate& date, const QString& note) {
    auto q = meals::database.statement(QStringLiteral("insert_refused_date"));
    q->param(QStringLiteral("entry_date")).setDate(date);
    q->param(QStringLiteral("p_note")).setText(note);
    meals::database.exec(*q);
}

void Tfrm_refused_pay_list_days::delete_refused_pay_list_date(const QDate& date) {
    auto q = meals::database.statement(QStringLiteral("delete_refused_pay_list_date"));
    q->param(QStringLiteral("p_entry_date")).setDate(date);
    meals::database.exec(*q);
}

void Tfrm_refused_pay_list_days::FormShow() {
    get_refused_pay_list_days(*z_refused_days);
    grid_refused_paylist_date->setColumnTitle(QStringLiteral("entry_date"), QStringLiteral("Дата"));
}

void Tfrm_refused_pay_list_days::btn_goClick() {
    insert_refused_date(MonthCalendar1->selectedDate(), QStringLiteral("111"));
    get_refused_pay_list_days(*z_refused_days);
}

void Tfrm_refused_pay_list_days::Button1Click() {
    if (z_refused_days->recordCount() == 0) return;
    delete_refused_pay_list_date(z_refused_days->field(QStringLiteral("entry_date")).asDate());
    get_refused_pay_list_days(*z_refused_days);
}

void Tfrm_refused_pay_list_days::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

}  // namespace api
