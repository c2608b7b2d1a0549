// The pupil menu of the pay-list grid: rations and pupil attributes.

#include "rations_menu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

#include "abort.h"
#include "app_error.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "documents_page.h"
#include "meals/U_multiply_set_ft.h"
#include "meals/Unit_people_privelege_period.h"
#include "meals/Unit_set_ft.h"
#include "mealbook_db.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "report_menus.h"
#include "session.h"
#include "user_action.h"
#include "widgets/named.h"

namespace mealbook {

namespace {

// A whole-number parameter from a dialog's key; null when nothing was chosen.
void bindKey(db::Param& param, const QVariant& key) {
    if (key.isNull())
        param.setNull();
    else
        param.setInteger(key.toLongLong());
}

}  // namespace

// The QObject parent is the page, so the menu object lives and dies with the page it reads its
// current pupil, document and date from; the QMenu itself is named and parented to the page as
// well.
RationsMenu::RationsMenu(DocumentsPage& page) : QObject(&page), page_(page) {
    popup_food = api::named<QMenu>(QStringLiteral("popup_food"), &page);
    // Adds a named action to a menu and connects its triggered signal to a member handler; a null
    // handler leaves the action unconnected, and the action is returned so it can be kept in a
    // field.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (RationsMenu::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (handler) api::connectAction(action, &QAction::triggered, this, handler);
        return action;
    };
    N4 = item(popup_food, "N4", QStringLiteral("Установить \"питался\" для всех"), &RationsMenu::N4Click);
    N5 = item(popup_food, "N5", QStringLiteral("Установить \"не питался\" для всех"), &RationsMenu::N5Click);
    J1 = item(popup_food, "J1", QStringLiteral("Обновить рацион для класса"), &RationsMenu::J1Click);
    J2 = item(popup_food, "J2", QStringLiteral("Обновить классный состав"), &RationsMenu::J2Click);
    popup_food->addSeparator();
    N67 = item(popup_food, "N67", QStringLiteral("Выставить рацион для класса"), &RationsMenu::N67Click);
    popup_food->addSeparator();
    change_type = popup_food->addMenu(QStringLiteral("Изменить рацион питания"));
    change_type->setObjectName(QStringLiteral("change_type"));
    N49 = item(popup_food, "N49", QStringLiteral("Установить выбранный рацион на неделю"), &RationsMenu::N49Click);
    N1 = item(popup_food, "N1", QStringLiteral("Задать рацион по дням недели"), &RationsMenu::N1Click);
    popup_food->addSeparator();
    N10 = popup_food->addMenu(QStringLiteral("Инвалидность"));
    N10->setObjectName(QStringLiteral("N10"));
    N11 = item(N10, "N11", QStringLiteral("Установить"), &RationsMenu::N11Click);
    N12 = item(N10, "N12", QStringLiteral("Снять"), &RationsMenu::N12Click);
    // The separator is kept as an action so its visibility can be switched together with the
    // allowance submenu each time the menu opens.
    sep_is_700 = popup_food->addSeparator();
    sep_is_700->setObjectName(QStringLiteral("sep_is_700"));
    popup_is_700 = popup_food->addMenu(QStringLiteral("Размер пособия на питание ребенка 700 рублей"));
    popup_is_700->setObjectName(QStringLiteral("popup_is_700"));
    N51 = item(popup_is_700, "N51", QStringLiteral("Установить"), &RationsMenu::N51Click);
    N52 = item(popup_is_700, "N52", QStringLiteral("Снять"), &RationsMenu::N52Click);
    popup_food->addSeparator();
    N50 = item(popup_food, "N50", QStringLiteral("Детализация счета"), &RationsMenu::N50Click);
}

// The ration submenu and the allowance items are rebuilt before every opening, so they reflect the
// current building and the user's rights at that moment.
void RationsMenu::popup(const QPoint& at) {
    popup_foodPopup();
    popup_food->popup(at);
}

