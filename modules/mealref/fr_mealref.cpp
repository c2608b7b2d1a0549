/*
 * Edits the daily rations, the meal types in each ration and each meal type's prices, each grid
 * over its own query with cached updates. Selection cascades: the current ration decides which
 * meal types are read, the current meal type decides the date list and the prices, and the chosen
 * date narrows the prices, so refresh_ration, eject_date and refresh_food_price_spec run in that
 * order. Writes go through the queries' beforePost and beforeDelete hooks, each of which fills and
 * sends one named statement of the module. Inserting a meal type row opens the shared picker to
 * fill it.
 */
#include "fr_mealref.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

#include "abort.h"
#include "app_error.h"
#include "dates.h"
#include "dialog_tag.h"
#include "generic_dialogs/Shared_dlg.h"
#include "module_db.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "statements.h"
#include "typed_cell.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "user_action.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_mealref);

namespace {

// Statements are looked up by name in the mealref area; every read and write in this file goes
// through this object.
const api::ModuleDb database{QStringLiteral("mealref"), QStringLiteral("mealref")};

// Price columns: field, grid title, statement parameter.
struct PricePart {
    const char* field;
    const char* title;
    const char* param;
};
const PricePart kPriceParts[] = {
    {"parent", "СЗП", "parent"},  {"dorv", "КШП", "dorv"}, {"privilege", "Л", "priv"},
    {"subsidy", "Б", "subsidy"},  {"ovz", "ОВЗ", "ovz"},   {"staff", "ПС", "staff"},
    {"junior", "ПМК", "junior"},
};

// Converts the UTF-8 literals of the price table into QString.
QString s(const char* text) { return QString::fromUtf8(text); }

qint64 currentInteger(const db::Query& query, const QString& field) {
    // Returns 0 instead of reading a field when the query is closed, empty or has no such field,
    // so currentRation and currentFoodType give 0 before anything is selected.
    if (!query.isOpen() || query.recordCount() == 0 || query.fieldIndex(field) < 0) return 0;
    return query.field(field).asInteger();
}

using N = api::DbNavigator;
// Only editing buttons are shown; moving between rows is left to the grids.
const std::initializer_list<N::Button> kEditingButtons = {N::Insert, N::Delete, N::Edit, N::Post, N::Cancel};

// The reference picker of the shared dialogs over the meal types; false when the user
// closes it without choosing.
bool pickMealType(QWidget* owner, QVariant& id, QVariant& name) {
    // The QPointer becomes null if the dialog is deleted while exec runs, which the check after
    // exec relies on before reading its query.
    QPointer<api::Tfrm_ref_sel> dialog = api::createRegistered<api::Tfrm_ref_sel>(QStringLiteral("Tfrm_ref_sel"), owner);
    db::Query* z_ref = dialog->z_ref;
    // The picker's query is bound to this module's database and given the pick_meal_type statement
    // text before its parameter is set.
    database.bind(*z_ref);
    dialog->set_query(api::statementEntry(database.area(), QStringLiteral("pick_meal_type")).textFor());
    z_ref->param(QStringLiteral("par_name_all")).setInteger(0);
    database.run([&] {
        dialog->run_query(QStringLiteral("Код"), QStringLiteral("Тип рациона"), 50, 150);
    });
    dialog->exec();
    if (!dialog) return false;
    // A choice counts only when the select button carries the selected tag and the picker's query
    // has rows; the values come from its current row.
    const bool chosen = api::tagOf(dialog->btn_select) == api::kTagSelected && z_ref->recordCount() > 0;
    if (chosen) {
        id = z_ref->field(QStringLiteral("food_type_id")).value();
        name = z_ref->field(QStringLiteral("name")).value();
    }
    return chosen;  // the picker frees itself
}

}  // namespace

