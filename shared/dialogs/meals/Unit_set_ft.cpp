/*
 * Builds a dialog that picks one daily ration for each weekday, Monday to Sunday. Each weekday has
 * its own query and look-up combo, stored at the same index. Before showing the dialog, the caller
 * sets selected_corpus and selected_account. Every show reloads all seven lists and then overlays
 * the account's stored schedule. After "Установить" tags its button and accepts, the caller reads
 * each day's choice through rationOf.
 */
#include "Unit_set_ft.h"

#include <QFormLayout>
#include <QPushButton>

#include "dialog_tag.h"
#include "widgets/db_lookup_combo.h"
#include "db/query.h"
#include "meal_dialogs_db.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_set_food_type);

namespace {

// Row captions, indexed 0 (Monday) to 6 (Sunday).
const char* const kWeekdays[] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
// Schedule result columns in the same weekday order as kWeekdays. Day i of the combos is filled
// from column i, so the two arrays must stay aligned.
const char* const kScheduleColumns[] = {"monday_ration",  "tuesday_ration", "wednesday_ration", "thursday_ration",
                                        "friday_ration", "saturday_ration", "sunday_ration"};

}  // namespace

Tfrm_set_food_type::Tfrm_set_food_type(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_set_food_type"));
    setWindowTitle(QStringLiteral("Форма установки типа рациона по дням"));
    auto* layout = new QFormLayout(this);
    // Index day is shared by ZQuery, DBLookupComboBox and both name arrays. Object names run from
    // 1 to 7, for example ZQuery1 for Monday.
    for (int day = 0; day < 7; ++day) {
        ZQuery[day] = new db::Query(this);
        ZQuery[day]->setObjectName(QStringLiteral("ZQuery%1").arg(day + 1));
        DBLookupComboBox[day] = new DbLookupCombo(this);
        DBLookupComboBox[day]->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(day + 1));
        layout->addRow(QString::fromUtf8(kWeekdays[day]), DBLookupComboBox[day]);
    }
    z_schedule = new db::Query(QStringLiteral("z_schedule"), this);
    btn_set_food_type = api::named<QPushButton>(QStringLiteral("btn_set_food_type"), QStringLiteral("Установить"), this);
    layout->addRow(btn_set_food_type);
    resize(420, 280);
    api::connectAction(btn_set_food_type, &QPushButton::clicked, this, &Tfrm_set_food_type::btn_set_food_typeClick);
}

// Prepares the ration list for the building in selected_corpus and opens it into the given query.
// Each weekday's query gets its own copy of the list.
void Tfrm_set_food_type::get_list_food_type(db::Query& query) {
    meals::database.prepare(query, QStringLiteral("get_list_food_type"));
    query.param(QStringLiteral("corpus")).setInteger(selected_corpus);
    query.open();
}

void Tfrm_set_food_type::FormShow() {
    // All statements run inside meals::database.run, which also carries the module's failure
    // handling.
    meals::database.run([this] {
        for (int day = 0; day < 7; ++day) {
            get_list_food_type(*ZQuery[day]);
            DBLookupComboBox[day]->setQuery(ZQuery[day], QStringLiteral("daily_ration_id"), QStringLiteral("name"));
            // Default choice is the first ration of the list, or a null key when the building has
            // no rations.
            ZQuery[day]->first();
            DBLookupComboBox[day]->setKeyValue(ZQuery[day]->eof() ? QVariant()
                                                                   : ZQuery[day]->field(QStringLiteral("daily_ration_id")).value());
        }
        meals::database.prepare(*z_schedule, QStringLiteral("get_food_type_schedule"));
        z_schedule->param(QStringLiteral("account_id")).setInteger(selected_account);
        z_schedule->open();
        // An account with no stored schedule keeps the first-row defaults set above.
        if (z_schedule->recordCount() == 0) return;
        // Only the first record of the schedule is read, one column per weekday.
        for (int day = 0; day < 7; ++day)
            DBLookupComboBox[day]->setKeyValue(z_schedule->field(QString::fromLatin1(kScheduleColumns[day])).value());
    });
}

// Weekday 0 is Monday, following the order of the combos. The value is the chosen daily_ration_id,
// or whatever key the combo holds when nothing matches.
QVariant Tfrm_set_food_type::rationOf(int weekday) const { return DBLookupComboBox.at(weekday)->keyValue(); }

void Tfrm_set_food_type::btn_set_food_typeClick() {
    setTag(btn_set_food_type, kTagConfirmed);
    accept();
}

// FormShow runs on every show, so re-showing the dialog drops unsaved choices and reloads from the
// database.
void Tfrm_set_food_type::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

}  // namespace api
