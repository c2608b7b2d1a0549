#include "Unit_ration_sp_info.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "widgets/db_grid.h"
#include "user_action.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_ration_sp_info);

namespace {

// Price columns and the titles of the payer parts.
const char* const kPriceTitles[][2] = {
    {"actual_date", "Дата"}, {"min_paralel", "С параллели"}, {"max_paralel", "По параллель"},
    {"parent", "СЗП"},       {"dorv", "КШП"},                {"privilege", "Л"},
    {"subsidy", "Б"},        {"ovz", "ОВЗ"},                 {"staff", "ПС"},
    {"junior", "ПМК"}};

}  // namespace

Tfrm_ration_sp_info::Tfrm_ration_sp_info(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ration_sp_info"));
    setWindowTitle(QStringLiteral("Информация по рациону питающегося"));
    z_ration_sp = new db::Query(QStringLiteral("z_ration_sp"), this);
    grid_ration_sp = new DbGrid(QStringLiteral("grid_ration_sp"), z_ration_sp, this);
    grid_ration_sp->setReadOnly(true);
    grid_ration_sp->installEventFilter(this);
    z_ration_attr = new db::Query(QStringLiteral("z_ration_attr"), this);
    grid_attr = new DbGrid(QStringLiteral("grid_attr"), z_ration_attr, this);
    grid_attr->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_ration_sp, 1);
    layout->addWidget(grid_attr, 1);
    resize(720, 420);
    api::connectAction(grid_ration_sp, &QAbstractItemView::clicked, this, &Tfrm_ration_sp_info::grid_ration_spCellClick);
}

void Tfrm_ration_sp_info::get_ration_sp(db::Query& query) {
    meals::database.prepare(query, QStringLiteral("get_ration_sp"));
    query.param(QStringLiteral("ration_id")).setInteger(ration_id);
    query.open();
    grid_ration_sp->setColumnTitle(QStringLiteral("food_type_id"), QStringLiteral("ID"));
    grid_ration_sp->setColumnTitle(QStringLiteral("name"), QStringLiteral("Тип питания"));
}

void Tfrm_ration_sp_info::get_ration_attr(db::Query& query) {
    meals::database.prepare(query, QStringLiteral("get_ration_attr"));
    if (z_ration_sp->recordCount() > 0)
        query.param(QStringLiteral("ft")).setInteger(z_ration_sp->field(QStringLiteral("food_type_id")).asInteger());
    query.open();
    for (const auto& [field, title] : kPriceTitles)
        grid_attr->setColumnTitle(QString::fromLatin1(field), QString::fromUtf8(title));
}

void Tfrm_ration_sp_info::FormShow() {
    meals::database.run([this] {
        get_ration_sp(*z_ration_sp);
        z_ration_sp->first();
        get_ration_attr(*z_ration_attr);
    });
}

void Tfrm_ration_sp_info::grid_ration_spCellClick() {
    meals::database.run([this] { get_ration_attr(*z_ration_attr); });
}

void Tfrm_ration_sp_info::grid_ration_spKeyUp(int key) {
    if (key == Qt::Key_Up || key == Qt::Key_Down) grid_ration_spCellClick();
}

void Tfrm_ration_sp_info::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

bool Tfrm_ration_sp_info::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ration_sp && event->type() == QEvent::KeyRelease)
        grid_ration_spKeyUp(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

}  // namespace api
