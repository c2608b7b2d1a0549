// Rations and pupil attributes from the pay-list grid's popup menu, and the kindergarten
// orders.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "abort.h"
#include "acc_food.h"
#include "app_error.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "meals/U_multiply_set_ft.h"
#include "meals/Unit_orders.h"
#include "meals/Unit_people_privelege_period.h"
#include "meals/Unit_set_ft.h"
#include "mealbook_db.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "session.h"
#include "widgets/db_grid.h"
#include "user_action.h"

using mealbook::database;

namespace {

// A whole-number parameter from a dialog's key; null when nothing was chosen.
void bindKey(db::Param& param, const QVariant& key) {
    if (key.isNull())
        param.setNull();
    else
        param.setInteger(key.toLongLong());
}

}  // namespace

void Tfrm_mealbook::buildFoodPopup() {
    popup_food = new QMenu(this);
    popup_food->setObjectName(QStringLiteral("popup_food"));
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (Tfrm_mealbook::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (handler) api::connectAction(action, &QAction::triggered, this, handler);
        return action;
    };
    N4 = item(popup_food, "N4", QStringLiteral("Установить \"питался\" для всех"), &Tfrm_mealbook::N4Click);
    N5 = item(popup_food, "N5", QStringLiteral("Установить \"не питался\" для всех"), &Tfrm_mealbook::N5Click);
    J1 = item(popup_food, "J1", QStringLiteral("Обновить рацион для класса"), &Tfrm_mealbook::J1Click);
    J2 = item(popup_food, "J2", QStringLiteral("Обновить классный состав"), &Tfrm_mealbook::J2Click);
    popup_food->addSeparator();
    N67 = item(popup_food, "N67", QStringLiteral("Выставить рацион для класса"), &Tfrm_mealbook::N67Click);
    popup_food->addSeparator();
    change_type = popup_food->addMenu(QStringLiteral("Изменить рацион питания"));
    change_type->setObjectName(QStringLiteral("change_type"));
    N49 = item(popup_food, "N49", QStringLiteral("Установить выбранный рацион на неделю"), &Tfrm_mealbook::N49Click);
    N1 = item(popup_food, "N1", QStringLiteral("Задать рацион по дням недели"), &Tfrm_mealbook::N1Click);
    popup_food->addSeparator();
    N10 = popup_food->addMenu(QStringLiteral("Инвалидность"));
    N10->setObjectName(QStringLiteral("N10"));
    N11 = item(N10, "N11", QStringLiteral("Установить"), &Tfrm_mealbook::N11Click);
    N12 = item(N10, "N12", QStringLiteral("Снять"), &Tfrm_mealbook::N12Click);
    sep_is_700 = popup_food->addSeparator();
    sep_is_700->setObjectName(QStringLiteral("sep_is_700"));
    popup_is_700 = popup_food->addMenu(QStringLiteral("Размер пособия на питание ребенка 700 рублей"));
    popup_is_700->setObjectName(QStringLiteral("popup_is_700"));
    N51 = item(popup_is_700, "N51", QStringLiteral("Установить"), &Tfrm_mealbook::N51Click);
    N52 = item(popup_is_700, "N52", QStringLiteral("Снять"), &Tfrm_mealbook::N52Click);
    popup_food->addSeparator();
    N50 = item(popup_food, "N50", QStringLiteral("Детализация счета"), &Tfrm_mealbook::N50Click);
}

void Tfrm_mealbook::popup_foodPopup() {
    generate_submenu();
    const bool allowance = api::Tapi_dm::get_acl_list_for_function(QStringLiteral("popup_is_700"));
    sep_is_700->setVisible(allowance);
    popup_is_700->menuAction()->setVisible(allowance);
}

void Tfrm_mealbook::generate_submenu() {
    change_type->clear();
    auto q = database.statement(QStringLiteral("generate_submenu"));
    q->param(QStringLiteral("corpus")).setInteger(currentCorpus());
    database.open(*q);
    QString previous;
    bool first = true;
    for (q->first(); !q->eof(); q->next()) {
        const QString name = q->field(QStringLiteral("name")).asString();
        if (!first && name == previous) continue;
        first = false;
        previous = name;
        const int ration = int(q->field(QStringLiteral("daily_ration_id")).asInteger());
        QAction* action = change_type->addAction(name);
        action->setData(ration);
        api::connectAction(action, &QAction::triggered, this, [this, ration] { get_tag_food(ration); });
    }
}

void Tfrm_mealbook::reload_keeping_pupil() {
    const int account = current_pupil();
    get_pay_list();
    select_pupil(account);
}