Tfrm_mealref::Tfrm_mealref(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_mealref"));
    setWindowTitle(QStringLiteral("Справочник типов питания"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);  // freed when closed

    z_q_main = new db::Query(QStringLiteral("z_q_main"), this);
    z_daily_ration_sp = new db::Query(QStringLiteral("z_daily_ration_sp"), this);
    z_date = new db::Query(QStringLiteral("z_date"), this);
    z_price = new db::Query(QStringLiteral("z_price"), this);
    // z_date is not among these: it only fills the date list and is never edited.
    for (db::Query* editable : {z_q_main, z_daily_ration_sp, z_price}) editable->setCachedUpdates(true);

    // Hooks are plain callbacks on the queries, set before any query opens; the recordInserted
    // signal of z_daily_ration_sp is what opens the meal type picker.
    z_q_main->beforePost = [this](db::Query& q) { z_q_mainBeforePost(q); };
    z_q_main->beforeDelete = [this](db::Query& q) { z_q_mainBeforeDelete(q); };
    z_daily_ration_sp->beforePost = [this](db::Query& q) { z_daily_ration_spBeforePost(q); };
    z_daily_ration_sp->beforeDelete = [this](db::Query& q) { z_daily_ration_spBeforeDelete(q); };
    api::connectAction(z_daily_ration_sp, &db::Query::recordInserted, this, [this] { z_daily_ration_spAfterInsert(); });
    z_price->beforeInsert = [this](db::Query& q) { z_priceBeforeInsert(q); };
    z_price->beforePost = [this](db::Query& q) { z_priceBeforePost(q); };
    z_price->beforeDelete = [this](db::Query& q) { z_priceBeforeDelete(q); };

    DBGrid1 = new api::DbGrid(QStringLiteral("DBGrid1"), z_q_main, this);
    grid_ration_sp = new api::DbGrid(QStringLiteral("grid_ration_sp"), z_daily_ration_sp, this);
    grid_price = new api::DbGrid(QStringLiteral("grid_price"), z_price, this);
    nav_main = new api::DbNavigator(QStringLiteral("nav_main"), z_q_main, kEditingButtons, this);
    nav_ration_sp = new api::DbNavigator(QStringLiteral("nav_ration_sp"), z_daily_ration_sp, kEditingButtons, this);
    nav_price = new api::DbNavigator(QStringLiteral("nav_price"), z_price, kEditingButtons, this);

    lbl_date = api::named<QLabel>(QStringLiteral("lbl_date"), QStringLiteral("Фильтр по дате"), this);
    lockup_date = api::named<QComboBox>(QStringLiteral("lockup_date"), this);

    popup_main_ref = api::named<QMenu>(QStringLiteral("popup_main_ref"), this);
    L1 = api::addMenuAction(popup_main_ref, QStringLiteral("Добавить"), this, &Tfrm_mealref::L1Click);
    N1 = api::addMenuAction(popup_main_ref, QStringLiteral("Изменить"), this, &Tfrm_mealref::N1Click);
    N2 = api::addMenuAction(popup_main_ref, QStringLiteral("Удалить"), this, &Tfrm_mealref::N2Click);
    N3 = api::addMenuAction(popup_main_ref, QStringLiteral("Обновить"), this, &Tfrm_mealref::N3Click);
    L1->setObjectName(QStringLiteral("L1"));
    N1->setObjectName(QStringLiteral("N1"));
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_main_ref->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    api::connectAction(DBGrid1, &QAbstractItemView::clicked, this, &Tfrm_mealref::DBGrid1CellClick);
    api::connectAction(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrm_mealref::DBGrid1TitleClick);
    api::connectAction(grid_ration_sp, &QAbstractItemView::clicked, this, &Tfrm_mealref::grid_ration_spCellClick);
    api::connectAction(grid_price, &QAbstractItemView::clicked, this, &Tfrm_mealref::grid_priceCellClick);
    // Choosing an entry in the date list re-reads the prices; only the activated signal is
    // connected.
    api::connectAction(lockup_date, &QComboBox::activated, this, &Tfrm_mealref::lockup_dateCloseUp);

    // left: rations; right: the ration's meal types, the date filter, the prices
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(DBGrid1, 1);
    leftLayout->addWidget(nav_main);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(grid_ration_sp, 1);
    rightLayout->addWidget(nav_ration_sp);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(lbl_date);
    dateRow->addWidget(lockup_date, 1);
    rightLayout->addLayout(dateRow);
    rightLayout->addWidget(grid_price, 1);
    rightLayout->addWidget(nav_price);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    // FormCreate runs from the constructor, so the form holds data before it is first shown.
    FormCreate();
}

void Tfrm_mealref::FormCreate() {
    // The four reads cascade, each using the current row the previous one left; an empty ration
    // list gives ration 0, meal type 0, an empty date list and prices read with a null date.
    refresh_root(QStringLiteral("daily_ration_id"));
    refresh_ration();
    eject_date();
    refresh_food_price_spec();
}

int Tfrm_mealref::currentRation() const { return int(currentInteger(*z_q_main, QStringLiteral("daily_ration_id"))); }

int Tfrm_mealref::currentFoodType() const {
    return int(currentInteger(*z_daily_ration_sp, QStringLiteral("food_type_id")));
}

// ------------------------------------------------------------------ reading

void Tfrm_mealref::refresh_root(const QString& orderField) {
    // The statement name is refresh_root. followed by the order field, so a click on the name
    // header opens refresh_root.name.
    database.open(*z_q_main, QStringLiteral("refresh_root.") + orderField);
    DBGrid1->setColumnTitle(QStringLiteral("daily_ration_id"), QStringLiteral("ID"));
    DBGrid1->setColumnWidthByName(QStringLiteral("daily_ration_id"), 50);
    DBGrid1->setColumnTitle(QStringLiteral("name"), QStringLiteral("Наименование"));
    DBGrid1->setColumnWidthByName(QStringLiteral("name"), 400);
}

void Tfrm_mealref::refresh_ration() {
    // The ration is read before prepare, from whatever row z_q_main holds at call time.
    const int ration = currentRation();
    database.prepare(*z_daily_ration_sp, QStringLiteral("refresh_ration"));
    z_daily_ration_sp->param(QStringLiteral("ration_id")).setInteger(ration);
    database.open(*z_daily_ration_sp);
    grid_ration_sp->setColumnTitle(QStringLiteral("food_type_id"), QStringLiteral("Тип питания"));
    grid_ration_sp->setColumnWidthByName(QStringLiteral("food_type_id"), 100);
    grid_ration_sp->setColumnTitle(QStringLiteral("name"), QStringLiteral("Рацион"));
    grid_ration_sp->setColumnWidthByName(QStringLiteral("name"), 400);
}

void Tfrm_mealref::eject_date() {
    const int foodType = currentFoodType();
    database.prepare(*z_date, QStringLiteral("eject_date"));
    z_date->param(QStringLiteral("food_type")).setInteger(foodType);
    database.open(*z_date);
    lockup_date->clear();
    // Each date is stored as item data, so refresh_food_price_spec reads a QDate rather than the
    // displayed text.
    for (z_date->first(); !z_date->eof(); z_date->next()) {
        const QDate date = z_date->field(QStringLiteral("actual_date")).asDate();
        lockup_date->addItem(api::toShortDate(date), date);
    }
    // The first row the statement returns becomes the current item; an empty list gets index -1
    // and no valid date.
    lockup_date->setCurrentIndex(lockup_date->count() ? 0 : -1);
}

void Tfrm_mealref::refresh_food_price_spec() {
    const QDate chosen = lockup_date->currentData().toDate();
    database.prepare(*z_price, QStringLiteral("refresh_food_price_spec"));
    z_price->param(QStringLiteral("food_type")).setInteger(currentFoodType());
    // With no valid date chosen, a null QDateTime is sent as act_date.
    z_price->param(QStringLiteral("act_date")).setDateTime(chosen.isValid() ? chosen.startOfDay() : QDateTime());
    database.open(*z_price);
    grid_price->setColumnTitle(QStringLiteral("actual_date"), QStringLiteral("Дата"));
    grid_price->setColumnWidthByName(QStringLiteral("actual_date"), 65);
    grid_price->setColumnTitle(QStringLiteral("min_paralel"), QStringLiteral("Мин параллель"));
    grid_price->setColumnWidthByName(QStringLiteral("min_paralel"), 90);
    grid_price->setColumnTitle(QStringLiteral("max_paralel"), QStringLiteral("Макс параллель"));
    grid_price->setColumnWidthByName(QStringLiteral("max_paralel"), 90);
    for (const PricePart& part : kPriceParts) {
        grid_price->setColumnTitle(s(part.field), s(part.title));
        grid_price->setColumnWidthByName(s(part.field), 60);
    }
    z_price->first();
}

// ------------------------------------------------------------------ rations

void Tfrm_mealref::z_q_mainBeforePost(db::Query& dataset) {
    // States other than Insert and Edit send nothing and let the post go on.
    const QVariant name = dataset.field(QStringLiteral("name")).value();
    std::unique_ptr<db::Query> statement;
    if (dataset.state() == db::Query::State::Insert) {
        statement = database.statement(QStringLiteral("insert_ration"));
        const QVariant id = dataset.field(QStringLiteral("daily_ration_id")).value();
        // A null, empty or whitespace-only ID sends a null id; anything else goes through
        // wholeNumber with the label ID.
        if (id.isNull() || id.toString().trimmed().isEmpty()) statement->param(QStringLiteral("id")).setNull();
        else statement->param(QStringLiteral("id")).setInteger(api::wholeNumber(id, QStringLiteral("ID")));
    } else if (dataset.state() == db::Query::State::Edit) {
        statement = database.statement(QStringLiteral("rename_ration"));
        // A rename passes only the current daily_ration_id and the new name.
        statement->param(QStringLiteral("id")).setInteger(currentInteger(dataset, QStringLiteral("daily_ration_id")));
    } else {
        return;
    }
    if (name.isNull()) statement->param(QStringLiteral("name")).setNull();
    else statement->param(QStringLiteral("name")).setText(name.toString());
    // The statement runs inside the hook, before the query posts its own cached row.
    database.exec(*statement);
}

void Tfrm_mealref::z_q_mainBeforeDelete(db::Query& dataset) {
    auto statement = database.statement(QStringLiteral("withdraw_ration"));
    statement->param(QStringLiteral("id")).setInteger(currentInteger(dataset, QStringLiteral("daily_ration_id")));
    database.exec(*statement);
}

// ------------------------------------------------------------------ meal types of a ration

void Tfrm_mealref::z_daily_ration_spAfterInsert() {
    QVariant id, name;
    // When the picker closes without a choice the inserted row keeps its empty food_type_id and
    // name.
    if (!pickMealType(this, id, name)) return;
    z_daily_ration_sp->field(QStringLiteral("food_type_id")).setValue(id);
    z_daily_ration_sp->field(QStringLiteral("name")).setValue(name);
}

void Tfrm_mealref::z_daily_ration_spBeforePost(db::Query& dataset) {
    // Only a new row is sent: edits of an existing meal type row send nothing.
    if (dataset.state() != db::Query::State::Insert) return;
    auto statement = database.statement(QStringLiteral("add_meal_type"));
    // The ration comes from the left grid's current row, not from the dataset, so that grid must
    // still be on the ration whose meal types are shown.
    statement->param(QStringLiteral("id")).setInteger(currentRation());
    const QVariant foodType = dataset.field(QStringLiteral("food_type_id")).value();
    if (foodType.isNull()) statement->param(QStringLiteral("food_type")).setNull();
    else statement->param(QStringLiteral("food_type")).setInteger(api::wholeNumber(foodType, QStringLiteral("Тип питания")));
    database.exec(*statement);
}

void Tfrm_mealref::z_daily_ration_spBeforeDelete(db::Query& dataset) {
    auto statement = database.statement(QStringLiteral("remove_meal_type"));
    // Both keys are needed: the ration from the left grid and the meal type from the row being
    // deleted.
    statement->param(QStringLiteral("id")).setInteger(currentRation());
    statement->param(QStringLiteral("food_type")).setInteger(currentInteger(dataset, QStringLiteral("food_type_id")));
    database.exec(*statement);
}

// ------------------------------------------------------------------ prices

void Tfrm_mealref::z_priceBeforeInsert(db::Query&) {
    // A price row needs a meal type to belong to; with none in the middle grid, a warning is shown
    // and abortSilently is called.
    if (z_daily_ration_sp->recordCount() == 0) {
        api::warning(QStringLiteral("Отсутствует тип питания, перед указанием спецификации добавьте хотя бы 1 тип "
                                    "питания и повторите попытку. "));
        api::abortSilently();
    }
}

void Tfrm_mealref::z_priceBeforePost(db::Query& dataset) {
    const bool inserting = dataset.state() == db::Query::State::Insert;
    if (!inserting && dataset.state() != db::Query::State::Edit) return;
    // what was typed, read before anything is sent
    const auto value = [&dataset](const QString& field) { return dataset.field(field).value(); };
    // Every typed value is converted first, so a bad cell fails with its grid title before any
    // parameter is set or any statement is sent.
    const QDate date = api::cellDate(value(QStringLiteral("actual_date")), QStringLiteral("Дата"));
    const qint64 minParalel = api::wholeNumber(value(QStringLiteral("min_paralel")), QStringLiteral("Мин параллель"));
    const qint64 maxParalel = api::wholeNumber(value(QStringLiteral("max_paralel")), QStringLiteral("Макс параллель"));
    QList<qint64> parts;
    // parts follows the order of kPriceParts, which the parameter loop below relies on when it
    // indexes both by i.
    for (const PricePart& part : kPriceParts) parts << api::wholeNumber(value(s(part.field)), s(part.title));

    auto statement = database.statement(inserting ? QStringLiteral("insert_price") : QStringLiteral("update_price"));
    statement->param(QStringLiteral("act_date")).setDate(date);
    // An update carries the old key from oldValue next to the new values, so a row whose key was
    // edited is still found; changing min parallel from 1 to 5 sends old_min_p 1 and min_p 5.
    if (!inserting) {
        // the row being edited, by its key as read (or last stored), wherever the cursor came from
        const auto old = [&dataset](const QString& field) { return dataset.oldValue(field); };
        statement->param(QStringLiteral("actual_date")).setDate(api::cellDate(old(QStringLiteral("actual_date")), QStringLiteral("Дата")));
        statement->param(QStringLiteral("old_min_p")).setInteger(api::wholeNumber(old(QStringLiteral("min_paralel")), QStringLiteral("Мин параллель")));
        statement->param(QStringLiteral("old_max_p")).setInteger(api::wholeNumber(old(QStringLiteral("max_paralel")), QStringLiteral("Макс параллель")));
    }
    statement->param(QStringLiteral("food_type")).setInteger(currentFoodType());
    statement->param(QStringLiteral("min_p")).setInteger(minParalel);
    statement->param(QStringLiteral("max_p")).setInteger(maxParalel);
    for (int i = 0; i < parts.size(); ++i) statement->param(s(kPriceParts[i].param)).setInteger(parts[i]);
    database.exec(*statement);
    // rowsAffected 0 on an update means no stored row matched the old key; the thrown AppError
    // asks the user to refresh and retry.
    if (!inserting && statement->rowsAffected() == 0)
        throw api::AppError(QStringLiteral("Изменяемая строка цены не найдена: обновите список и повторите попытку"));
}

void Tfrm_mealref::z_priceBeforeDelete(db::Query& dataset) {
    const auto value = [&dataset](const QString& field) { return dataset.field(field).value(); };
    auto statement = database.statement(QStringLiteral("delete_price"));
    // Delete keys on the row's current cell values, not oldValue, with the meal type taken from
    // the middle grid.
    statement->param(QStringLiteral("actual_date")).setDate(api::cellDate(value(QStringLiteral("actual_date")), QStringLiteral("Дата")));
    statement->param(QStringLiteral("food_type")).setInteger(currentFoodType());
    statement->param(QStringLiteral("min_p")).setInteger(api::wholeNumber(value(QStringLiteral("min_paralel")), QStringLiteral("Мин параллель")));
    statement->param(QStringLiteral("max_p")).setInteger(api::wholeNumber(value(QStringLiteral("max_paralel")), QStringLiteral("Макс параллель")));
    database.exec(*statement);
}

// ------------------------------------------------------------------ navigation

void Tfrm_mealref::DBGrid1CellClick() {
    // A ration click re-reads the whole chain below it, in the order each step needs.
    refresh_ration();
    eject_date();
    refresh_food_price_spec();
}

void Tfrm_mealref::DBGrid1TitleClick(int column) {
    // A header click re-sorts only when the column maps to a field name; that name becomes part of
    // the statement name.
    const QString field = z_q_main->fieldName(column);
    if (!field.isEmpty()) refresh_root(field);
}

void Tfrm_mealref::grid_ration_spCellClick() {
    eject_date();
    refresh_food_price_spec();
}

// The edited price row is found by its own key (Query::oldValue), not by a range
// remembered at a click: nothing to keep here.
void Tfrm_mealref::grid_priceCellClick() {}

// Only the prices depend on the date; the meal types and the date list stay as they are.
void Tfrm_mealref::lockup_dateCloseUp() { refresh_food_price_spec(); }

// The menu actions act on z_q_main directly, which brings posts and deletes into the hooks above.
void Tfrm_mealref::L1Click() { z_q_main->insert(); }

void Tfrm_mealref::N1Click() { z_q_main->edit(); }

void Tfrm_mealref::N2Click() { z_q_main->remove(); }

// Refresh goes back to the order by ID.
void Tfrm_mealref::N3Click() { refresh_root(QStringLiteral("daily_ration_id")); }
