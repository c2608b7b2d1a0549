#include "U_multiply_set_ft.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "widgets/db_grid.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_multiply_set_ft);

namespace {

constexpr int kMixedFunding = 666;
constexpr int kEveryRation = 999;

}  // namespace

Tfrm_multiply_set_ft::Tfrm_multiply_set_ft(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_multiply_set_ft"));
    z_pay_funds = new db::Query(QStringLiteral("z_pay_funds"), this);
    grid_pay_funds = new DbGrid(QStringLiteral("grid_pay_funds"), z_pay_funds, this);
    grid_pay_funds->setReadOnly(true);
    z_ft_list = new db::Query(QStringLiteral("z_ft_list"), this);
    grid_ft = new DbGrid(QStringLiteral("grid_ft"), z_ft_list, this);
    grid_ft->setReadOnly(true);
    btn_save_sel_ration_for_cl = api::named<QPushButton>(QStringLiteral("btn_save_sel_ration_for_cl"), QStringLiteral("Выставить"), this);

    auto* grids = new QHBoxLayout;
    grids->addWidget(grid_pay_funds, 1);
    grids->addWidget(grid_ft, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addWidget(btn_save_sel_ration_for_cl, 0, Qt::AlignRight);
    resize(800, 420);

    api::connectAction(grid_pay_funds, &QAbstractItemView::clicked, this, &Tfrm_multiply_set_ft::grid_pay_fundsCellClick);
    api::connectAction(btn_save_sel_ration_for_cl, &QPushButton::clicked, this,
            &Tfrm_multiply_set_ft::btn_save_sel_ration_for_clClick);
}

void Tfrm_multiply_set_ft::get_list_pay_fund(db::Query& query) {
    meals::database.prepare(query, QStringLiteral("get_list_pay_fund"));
    query.open();
}

void Tfrm_multiply_set_ft::get_list_ft(db::Query& query) {
    const bool funds = z_pay_funds->recordCount() > 0;
    const int fund = funds ? int(z_pay_funds->field(QStringLiteral("pay_fund_id")).asInteger()) : 0;
    if (fund == kMixedFunding) {
        meals::database.prepare(query, QStringLiteral("get_list_ft_mixed"));
    } else if (fund == kEveryRation) {
        meals::database.prepare(query, QStringLiteral("get_list_ft_all"));
    } else {
        // The fund's column of the meal-type table is a parameter: a fund without a column
        // (a null or unknown name) lists nothing.
        meals::database.prepare(query, QStringLiteral("get_list_ft_of_fund"));
        query.param(QStringLiteral("found_name"))
            .setText(funds ? z_pay_funds->field(QStringLiteral("found_name")).asString() : QString());
    }
    query.param(QStringLiteral("corpus_id")).setInteger(corpus_id);
    query.open();
    grid_ft->setColumnTitle(QStringLiteral("daily_ration_id"), QStringLiteral("Код"));
    grid_ft->setColumnWidthByName(QStringLiteral("daily_ration_id"), 50);
    grid_ft->setColumnTitle(QStringLiteral("name"), QStringLiteral("Рацион"));
    grid_ft->setColumnWidthByName(QStringLiteral("name"), 400);
}

void Tfrm_multiply_set_ft::FormShow() {
    meals::database.run([this] {
        get_list_pay_fund(*z_pay_funds);
        grid_pay_funds->setColumnHiddenByName(QStringLiteral("pay_fund_id"), true);
        grid_pay_funds->setColumnHiddenByName(QStringLiteral("found_name"), true);
        grid_pay_funds->setColumnTitle(QStringLiteral("name"), QStringLiteral("Тип"));
        get_list_ft(*z_ft_list);
    });
}

void Tfrm_multiply_set_ft::grid_pay_fundsCellClick() {
    meals::database.run([this] { get_list_ft(*z_ft_list); });
}

void Tfrm_multiply_set_ft::btn_save_sel_ration_for_clClick() {
    setTag(btn_save_sel_ration_for_cl, kTagConfirmed);
    accept();
}

void Tfrm_multiply_set_ft::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

}  // namespace api