void RationsMenu::popup_foodPopup() {
    generate_submenu();
    // One rights check on "popup_is_700" hides or shows both the separator and the whole allowance
    // submenu, so neither appears without the other.
    const bool allowance = api::Tapi_dm::get_acl_list_for_function(QStringLiteral("popup_is_700"));
    sep_is_700->setVisible(allowance);
    popup_is_700->menuAction()->setVisible(allowance);
}

void RationsMenu::generate_submenu() {
    // Clearing drops the previous opening's ration actions; without it every opening would append
    // another copy of the list.
    change_type->clear();
    auto q = database.statement(QStringLiteral("generate_submenu"));
    q->param(QStringLiteral("corpus")).setInteger(page_.currentCorpus());
    database.open(*q);
    QString previous;
    bool first = true;
    for (q->first(); !q->eof(); q->next()) {
        const QString name = q->field(QStringLiteral("name")).asString();
        // Only a name equal to the row just before it is skipped, so duplicates are removed only
        // when the query returns them next to each other; rows A, A, B give two actions, A keeping
        // the first row's ration id, and B.
        if (!first && name == previous) continue;
        first = false;
        previous = name;
        // The ration id is stored as the action's data and also captured by value, so the handler
        // does not depend on the query after it is closed.
        const int ration = int(q->field(QStringLiteral("daily_ration_id")).asInteger());
        QAction* action = change_type->addAction(name);
        action->setData(ration);
        api::connectAction(action, &QAction::triggered, this, [this, ration] { get_tag_food(ration); });
    }
}

void RationsMenu::get_tag_food(int ration) {
    // The pupil is read before anything reloads the grid, so the same account is written to and
    // reselected afterwards.
    const int account = page_.current_pupil();
    // In status 4 nothing is written; only the warning is shown, and the grid is still reloaded
    // below.
    if (page_.check_status_pay_list() == 4) {
        api::warning(QStringLiteral("Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова"));
    } else {
        auto q = database.statement(QStringLiteral("get_tag_food"));
        q->param(QStringLiteral("ration_id")).setInteger(ration);
        q->param(QStringLiteral("account_id")).setInteger(account);
        q->param(QStringLiteral("on_date")).setText(page_.currentDateText());
        database.exec(*q);
        // The day's ration is already written by this point; only a "yes" also fixes it for the
        // week, after the grid is reloaded and the pupil reselected.
        if (api::ask(QStringLiteral("Закрепить выбранный рацион питания для учащегося на неделю ? "))) {
            page_.get_pay_list();
            page_.select_pupil(account);
            set_selected_ration_on_week(account, page_.currentDate(), ration);
        }
        // The allowance period call with mode 2 runs after the day's change whether or not the
        // week was confirmed.
        database.run([&] { api::Tapi_dm::set_priv_period(account, 2, page_.currentDate()); });
    }
    // Both branches end here, so the grid is refreshed and the pupil reselected even after the
    // warning.
    page_.get_pay_list();
    page_.select_pupil(account);
}

void RationsMenu::set_selected_ration_on_week(int account, const QDate& date, int ration) {
    // When refuse_posted_change reports true, abortSilently is called before any statement is
    // built, so a refused change writes nothing.
    if (page_.refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("set_selected_ration_on_week"));
    q->param(QStringLiteral("p_account_id")).setInteger(account);
    q->param(QStringLiteral("p_on_date")).setDateTime(date.startOfDay());
    q->param(QStringLiteral("p_daily_ration")).setInteger(ration);
    database.exec(*q);
}

void RationsMenu::N49Click() {
    if (page_.refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("N49Click"));
    // The ration id is looked up by the name shown in the pupil's grid row, then applied to the
    // week starting from the page's current date.
    q->param(QStringLiteral("name_ration")).setText(page_.pupilField(QStringLiteral("name")).toString());
    set_selected_ration_on_week(page_.current_pupil(), page_.currentDate(), database.scalar(*q).toInt());
    api::info(QStringLiteral("Расписание рационов питния для учащегося на неделю успешно обновлено "));
}

int RationsMenu::exist_human_type(int account) {
    // A nonzero result is taken by N1Click as an existing week plan for the account, choosing
    // between its two store statements.
    return database.scalar(QStringLiteral("exist_human_type"), QStringLiteral("account_id"), account).toInt();
}

