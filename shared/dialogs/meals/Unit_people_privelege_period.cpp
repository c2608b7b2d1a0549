#include "Unit_people_privelege_period.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "dates.h"
#include "generic_dialogs/Unit_select_period.h"
#include "widgets/db_lookup_combo.h"
#include "dm_api.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "widgets/db_grid.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_account_privelege_period);

Tfrm_account_privelege_period::Tfrm_account_privelege_period(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_account_privelege_period"));
    setWindowTitle(QStringLiteral("Журнал установки/снятия льгот на питание"));
    z_priv = new db::Query(QStringLiteral("z_priv"), this);
    grid_priv = new DbGrid(QStringLiteral("grid_priv"), z_priv, this);
    grid_priv->setReadOnly(true);
    popup_action = api::named<QMenu>(QStringLiteral("popup_action"), this);
    N1 = popup_action->addAction(QStringLiteral("Удалить льготный период"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = popup_action->addAction(QStringLiteral("Выбрать период окончания льготы"));
    N2->setObjectName(QStringLiteral("N2"));
    grid_priv->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_priv, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_action->popup(grid_priv->viewport()->mapToGlobal(at)); });
    btn_action = api::named<QPushButton>(QStringLiteral("btn_action"), QStringLiteral("ОК"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_priv, 1);
    layout->addWidget(btn_action, 0, Qt::AlignRight);
    resize(300, 320);

    api::connectAction(N1, &QAction::triggered, this, &Tfrm_account_privelege_period::N1Click);
    api::connectAction(N2, &QAction::triggered, this, &Tfrm_account_privelege_period::N2Click);
    api::connectAction(btn_action, &QPushButton::clicked, this, &Tfrm_account_privelege_period::btn_actionClick);
}

void Tfrm_account_privelege_period::get_list_priv(db::Query& query, int account) {
    meals::database.prepare(query, QStringLiteral("get_list_priv"));
    query.param(QStringLiteral("x_account_id")).setInteger(account);
    meals::database.open(query);
    if (&query != z_priv) return;
    grid_priv->setColumnHiddenByName(QStringLiteral("account_id"), true);
    grid_priv->setColumnTitle(QStringLiteral("date_beg"), QStringLiteral("Начальная дата"));
    grid_priv->setColumnWidthByName(QStringLiteral("date_beg"), 95);
    grid_priv->setColumnTitle(QStringLiteral("date_end"), QStringLiteral("Конечная дата"));
    grid_priv->setColumnWidthByName(QStringLiteral("date_end"), 95);
}

void Tfrm_account_privelege_period::delete_priv_period_human() {
    auto q = meals::database.statement(QStringLiteral("delete_priv_period_human"));
    q->param(QStringLiteral("p_account_id")).setInteger(account_id);
    q->param(QStringLiteral("p_beg_date")).setDate(z_priv->field(QStringLiteral("date_beg")).asDate());
    meals::database.exec(*q);
}

void Tfrm_account_privelege_period::N1Click() {
    if (z_priv->recordCount() == 0) return;
    const QString question = QStringLiteral("Вы действительно хотите удалить льготный период для учащегося  ") +
                             u'\r' + pupil_fio + u'\r' + QStringLiteral(" c ") +
                             z_priv->field(QStringLiteral("date_beg")).asString() + QStringLiteral(" по ") +
                             z_priv->field(QStringLiteral("date_end")).asString() + QStringLiteral(" ?");
    if (!messages().ask(question, QStringLiteral("Вопрос"), MessageIcon::Question)) return;
    delete_priv_period_human();
    get_list_priv(*z_priv, account_id);
}

void Tfrm_account_privelege_period::N2Click() {
    if (z_priv->recordCount() == 0) return;
    QPointer<Tfrm_select_period> dialog = createRegistered<Tfrm_select_period>(QStringLiteral("Tfrm_select_period"), this);
    Tapi_dm_lookups::get_list_months(dialog->ed_year, *dialog->z_months);
    dialog->db_months->setKeyValue(Tapi_dm::get_number_selected_month(entry_date));
    dialog->entry_date = entry_date;
    dialog->beg_date = z_priv->field(QStringLiteral("date_beg")).asDate();
    dialog->account_id = account_id;
    dialog->pupil_fio = pupil_fio;
    dialog->exec();
    delete dialog.data();
    get_list_priv(*z_priv, account_id);
}

void Tfrm_account_privelege_period::btn_actionClick() { accept(); }

}  // namespace api
