/*
 * Runs the class movement page: pupils in no class on the left; on the right, a building, a date,
 * parallel tabs, the active class's members and its class-name tabs. Data flows from the building
 * to build_parallel_tabs, then build_class_tabs, then read_members, which also reloads the left
 * list. Each step reads the active tab of the one before, so they must run in that order.
 * paralelIndex_, classIndex_ and classCount_ remember the chosen tabs so date changes and
 * operations can restore them, and building_ silences the tab handlers while code changes tabs.
 * Each operation confirms in a dialog created by class name, runs a named statement and re-reads
 * the lists.
 */
#include "movement_page.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "generic_dialogs/Unit_input_dialog.h"
#include "keyboard_layout.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "pupilflow_db.h"
#include "pupils/unit_ch_move.h"
#include "pupils/unit_confirm_destroy_class.h"
#include "pupils/unit_confirm_enrol.h"
#include "pupils/unit_confirm_move.h"
#include "pupils/unit_history_move.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/russian_layout_on_click.h"
#include "widgets/date_chosen.h"
#include "widgets/date_picker.h"

namespace pupilflow {

namespace {

const QString kNoClassesOnDate =
    QStringLiteral("Не удалось найти информацию о имеющихся классах в школе. Выберите другую дату и повторите попытку.");
// Followed by the member count, or "0" when no class is read.
const QString kMembersCaption = QStringLiteral("Всего учеников в классе - ");

db::Query* newQuery(QObject* parent, const char* name) {
    auto* q = new db::Query(parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

// Both pupil grids are read-only and ask for a custom context menu, which the constructor's
// popupOn answers.
api::DbGrid* newPupilGrid(QWidget* parent, const char* name, db::Query* query) {
    auto* grid = new api::DbGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setQuery(query);
    grid->setReadOnly(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

QAction* newItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Both pupil grids: account, surname, name, patronymic, birth date.
void layOutPupils(api::DbGrid& grid) {
    // Called after each open of a pupil list, so the titles and widths follow the freshly opened
    // fields.
    static const struct { const char* field; const char* title; int width; } kColumns[] = {
        {"account_id", "№ Счета", 60}, {"last_name", "Фамилия", 85}, {"first_name", "Имя", 85},
        {"middle_name", "Отчество", 90}, {"birth_day", "Дата рождения", 85}};
    for (const auto& c : kColumns) {
        grid.setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid.setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
}

// A dialog created by class name, freed when the caller is done with it unless it frees itself.
template <class T>
QPointer<T> dialog(const char* className, QWidget* owner, const QString& caption) {
    // A QPointer becomes null if the dialog deletes itself, so callers test it after exec before
    // reading its widgets.
    QPointer<T> d = api::createRegistered<T>(QString::fromLatin1(className), owner);
    d->setWindowTitle(caption);
    return d;
}

}  // namespace

MovementPage::MovementPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_move"));

    // left: pupils in no class
    z_list_people = newQuery(this, "z_list_people");
    ed_move_find = new QLineEdit(this);
    ed_move_find->setObjectName(QStringLiteral("ed_move_find"));
    ed_move_find->setToolTip(QStringLiteral("Поиск учащегося по фамилии"));
    // The search box switches to the Russian layout when clicked, since surnames are Cyrillic.
    api::RussianLayoutOnClick::install(ed_move_find);
    grid_list_people = newPupilGrid(this, "grid_list_people", z_list_people);
    popup_add_people = new QMenu(this);
    popup_add_people->setObjectName(QStringLiteral("popup_add_people"));
    P1 = newItem(popup_add_people, "P1", QStringLiteral("Зачислить"));
    popup_add_people->addSeparator();
    Y1 = newItem(popup_add_people, "Y1", QStringLiteral("Не отслеживать"));
    N1 = newItem(popup_add_people, "N1", QStringLiteral("Обновить список"));
    popup_add_people->addSeparator();
    B1 = newItem(popup_add_people, "B1", QStringLiteral("История движения "));

    // right: building, date, parallels, members, classes
    z_corpus = newQuery(this, "z_corpus");
    z_class = newQuery(this, "z_class");
    z_class_liter = newQuery(this, "z_class_liter");
    z_all_parallel = newQuery(this, "z_all_parallel");
    z_list_structure = newQuery(this, "z_list_structure");
    combo_corpus = new api::DbLookupCombo(this);
    combo_corpus->setObjectName(QStringLiteral("combo_corpus"));
    combo_corpus->setQuery(z_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    entry_calendar = api::datePicker(QStringLiteral("entry_calendar"), this);
    page_class = new QTabBar(this);
    page_class->setObjectName(QStringLiteral("page_class"));
    grid_structure = newPupilGrid(this, "grid_structure", z_list_structure);
    lbl_stat_human = new QLabel(kMembersCaption + QStringLiteral("0"), this);
    lbl_stat_human->setObjectName(QStringLiteral("lbl_stat_human"));
    page_class_liter = new QTabBar(this);
    page_class_liter->setObjectName(QStringLiteral("page_class_liter"));
    // The class-name tabs sit under the members, drawn with their tabs pointing down.
    page_class_liter->setShape(QTabBar::RoundedSouth);
    page_class_liter->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_people = new QMenu(this);
    popup_people->setObjectName(QStringLiteral("popup_people"));
    J1 = newItem(popup_people, "J1", QStringLiteral("Отчислить"));
    MoveItem = newItem(popup_people, "MoveItem", QStringLiteral("Перевод"));
    popup_people->addSeparator();
    N5 = newItem(popup_people, "N5", QStringLiteral("История движения"));
    popup_class_action = new QMenu(this);
    popup_class_action->setObjectName(QStringLiteral("popup_class_action"));
    add_class = newItem(popup_class_action, "add_class", QStringLiteral("Сформировать класс"));
    H1 = newItem(popup_class_action, "H1", QStringLiteral("Расформировать класс"));

    auto* left = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Поиск"), this));
    find->addWidget(ed_move_find, 1);
    left->addLayout(find);
    left->addWidget(grid_list_people, 1);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(combo_corpus, 1);
    top->addWidget(entry_calendar);
    right->addLayout(top);
    right->addWidget(page_class);
    right->addWidget(grid_structure, 1);
    right->addWidget(lbl_stat_human);
    right->addWidget(page_class_liter);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // a menu on the right click: the grids' rows (at their viewport) and the class tabs
    const auto popupOn = [this](QWidget* widget, QWidget* origin, QMenu* menu) {
        // Grids report positions in viewport coordinates and the tab bar in its own, so each menu
        // maps from its origin widget.
        api::connectAction(widget, &QWidget::customContextMenuRequested, this, [origin, menu](const QPoint& pos) {
            menu->popup(origin->mapToGlobal(pos));
        });
    };
    popupOn(grid_list_people, grid_list_people->viewport(), popup_add_people);
    popupOn(grid_structure, grid_structure->viewport(), popup_people);
    popupOn(page_class_liter, page_class_liter, popup_class_action);

    api::connectAction(combo_corpus, &QComboBox::activated, this, &MovementPage::combo_corpusChange);
    api::onDateChosen(entry_calendar, this, [this] { entry_calendarCloseUp(); });
    // Code-driven removeTab, addTab and setCurrentIndex also emit currentChanged; without this
    // guard a rebuild would re-enter page_classChange and re-read the members halfway through.
    api::connectAction(page_class, &QTabBar::currentChanged, this, [this] {
        if (!building_) page_classChange();
    });
    api::connectAction(page_class_liter, &QTabBar::currentChanged, this, [this] {
        if (!building_) page_class_literChange();
    });
    api::connectAction(ed_move_find, &QLineEdit::textEdited, this, &MovementPage::ed_move_findChange);
    api::connectAction(P1, &QAction::triggered, this, &MovementPage::P1Click);
    api::connectAction(J1, &QAction::triggered, this, &MovementPage::J1Click);
    api::connectAction(MoveItem, &QAction::triggered, this, &MovementPage::MoveItemClick);
    api::connectAction(add_class, &QAction::triggered, this, &MovementPage::add_classClick);
    api::connectAction(H1, &QAction::triggered, this, &MovementPage::H1Click);
    api::connectAction(Y1, &QAction::triggered, this, &MovementPage::Y1Click);
    api::connectAction(N1, &QAction::triggered, this, &MovementPage::N1Click);
    api::connectAction(B1, &QAction::triggered, this, &MovementPage::B1Click);
    api::connectAction(N5, &QAction::triggered, this, &MovementPage::N5Click);
}

// ------------------------------------------------------------------ view state

QString MovementPage::dateText() const { return api::toShortDate(entry_calendar->date()); }
int MovementPage::corpus() const { return combo_corpus->keyValue().toInt(); }
// The tab data holds the parallel number or class_id. With no tabs, currentIndex is -1, tabData
// gives an empty variant and the result is 0; the "Создать новый класс" tab also carries 0.
int MovementPage::activeParallel() const { return page_class->tabData(page_class->currentIndex()).toInt(); }
int MovementPage::activeClass() const { return page_class_liter->tabData(page_class_liter->currentIndex()).toInt(); }

// For example "5 А": the parallel tab's text, a blank, then the class tab's text.
QString MovementPage::activeClassCaption() const {
    return page_class->tabText(page_class->currentIndex()) + QStringLiteral(" ") +
           page_class_liter->tabText(page_class_liter->currentIndex());
}

// The page's own date change reads nothing: only a date the user chose does.
void MovementPage::setDate(const QDate& date) { entry_calendar->setDate(date); }

void MovementPage::activateParallel(int index) {
    // The rollback restores building_'s earlier value, so a call inside build_* leaves it true
    // until the outer guard ends.
    QScopedValueRollback guard(building_, true);
    page_class->setCurrentIndex(index);
}

void MovementPage::activateClass(int index) {
    QScopedValueRollback guard(building_, true);
    page_class_liter->setCurrentIndex(index);
}

void MovementPage::load_people() {
    // The search text plus "%" is a prefix pattern, so an empty box lists every pupil in no class
    // on the calendar date.
    api::Tapi_dm_lookups::Get_people_list_per_school_w_accounting(*z_list_people, ed_move_find->text() + QStringLiteral("%"),
                                                                  entry_calendar->date());
    layOutPupils(*grid_list_people);
}

// Returns false when the building has no parallels on the date. The class tabs are then replaced
// by one "Создать новый класс" tab with data 0 and the members query is closed, so activeClass
// reads 0.
bool MovementPage::build_parallel_tabs() {
    QScopedValueRollback guard(building_, true);
    api::Tapi_dm_lookups::get_list_parallel(*z_class, corpus(), dateText());
    while (page_class->count() > 0) page_class->removeTab(0);
    if (z_class->recordCount() == 0) {
        while (page_class_liter->count() > 0) page_class_liter->removeTab(0);
        page_class_liter->setTabData(page_class_liter->addTab(QStringLiteral("Создать новый класс")), 0);
        z_list_structure->close();
        return false;
    }
    for (z_class->first(); !z_class->eof(); z_class->next()) {
        const int paralel = int(z_class->field(QStringLiteral("paralel")).asInteger());
        // The tab text and the tab data are both the parallel number; activeParallel reads the
        // data.
        page_class->setTabData(page_class->addTab(QString::number(paralel)), paralel);
    }
    return true;
}

bool MovementPage::build_class_tabs() {
    QScopedValueRollback guard(building_, true);
    // Reads the active parallel tab, so that tab must be chosen before this call.
    api::Tapi_dm_lookups::get_list_class_name(*z_class_liter, corpus(), QString::number(activeParallel()), dateText());
    while (page_class_liter->count() > 0) page_class_liter->removeTab(0);
    // No class tabs are left, so activeClass reads 0 afterwards.
    if (z_class_liter->recordCount() == 0) return false;
    for (z_class_liter->first(); !z_class_liter->eof(); z_class_liter->next())
        page_class_liter->setTabData(page_class_liter->addTab(z_class_liter->field(QStringLiteral("name")).asString()),
                                     int(z_class_liter->field(QStringLiteral("class_id")).asInteger()));
    return true;
}

// The members of the active class on the date, then the pupils in no class.
void MovementPage::read_members() {
    // Class 0 comes from no class tab or the create-new tab: nothing is read and the count shows
    // 0.
    if (activeClass() == 0) {
        z_list_structure->close();
        lbl_stat_human->setText(kMembersCaption + QStringLiteral("0"));
    } else {
        database.prepare(*z_list_structure, QStringLiteral("class_members"));
        z_list_structure->param(QStringLiteral("on_date")).setText(dateText());
        z_list_structure->param(QStringLiteral("paralel_id")).setInteger(activeParallel());
        z_list_structure->param(QStringLiteral("class_id")).setInteger(activeClass());
        database.open(*z_list_structure);
        layOutPupils(*grid_structure);
        lbl_stat_human->setText(kMembersCaption + QString::number(z_list_structure->recordCount()));
    }
    // The date of the last successful read; entry_calendarCloseUp returns to it when a new date
    // has no classes.
    lastDate_ = entry_calendar->date();
    // The left list is reloaded with the same date, so both sides agree on the day shown.
    load_people();
}

// Used after an enrolment or a taking out: the parallel and class tabs stay on their remembered
// indices while they still exist. The parallel tabs themselves are not rebuilt.
void MovementPage::restoreTabs() {
    if (paralelIndex_ < page_class->count()) activateParallel(paralelIndex_);
    build_class_tabs();
    if (classIndex_ < page_class_liter->count()) activateClass(classIndex_);
    read_members();
}

// ------------------------------------------------------------------ opening

bool MovementPage::openOnServerDate() {
    // The date is set first because load_people and the later lookups all read the calendar.
    setDate(api::Tapi_dm::get_curr_date());
    load_people();
    api::Tapi_dm_lookups::get_list_corpus(*z_corpus);
    // Without a building the page keeps only the left list, and the caller gets false.
    if (z_corpus->recordCount() == 0) {
        api::warning(QStringLiteral(
            "В образовательном учреждении не найдено ни одного корпуса, создайте хотябы один и повторите попытку."));
        return false;
    }
    z_corpus->first();
    combo_corpus->setKeyValue(z_corpus->field(QStringLiteral("corpus_id")).asInteger());
    // Parallels across all buildings: none anywhere means no class exists yet.
    api::Tapi_dm_lookups::get_list_all_parallel(*z_all_parallel, dateText());
    if (z_all_parallel->recordCount() == 0) {
        api::warning(QStringLiteral(
            "В образовательном учреждении не найдено классов ни в одном из корпусов, создайте хотябы один и повторите попытку."));
        build_parallel_tabs();   // the tab "Создать новый класс": the first class is formed from it
        return false;
    }
    setDate(api::Tapi_dm::get_curr_date());
    bool found = build_parallel_tabs();
    // Walks the buildings from the second until one has parallels on the date, with the combo
    // following. With buildings A (no classes) and B (classes), B is shown.
    for (int row = 1; !found && row < z_corpus->recordCount(); ++row) {
        z_corpus->moveTo(row);
        combo_corpus->setKeyValue(z_corpus->field(QStringLiteral("corpus_id")).asInteger());
        found = build_parallel_tabs();
    }
    activateParallel(0);
    paralelIndex_ = 0;
    if (found) build_class_tabs();
    activateClass(0);
    classIndex_ = 0;
    // Remembered so that entry_calendarCloseUp can tell whether the class tabs changed with the
    // date.
    classCount_ = page_class_liter->count();
    read_members();
    return true;
}

// ------------------------------------------------------------------ view changes

void MovementPage::combo_corpusChange() {
    // On success the page resets to the first parallel and class. Otherwise the class tabs show
    // the create-new tab, the count shows 0 and the left list is not reloaded.
    if (build_parallel_tabs()) {
        activateParallel(0);
        paralelIndex_ = 0;
        build_class_tabs();
        activateClass(0);
        classIndex_ = 0;
        read_members();
        return;
    }
    lbl_stat_human->setText(kMembersCaption + QStringLiteral("0"));
    api::warning(kNoClassesOnDate);
}

void MovementPage::page_classChange() {
    build_class_tabs();
    // The class tabs are rebuilt for the parallel the user chose, and the class starts again at
    // the first.
    paralelIndex_ = page_class->currentIndex();
    activateClass(0);
    classIndex_ = 0;
    classCount_ = page_class_liter->count();
    read_members();
}

void MovementPage::page_class_literChange() {
    // The user chose a class tab; its index and the tab count are kept for later restoring.
    classCount_ = page_class_liter->count();
    classIndex_ = page_class_liter->currentIndex();
    read_members();
}

// The parallel index is kept if it still exists. The class index is kept only when the number of
// class tabs equals classCount_, taken as the same classes: 3 classes before and 4 on the new date
// select the first. A date with no parallels brings back lastDate_ and resets to the first
// parallel and class.
void MovementPage::entry_calendarCloseUp() {
    if (build_parallel_tabs()) {
        activateParallel(paralelIndex_ < page_class->count() ? paralelIndex_ : 0);
        build_class_tabs();
        if (page_class_liter->count() != classCount_) {
            activateClass(0);
            classIndex_ = 0;
            classCount_ = page_class_liter->count();
            read_members();
            return;
        }
        activateClass(classIndex_);
        read_members();
        return;
    }
    api::warning(kNoClassesOnDate);
    // setDate fires no date handler, so going back does not run this method again.
    setDate(lastDate_);
    build_parallel_tabs();
    activateParallel(0);
    paralelIndex_ = 0;
    build_class_tabs();
    activateClass(0);
    classIndex_ = 0;
    classCount_ = page_class_liter->count();
    read_members();
}

void MovementPage::ed_move_findChange() {
    // Each edit switches to the Russian layout and reloads with the new prefix.
    api::switchToRussianLayout();
    load_people();
}

void MovementPage::N1Click() { load_people(); }

// ------------------------------------------------------------------ operations

int MovementPage::accountOf(db::Query& list) const { return int(list.field(QStringLiteral("account_id")).asInteger()); }

QString MovementPage::fullNameOf(db::Query& list) const {
    return list.field(QStringLiteral("last_name")).asString() + QStringLiteral(" ") +
           list.field(QStringLiteral("first_name")).asString() + QStringLiteral(" ") +
           list.field(QStringLiteral("middle_name")).asString();
}

void MovementPage::P1Click() {
    if (!z_list_people->isOpen() || z_list_people->recordCount() == 0) {
        api::warning(QStringLiteral("Нельзя зачислить из пустого списка."));
        return;
    }
    // With no parallel tab there is no class to enrol into; the active class would read 0.
    if (page_class->count() == 0) {
        api::warning(QStringLiteral("Сначала создайте класс куда будут зачислены ученики."));
        return;
    }
    change_on_date(*z_list_people, QStringLiteral("Зачисление на дату"), "enrol", "date_in",
                   QStringLiteral("Учащийся успешно зачислен "));
}

void MovementPage::J1Click() {
    // Without members there is no one to take out, and no message is shown.
    if (!z_list_structure->isOpen() || z_list_structure->recordCount() == 0) return;
    change_on_date(*z_list_structure, QStringLiteral("Отчисление на дату"), "take_out_of_class", "date_out",
                   QStringLiteral("Учащийся отчислен из класса "));
}

// Enrolment into or taking out of the active class of the list's current pupil, on the date
// confirmed in Tfrm_confirm_enrol (the window's date offered): the call, its message, the
// lists read again.
void MovementPage::change_on_date(db::Query& list, const QString& caption, const char* statement, const char* dateParam,
                                  const QString& done) {
    // The statement and its date parameter differ between enrolment and taking out; the class is
    // always the active one.
    auto confirm = dialog<api::Tfrm_confirm_enrol>("Tfrm_confirm_enrol", this, caption);
    const int account = accountOf(list);
    confirm->lbl_account_id->setText(QString::number(account));
    confirm->lbl_full_name->setText(fullNameOf(list));
    confirm->lbl_full_class_name->setText(activeClassCaption());
    confirm->lbl_date_enrol->setText(QStringLiteral("на дату"));
    confirm->date_enrol->setText(dateText());
    confirm->exec();
    // A dialog that deleted itself or a missing confirmation tag on btn_go cancels everything.
    if (!confirm || api::tagOf(confirm->btn_go) != api::kTagConfirmed) return;
    // The date comes back from the dialog's text, so the user may change the offered date.
    const QDate date = api::fromShortDate(confirm->date_enrol->text());
    auto call = database.statement(QString::fromLatin1(statement));
    call->param(QStringLiteral("id_class")).setInteger(activeClass());
    call->param(QStringLiteral("id_people")).setInteger(account);
    call->param(QString::fromLatin1(dateParam)).setDate(date);
    database.exec(*call);
    api::info(done);
    // Re-reads on the remembered tabs rather than resetting to the first parallel and class.
    restoreTabs();
}

// Two dialogs run: the target class is chosen first, then the transfer is confirmed.
void MovementPage::MoveItemClick() {
    if (!z_list_structure->isOpen() || z_list_structure->recordCount() == 0) return;
    auto choice = dialog<api::Tfrm_ch_move>("Tfrm_ch_move", this, QStringLiteral("Выберите класс для перевода учащегося"));
    choice->on_date = entry_calendar->date().startOfDay();
    choice->corpus_id = corpus();
    choice->exec();
    if (!choice) return;
    const bool chosen = api::tagOf(choice->btn_go) == api::kTagConfirmed;
    const int target = choice->class_id;
    // The target's name is the current row of the choice dialog's list, empty when that list is
    // closed or empty.
    const QString targetName = choice->z_move_paralel->isOpen() && choice->z_move_paralel->recordCount() > 0
                                   ? choice->z_move_paralel->field(QStringLiteral("class_name")).asString()
                                   : QString();
    // Everything needed from the choice dialog has been copied, so it is freed before the
    // confirmation opens.
    delete choice.data();
    if (!chosen) return;

    auto confirm = dialog<api::Tfrm_confirm_move>("Tfrm_confirm_move", this, QStringLiteral("Перевод на дату"));
    const int account = accountOf(*z_list_structure);
    confirm->lbl_account_id->setText(QString::number(account));
    confirm->lbl_full_name->setText(fullNameOf(*z_list_structure));
    confirm->lbl_full_class_name->setText(targetName);
    confirm->lbl_class_from->setText(activeClassCaption());
    confirm->lbl_date_enrol->setText(QStringLiteral("на дату"));
    confirm->date_enrol->setText(dateText());
    confirm->exec();
    if (!confirm || api::tagOf(confirm->btn_go) != api::kTagConfirmed) return;
    const QDate date = api::fromShortDate(confirm->date_enrol->text());
    auto call = database.statement(QStringLiteral("move"));
    call->param(QStringLiteral("class_in")).setInteger(target);
    call->param(QStringLiteral("class_out")).setInteger(activeClass());
    call->param(QStringLiteral("people")).setInteger(account);
    call->param(QStringLiteral("date_move")).setDate(date);
    database.exec(*call);
    api::info(QStringLiteral("Учащийся успешно переведен в указанный класс "));
    // A transfer changes no classes, so only the members and the left list are re-read.
    read_members();
}

void MovementPage::add_classClick() {
    auto input = dialog<api::Tfrm_input>("Tfrm_input", this, QStringLiteral("Создание нового класса на дату"));
    const bool hadParallels = page_class->count() > 0;
    // The parallel is prefilled with the active parallel's text, or "1" when there are none yet.
    input->ed_head->setText(hadParallels ? page_class->tabText(page_class->currentIndex()) : QStringLiteral("1"));
    input->lbl_paralel->setText(QStringLiteral("Параллель"));
    input->lbl_class->setText(QStringLiteral("Класс"));
    // Remembered before the dialog so the same parallel can be selected again after the rebuild.
    paralelIndex_ = page_class->currentIndex();
    api::switchToRussianLayout();
    input->exec();
    if (input && api::tagOf(input->btn_input_add) == api::kTagConfirmed) {
        auto call = database.statement(QStringLiteral("form_class"));
        call->param(QStringLiteral("id_corpus")).setInteger(corpus());
        // The parallel goes as text, just as the user typed it; the date comes from the dialog's
        // own field.
        call->param(QStringLiteral("paralel_id")).setText(input->ed_head->text());
        call->param(QStringLiteral("class_name")).setText(input->ed_field->text());
        call->param(QStringLiteral("date_class")).setDate(api::fromShortDate(input->date_create_class->text()));
        api::setTag(input->btn_input_add, 0);
        database.exec(*call);
        api::info(QStringLiteral("Класс успешно сформирован "));
    }
    // The tabs are rebuilt whether or not a class was formed. With parallels before and after, the
    // remembered parallel is kept while it exists; a first parallel just created is selected; with
    // none, the create-new tab remains.
    const bool hasParallels = build_parallel_tabs();
    if (hadParallels && hasParallels) {
        activateParallel(paralelIndex_ < page_class->count() ? paralelIndex_ : 0);
        build_class_tabs();
        activateClass(0);
    } else if (hasParallels) {
        activateParallel(0);
        build_class_tabs();
        activateClass(0);
    }
    classIndex_ = 0;
    classCount_ = page_class_liter->count();
    read_members();
}

void MovementPage::H1Click() {
    // The members are re-read first, so the check sees the roll on the current date.
    read_members();
    if (z_list_structure->isOpen() && z_list_structure->recordCount() > 0) {
        api::warning(QStringLiteral("В классе, который вы хотите расформировать присутствуют ученики. Сначала выведите всех "
                                    "учеников из этого класса и попробуйте расформировать класс"));
        return;
    }
    auto confirm = dialog<api::Tfrm_destroy_class>("Tfrm_destroy_class", this, QStringLiteral("Расформирование класса на дату"));
    confirm->lbl_parallel->setText(page_class->tabText(page_class->currentIndex()));
    confirm->lbl_class_name->setText(page_class_liter->tabText(page_class_liter->currentIndex()));
    confirm->exec();
    if (!confirm || api::tagOf(confirm->btn_go) != api::kTagConfirmed) return;
    const QDate date = api::fromShortDate(confirm->date_destroy_class->text());
    auto call = database.statement(QStringLiteral("dissolve_class"));
    call->param(QStringLiteral("class_id")).setInteger(activeClass());
    call->param(QStringLiteral("date_restructure")).setDate(date);
    database.exec(*call);
    api::info(QStringLiteral("Класс успешно расформирован "));
    // Only the class tabs of the active parallel are rebuilt; the parallel tabs stay as they are.
    build_class_tabs();
    activateClass(0);
    classIndex_ = 0;
    classCount_ = page_class_liter->count();
    read_members();
}

void MovementPage::Y1Click() {
    if (!z_list_people->isOpen() || z_list_people->recordCount() == 0) return;
    if (api::ask(QStringLiteral("Вы действительно хотите прекратить отслеживание ученика ") + QStringLiteral("\n") +
                 fullNameOf(*z_list_people))) {
        auto update = database.statement(QStringLiteral("stop_tracking"));
        update->param(QStringLiteral("account_id")).setInteger(accountOf(*z_list_people));
        database.exec(*update);
    }
    // Reloaded even when the user declines.
    load_people();
}

void MovementPage::show_history(db::Query& list) {
    if (!list.isOpen() || list.recordCount() == 0) return;
    auto history = dialog<api::Tfrm_history_move>("Tfrm_history_move", this, QStringLiteral("История движения"));
    // The history is read for the current pupil of the given list, and the delete button is
    // offered.
    history->get_history_move(*history->z_history, accountOf(list));
    history->del_doc->setEnabled(true);
    const bool cancelled = history->exec() == QDialog::Accepted;
    delete history.data();
    if (cancelled) read_members();   // a cancelled document changed the roll shown
}

// The left list's pupil for B1, the active class's member for N5.
void MovementPage::B1Click() { show_history(*z_list_people); }
void MovementPage::N5Click() { show_history(*z_list_structure); }

}  // namespace pupilflow