void RationsMenu::update_ration(int account) {
    auto q = database.statement(QStringLiteral("update_ration"));
    q->param(QStringLiteral("account_id")).setInteger(account);
    q->param(QStringLiteral("on_date")).setText(page_.currentDateText());
    database.exec(*q);
}

void RationsMenu::N1Click() {
    if (page_.refuse_posted_change()) api::abortSilently();
    const int account = page_.current_pupil();
    // The QPointer becomes null if the dialog is destroyed while it runs, which the check after
    // exec relies on.
    QPointer<api::Tfrm_set_food_type> dialog = api::createRegistered<api::Tfrm_set_food_type>(QStringLiteral("Tfrm_set_food_type"), &page_);
    dialog->selected_corpus = page_.currentCorpus();
    dialog->selected_account = account;
    dialog->exec();
    // A dialog gone after exec leaves nothing to read or delete, so the handler stops here.
    if (!dialog) return;
    const bool confirmed = api::tagOf(dialog->btn_set_food_type) == api::kTagConfirmed;
    if (confirmed) {
        static const char* const kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
        // an existing week plan is updated, else one is added
        auto store = database.statement(exist_human_type(account) != 0 ? QStringLiteral("N1Click#1")
                                                                        : QStringLiteral("N1Click#2"));
        // Index 0 is monday through 6 for sunday; a day with no chosen ration is bound as a null
        // parameter by bindKey rather than as zero.
        for (int day = 0; day < 7; ++day) bindKey(store->param(QString::fromLatin1(kDays[day])), dialog->rationOf(day));
        store->param(QStringLiteral("account_id")).setInteger(account);
        database.exec(*store);
        // After the week plan is stored, the pupil's ration for the current date is recomputed
        // before the grid is reloaded.
        update_ration(account);
        page_.get_pay_list();
        page_.select_pupil(account);
    }
    // The dialog is deleted whether or not the user confirmed.
    delete dialog.data();
}

void RationsMenu::N67Click() {
    QPointer<api::Tfrm_multiply_set_ft> dialog = api::createRegistered<api::Tfrm_multiply_set_ft>(QStringLiteral("Tfrm_multiply_set_ft"), &page_);
    dialog->corpus_id = page_.currentCorpus();
    dialog->setWindowTitle(QStringLiteral("Установить рацион для всего класса"));
    dialog->exec();
    if (!dialog) return;
    // Confirmation also needs at least one row in the dialog's list, since the ration is read from
    // its current row.
    const bool confirmed = api::tagOf(dialog->btn_save_sel_ration_for_cl) == api::kTagConfirmed &&
                           dialog->z_ft_list->recordCount() > 0;
    // The ration must be read before the dialog is deleted on the next line, because the list
    // belongs to the dialog.
    const int ration = confirmed ? int(dialog->z_ft_list->field(QStringLiteral("daily_ration_id")).asInteger()) : 0;
    delete dialog.data();
    if (!confirmed) return;
    set_daily_ration_for_cl(ration);
    page_.reload_keeping_pupil();
}

void RationsMenu::set_daily_ration_for_cl(int ration) {
    if (page_.refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("set_daily_ration_for_cl"));
    // The user name is passed as the organisation parameter together with the current pay-list
    // number and class.
    q->param(QStringLiteral("p_edu_org")).setText(api::userName());
    q->param(QStringLiteral("p_doc_no")).setInteger(page_.get_pay_list_number());
    q->param(QStringLiteral("p_class")).setInteger(page_.currentClass());
    q->param(QStringLiteral("p_daily_ration")).setInteger(ration);
    database.exec(*q);
    api::info(QStringLiteral("Выбранный рацион успешно установлен для класса"));
}