void Tfrm_mealbook::get_tag_food(int ration) {
    const int account = current_pupil();
    if (check_status_pay_list() == 4) {
        api::warning(QStringLiteral("Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова"));
    } else {
        auto q = database.statement(QStringLiteral("get_tag_food"));
        q->param(QStringLiteral("ration_id")).setInteger(ration);
        q->param(QStringLiteral("account_id")).setInteger(account);
        q->param(QStringLiteral("on_date")).setText(currentDateText());
        database.exec(*q);
        if (api::ask(QStringLiteral("Закрепить выбранный рацион питания для учащегося на неделю ? "))) {
            get_pay_list();
            select_pupil(account);
            set_selected_ration_on_week(account, currentDate(), ration);
        }
        mealbook::database.run([&] { api::Tapi_dm::set_priv_period(account, 2, currentDate()); });
    }
    get_pay_list();
    select_pupil(account);
}

void Tfrm_mealbook::set_selected_ration_on_week(int account, const QDate& date, int ration) {
    if (refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("set_selected_ration_on_week"));
    q->param(QStringLiteral("p_account_id")).setInteger(account);
    q->param(QStringLiteral("p_on_date")).setDateTime(date.startOfDay());
    q->param(QStringLiteral("p_daily_ration")).setInteger(ration);
    database.exec(*q);
}

void Tfrm_mealbook::N49Click() {
    if (refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("N49Click"));
    q->param(QStringLiteral("name_ration")).setText(z_pay_list->field(QStringLiteral("name")).asString());
    set_selected_ration_on_week(current_pupil(), currentDate(), database.scalar(*q).toInt());
    api::info(QStringLiteral("Расписание рационов питния для учащегося на неделю успешно обновлено "));
}

int Tfrm_mealbook::exist_human_type(int account) {
    auto q = database.statement(QStringLiteral("exist_human_type"));
    q->param(QStringLiteral("account_id")).setInteger(account);
    return database.scalar(*q).toInt();
}

void Tfrm_mealbook::update_ration(int account) {
    auto q = database.statement(QStringLiteral("update_ration"));
    q->param(QStringLiteral("account_id")).setInteger(account);
    q->param(QStringLiteral("on_date")).setText(currentDateText());
    database.exec(*q);
}

void Tfrm_mealbook::N1Click() {
    if (refuse_posted_change()) api::abortSilently();
    const int account = current_pupil();
    QPointer<api::Tfrm_set_food_type> dialog = api::createRegistered<api::Tfrm_set_food_type>(QStringLiteral("Tfrm_set_food_type"), this);
    dialog->selected_corpus = currentCorpus();
    dialog->selected_account = account;
    dialog->exec();
    if (!dialog) return;
    const bool confirmed = api::tagOf(dialog->btn_set_food_type) == api::kTagConfirmed;
    if (confirmed) {
        static const char* const kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
        // an existing week plan is updated, else one is added
        auto store = database.statement(exist_human_type(account) != 0 ? QStringLiteral("N1Click#1")
                                                                        : QStringLiteral("N1Click#2"));
        for (int day = 0; day < 7; ++day) bindKey(store->param(QString::fromLatin1(kDays[day])), dialog->rationOf(day));
        store->param(QStringLiteral("account_id")).setInteger(account);
        database.exec(*store);
        update_ration(account);
        get_pay_list();
        select_pupil(account);
    }
    delete dialog.data();
}

void Tfrm_mealbook::N67Click() {
    QPointer<api::Tfrm_multiply_set_ft> dialog = api::createRegistered<api::Tfrm_multiply_set_ft>(QStringLiteral("Tfrm_multiply_set_ft"), this);
    dialog->corpus_id = currentCorpus();
    dialog->setWindowTitle(QStringLiteral("Установить рацион для всего класса"));
    dialog->exec();
    if (!dialog) return;
    const bool confirmed = api::tagOf(dialog->btn_save_sel_ration_for_cl) == api::kTagConfirmed &&
                           dialog->z_ft_list->recordCount() > 0;
    const int ration = confirmed ? int(dialog->z_ft_list->field(QStringLiteral("daily_ration_id")).asInteger()) : 0;
    delete dialog.data();
    if (!confirmed) return;
    set_daily_ration_for_cl(ration);
    reload_keeping_pupil();
}

void Tfrm_mealbook::set_daily_ration_for_cl(int ration) {
    if (refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("set_daily_ration_for_cl"));
    q->param(QStringLiteral("p_edu_org")).setText(api::userName());
    q->param(QStringLiteral("p_doc_no")).setInteger(get_pay_list_number());
    q->param(QStringLiteral("p_class")).setInteger(currentClass());
    q->param(QStringLiteral("p_daily_ration")).setInteger(ration);
    database.exec(*q);
    api::info(QStringLiteral("Выбранный рацион успешно установлен для класса"));
}

void Tfrm_mealbook::update_ration_for_class(const QDate& date, int paralel, int klass) {
    if (refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("update_ration_for_class"));
    q->param(QStringLiteral("on_date")).setDateTime(date.startOfDay());
    q->param(QStringLiteral("paralel_id")).setInteger(paralel);
    q->param(QStringLiteral("class_id")).setInteger(klass);
    database.exec(*q);
}