void RationsMenu::update_ration_for_class(const QDate& date, int paralel, int klass) {
    if (page_.refuse_posted_change()) api::abortSilently();
    auto q = database.statement(QStringLiteral("update_ration_for_class"));
    // The date is turned into a date-time at the start of that day for the statement's parameter.
    q->param(QStringLiteral("on_date")).setDateTime(date.startOfDay());
    q->param(QStringLiteral("paralel_id")).setInteger(paralel);
    q->param(QStringLiteral("class_id")).setInteger(klass);
    database.exec(*q);
}

void RationsMenu::J1Click() {
    update_ration_for_class(page_.currentDate(), page_.currentParalel(), page_.currentClass());
    page_.reload_keeping_pupil();
    api::info(QStringLiteral("Перечень рационов питания успешно обновлен! "));
}

// --- disability and the 700-rouble allowance -------------------------------------------------

void RationsMenu::N11Click() {
    // Passing 1 sets the attribute for the current pupil; N12Click passes 0 to clear it, and both
    // reload the grid keeping the pupil selected.
    database.run([&] { api::Tapi_dm::set_is_invalid_attr(1, page_.current_pupil()); });
    page_.reload_keeping_pupil();
}

void RationsMenu::N12Click() {
    database.run([&] { api::Tapi_dm::set_is_invalid_attr(0, page_.current_pupil()); });
    page_.reload_keeping_pupil();
}

namespace {

// The dialog's fields are set first, then beforeList runs, and only then is the period list
// loaded, so a change written by beforeList already appears in the list.
void showAllowancePeriods(QWidget* owner, quint8 mode, int account, const QString& fio, const QDate& date,
                          const std::function<void()>& beforeList) {
    QPointer<api::Tfrm_account_privelege_period> dialog = api::createRegistered<api::Tfrm_account_privelege_period>(QStringLiteral("Tfrm_account_privelege_period"), owner);
    dialog->mode = mode;
    dialog->account_id = account;
    dialog->pupil_fio = fio;
    dialog->entry_date = date;
    if (beforeList) beforeList();
    database.run([&] { dialog->get_list_priv(*dialog->z_priv, account); });
    dialog->exec();
    // The dialog is deleted after it closes; the QPointer yields null if it was destroyed earlier.
    delete dialog.data();
}

}  // namespace

void RationsMenu::N51Click() {
    const int account = page_.current_pupil();
    const QString fio = page_.pupilField(QStringLiteral("fio")).toString();
    // Mode 1 records the period before the dialog opens, so the dialog lists it straight away.
    database.run([&] { api::Tapi_dm::set_priv_period(account, 1, page_.currentDate()); });
    showAllowancePeriods(&page_, 1, account, fio, page_.currentDate(), {});
    page_.reload_keeping_pupil();
}

void RationsMenu::N52Click() {
    const int account = page_.current_pupil();
    // Removal is offered only when the pupil's is_700 field equals 1; otherwise the user is told
    // there is nothing to remove and the grid is reloaded.
    if (page_.pupilField(QStringLiteral("is_700")).toInt() != 1) {
        api::info(QStringLiteral("У данного учащегося нет назначенных льгот."));
        page_.reload_keeping_pupil();
        return;
    }
    const QString fio = page_.pupilField(QStringLiteral("fio")).toString();
    // The removal with mode 2 is written inside beforeList, after the dialog is set up but before
    // its list is read, so the dialog shows the result.
    showAllowancePeriods(&page_, 2, account, fio, page_.currentDate(), [&] {
        database.run([&] { api::Tapi_dm::set_priv_period(account, 2, page_.currentDate()); });
    });
    page_.reload_keeping_pupil();
}

// --- the rest of the menu ---------------------------------------------------------------------

void RationsMenu::N4Click() { page_.mark_whole_class(1); }
// N4Click passes 1 and this one 0 to mark the whole class; the captions pair 1 with "ate" and 0
// with "did not eat".
void RationsMenu::N5Click() { page_.mark_whole_class(0); }
void RationsMenu::J2Click() { page_.update_class_roll(); }

void RationsMenu::N50Click() {
    // An account of 0 is treated as no pupil selected, and no report is built.
    if (page_.current_pupil() == 0) return;
    build_account_detail(page_.current_pupil());
}

}  // namespace mealbook