void Tfrm_mealbook::J1Click() {
    update_ration_for_class(currentDate(), currentParalel(), currentClass());
    reload_keeping_pupil();
    api::info(QStringLiteral("Перечень рационов питания успешно обновлен! "));
}

// --- disability and the 700-rouble allowance -------------------------------------------------

void Tfrm_mealbook::N11Click() {
    mealbook::database.run([&] { api::Tapi_dm::set_is_invalid_attr(1, current_pupil()); });
    reload_keeping_pupil();
}

void Tfrm_mealbook::N12Click() {
    mealbook::database.run([&] { api::Tapi_dm::set_is_invalid_attr(0, current_pupil()); });
    reload_keeping_pupil();
}

namespace {

void showAllowancePeriods(QWidget* owner, quint8 mode, int account, const QString& fio, const QDate& date,
                          const std::function<void()>& beforeList) {
    QPointer<api::Tfrm_account_privelege_period> dialog = api::createRegistered<api::Tfrm_account_privelege_period>(QStringLiteral("Tfrm_account_privelege_period"), owner);
    dialog->mode = mode;
    dialog->account_id = account;
    dialog->pupil_fio = fio;
    dialog->entry_date = date;
    if (beforeList) beforeList();
    mealbook::database.run([&] { dialog->get_list_priv(*dialog->z_priv, account); });
    dialog->exec();
    delete dialog.data();
}

}  // namespace

void Tfrm_mealbook::N51Click() {
    const int account = current_pupil();
    const QString fio = z_pay_list->field(QStringLiteral("fio")).asString();
    mealbook::database.run([&] { api::Tapi_dm::set_priv_period(account, 1, currentDate()); });
    showAllowancePeriods(this, 1, account, fio, currentDate(), {});
    reload_keeping_pupil();
}

void Tfrm_mealbook::N52Click() {
    const int account = current_pupil();
    if (z_pay_list->field(QStringLiteral("is_700")).asInteger() != 1) {
        api::info(QStringLiteral("У данного учащегося нет назначенных льгот."));
        reload_keeping_pupil();
        return;
    }
    const QString fio = z_pay_list->field(QStringLiteral("fio")).asString();
    showAllowancePeriods(this, 2, account, fio, currentDate(), [&] {
        mealbook::database.run([&] { api::Tapi_dm::set_priv_period(account, 2, currentDate()); });
    });
    reload_keeping_pupil();
}

// --- kindergarten orders --------------------------------------------------------------------

void Tfrm_mealbook::btn_ordersClick() {
    QPointer<api::Tfrm_orders> dialog = api::createRegistered<api::Tfrm_orders>(QStringLiteral("Tfrm_orders"), this);
    dialog->setWindowTitle(QStringLiteral("Заявки"));
    dialog->exec();
    if (!dialog) return;
    QStringList counts;
    const bool confirmed = api::tagOf(dialog->btn_go) == api::kTagConfirmed;
    if (confirmed)
        for (QLineEdit* field : {dialog->ed_junior_4, dialog->ed_chgard_4, dialog->ed_junior_5, dialog->ed_chgard_5,
                                 dialog->ed_tub_junior_5, dialog->ed_tub_chgard_5, dialog->ed_diabetes_junior_5,
                                 dialog->ed_diabetes_chgard_5})
            counts << field->text();
    delete dialog.data();
    if (confirmed) save_chgard_order(counts);
}

// The eight counts in the dialog's order go to the parameters in the order the call
// writes them; the server takes them by position.
void Tfrm_mealbook::save_chgard_order(const QStringList& counts) {
    const int corpus = currentCorpus();
    auto order = database.statement(QStringLiteral("save_chgard_order#1"));
    static const char* const kParams[] = {"par_junior_4", "par_chgard_4", "par_tuberculosis_4", "par_diabetes_4",
                                          "par_junior_5", "par_chgard_5", "par_tuberculosis_5", "par_diabetes_5"};
    order->param(QStringLiteral("p_schema_name")).setText(api::userName());
    for (int i = 0; i < 8; ++i) {
        const QString count = i < counts.size() ? counts[i].trimmed() : QString();
        order->param(QString::fromLatin1(kParams[i])).setText(count.isEmpty() ? QStringLiteral("0") : count);
    }
    order->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.exec(*order);

    auto building = database.statement(QStringLiteral("save_chgard_order#2"));
    building->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.open(*building);
    const QString note = building->field(QStringLiteral("note")).asString();

    auto codes = database.statement(QStringLiteral("save_chgard_order#3"));
    codes->param(QStringLiteral("note")).setText(note);
    codes->param(QStringLiteral("1c_code")).setText(building->field(QStringLiteral("id_1c")).asString());
    codes->param(QStringLiteral("schema_name")).setText(api::userName());
    codes->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.exec(*codes);

    auto materials = database.statement(QStringLiteral("save_chgard_order#4"));
    materials->param(QStringLiteral("p_corpus_note")).setText(note);
    database.exec(*materials);
    api::info(QStringLiteral("Заявка успешно обработана"));
}
