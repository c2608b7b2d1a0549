// The documents tab: building, date, parallel and class tabs; finding, creating and
// loading the pay list of the building and day.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "abort.h"
#include "amount_text.h"
#include "documents_page.h"
#include "dates.h"
#include "dm_api.h"
#include "widgets/db_lookup_combo.h"
#include "lookups/dm_api_lookups.h"
#include "mealbook_db.h"
#include "messages.h"
#include "reports/meal_report_requests.h"
#include "widgets/pay_list_look.h"
#include "widgets/query_tabs.h"
#include "db/query.h"
#include "session.h"
#include "widgets/db_grid.h"
#include "today.h"
#include "user_action.h"
#include "widgets/named.h"
#include "widgets/date_picker.h"

namespace mealbook {

// Builds the page's widgets and layout and connects each signal through api::connectAction.
// Nothing is loaded here: the building list, tabs and grid stay empty until openWorkingDay or
// showDocument runs.
DocumentsPage::DocumentsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_documents"));

    // The building list behind the combo, keyed by corpus_id and shown by name. food_get_corpus
    // fills it and choose_building_with_classes walks it.
    z_corpus = new db::Query(QStringLiteral("z_corpus"), this);
    food_combo_corpus = api::named<api::DbLookupCombo>(QStringLiteral("food_combo_corpus"), this);
    food_combo_corpus->setQuery(z_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    food_combo_corpus->setMinimumWidth(280);
    // QComboBox::activated fires only on a user choice, so setKeyValue and setCurrentIndex calls
    // in this page never start food_combo_corpusCloseUp.
    api::connectAction(food_combo_corpus, &QComboBox::activated, this, [this] { food_combo_corpusCloseUp(); });

    food_calendar = api::datePicker(QStringLiteral("food_calendar"), this);
    // A click in the popup and editingFinished can both report the same change. Comparing with
    // lastGoodDate_ skips a date that is already the accepted one, so a date restored after a
    // refusal is not handled twice.
    api::connectAction(food_calendar->calendarWidget(), &QCalendarWidget::clicked, this, [this] {
        if (food_calendar->date() != lastGoodDate_) food_calendarCloseUp();
    });
    api::connectAction(food_calendar, &QDateEdit::editingFinished, this, [this] {
        if (food_calendar->date() != lastGoodDate_) food_calendarCloseUp();
    });

    food_page_class = api::named<QTabBar>(QStringLiteral("food_page_class"), this);
    food_page_class->setExpanding(false);
    // The refresh code fills and selects tabs under a QSignalBlocker, so only a user's switch
    // reaches these handlers and reloads the grid.
    api::connectAction(food_page_class, &QTabBar::currentChanged, this, [this] { food_page_classChange(); });
    food_page_class_liter = api::named<QTabBar>(QStringLiteral("food_page_class_liter"), this);
    food_page_class_liter->setExpanding(false);
    api::connectAction(food_page_class_liter, &QTabBar::currentChanged, this, [this] { food_page_class_literChange(); });

    auto* docCaption = new QLabel(QStringLiteral("Документ №"), this);
    lbl_doc_no = api::named<QLabel>(QStringLiteral("lbl_doc_no"), this);
    lbl_statistic = api::named<QLabel>(QStringLiteral("lbl_statistic"), this);
    // The class total stays on screen under the grid, however narrow the window and wherever
    // the grid is scrolled to.
    lbl_class_total = api::named<QLabel>(QStringLiteral("lbl_class_total"), this);
    lbl_class_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = lbl_class_total->font();
    totalFont.setBold(true);
    lbl_class_total->setFont(totalFont);

    z_pay_list = new db::Query(QStringLiteral("z_pay_list"), this);
    z_pay_list->setCachedUpdates(true);
    // The list is never edited as a table: a new row is cancelled at once.
    z_pay_list->beforeInsert = [](db::Query&) { api::abortSilently(); };
    grid_pay_list = new api::DbGrid(QStringLiteral("grid_pay_list"), z_pay_list, this);
    grid_pay_list->setReadOnly(true);
    grid_pay_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_pay_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sets the pay list delegate and the column title hints on the grid.
    api::installPayListLook(grid_pay_list);
    api::connectAction(grid_pay_list, &QAbstractItemView::doubleClicked, this, [this] { grid_pay_listDblClick(); });
    // customContextMenuRequested gives the position in viewport coordinates, so it is mapped from
    // the viewport, not from the grid.
    api::connectAction(grid_pay_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        showPupilMenu(grid_pay_list->viewport()->mapToGlobal(pos));
    });

    note_memo = api::named<QPlainTextEdit>(QStringLiteral("note_memo"), this);
    note_memo->setMaximumHeight(60);
    // A button gets a tooltip only when a hint text is given; Button3 and btn_orders have none.
    const auto makeButton = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        if (!hint.isEmpty()) button->setToolTip(hint);
        return button;
    };
    Button1 = makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"),
                         QStringLiteral("Записать примечаание к ведомости"));
    btn_go = makeButton(QStringLiteral("btn_go"), QStringLiteral("Выполнить"),
                        QStringLiteral("Выполнить действие с документом"));
    btn_print = makeButton(QStringLiteral("btn_print"), QStringLiteral("Печать"),
                           QStringLiteral("Вывести на печать ведомость на выдачу питания"));
    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("Легенда"), QString());
    SpeedButton2 = makeButton(QStringLiteral("SpeedButton2"), QStringLiteral("Стат-ка"),
                              QStringLiteral("Статистика по рационам в разрезе класса"));
    btn_orders = makeButton(QStringLiteral("btn_orders"), QStringLiteral("Заявки"), QString());
    // Stays disabled until set_child_yard_flag finds a building whose kind differs from the school
    // pay list report.
    btn_orders->setEnabled(false);
    api::connectAction(Button1, &QPushButton::clicked, this, &DocumentsPage::Button1Click);
    api::connectAction(btn_go, &QPushButton::clicked, this, &DocumentsPage::btn_goMouseUp);
    api::connectAction(btn_print, &QPushButton::clicked, this, &DocumentsPage::btn_printClick);
    api::connectAction(Button3, &QPushButton::clicked, this, &DocumentsPage::Button3Click);
    api::connectAction(SpeedButton2, &QPushButton::clicked, this, &DocumentsPage::SpeedButton2Click);
    api::connectAction(btn_orders, &QPushButton::clicked, this, &DocumentsPage::btn_ordersClick);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(food_combo_corpus);
    top->addWidget(new QLabel(QStringLiteral("Дата"), this));
    top->addWidget(food_calendar);
    top->addSpacing(12);
    top->addWidget(docCaption);
    top->addWidget(lbl_doc_no);
    top->addStretch(1);
    for (QPushButton* button : {btn_go, btn_print, SpeedButton2, Button3, btn_orders}) top->addWidget(button);

    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note_memo, 1);
    noteRow->addWidget(Button1, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(food_page_class);
    layout->addWidget(food_page_class_liter);
    layout->addWidget(grid_pay_list, 1);
    auto* statisticRow = new QHBoxLayout;
    statisticRow->addWidget(lbl_statistic, 1);
    statisticRow->addWidget(lbl_class_total);
    layout->addLayout(statisticRow);
    layout->addLayout(noteRow);

    // The post and rollback menu, which btn_go opens at the mouse position. Both items go through
    // changeStatus.
    popup_change_status = api::named<QMenu>(QStringLiteral("popup_change_status"), this);
    N2 = api::addMenuAction(popup_change_status, QStringLiteral("Провести документ"), this, &DocumentsPage::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    N3 = api::addMenuAction(popup_change_status, QStringLiteral("Откатить проводки"), this, &DocumentsPage::N3Click);
    N3->setObjectName(QStringLiteral("N3"));
}

// --- window state -------------------------------------------------------------------------

int DocumentsPage::currentCorpus() const { return food_combo_corpus->keyValue().toInt(); }
QString DocumentsPage::currentCorpusName() const { return food_combo_corpus->currentText(); }
QDate DocumentsPage::currentDate() const { return food_calendar->date(); }
QString DocumentsPage::currentDateText() const { return api::toShortDate(currentDate()); }

// Returns the data stored on the selected parallel tab, or 0 when no tab is selected (index -1,
// for example on an empty bar).
int DocumentsPage::currentParalel() const {
    const int index = food_page_class->currentIndex();
    return index < 0 ? 0 : food_page_class->tabData(index).toInt();
}

// Returns the class_id stored on the selected class tab, or 0 when there is none.
int DocumentsPage::currentClass() const {
    const int index = food_page_class_liter->currentIndex();
    return index < 0 ? 0 : food_page_class_liter->tabData(index).toInt();
}

// Returns the account_id of the grid's current row, or 0 when the list is closed or empty. Callers
// use 0 as "no pupil".
int DocumentsPage::current_pupil() const {
    if (!z_pay_list->isOpen() || z_pay_list->recordCount() == 0) return 0;
    return int(z_pay_list->field(QStringLiteral("account_id")).asInteger());
}

// Gives an empty QVariant in the same cases where current_pupil gives 0, so a read on an empty
// list never touches a field.
QVariant DocumentsPage::pupilField(const QString& name) const {
    if (!z_pay_list->isOpen() || z_pay_list->recordCount() == 0) return {};
    return z_pay_list->field(name).value();
}

// Leaves the cursor on the first row with this account. With no match, for example 0 or an account
// that left the class, the loop runs to the end and the cursor returns to the first row.
void DocumentsPage::select_pupil(int accountId) {
    for (z_pay_list->first(); !z_pay_list->eof(); z_pay_list->next())
        if (z_pay_list->field(QStringLiteral("account_id")).asInteger() == accountId) return;
    z_pay_list->first();
}

// The account has to be read before get_pay_list, because reopening the query moves the cursor.
void DocumentsPage::reload_keeping_pupil() {
    const int account = current_pupil();
    get_pay_list();
    select_pupil(account);
}

// Records the building and date last shown successfully. The calendar handlers compare with this
// date, and restore_good_state goes back to it.
void DocumentsPage::remember_good_state() {
    lastGoodDate_ = currentDate();
    lastGoodCorpus_ = currentCorpus();
}

// Before the first remember_good_state the date is invalid and the building is 0, so neither is
// restored.
void DocumentsPage::restore_good_state() {
    if (lastGoodDate_.isValid()) food_calendar->setDate(lastGoodDate_);
    if (lastGoodCorpus_) food_combo_corpus->setKeyValue(lastGoodCorpus_);
}

// --- reads of the current building and date ---------------------------------------------------

int DocumentsPage::check_pay_list() {
    // Asks whether a list exists for the current building and date. Every caller reads 0 as no
    // list.
    auto q = database.statement(QStringLiteral("check_pay_list"));
    q->param(QStringLiteral("on_date")).setDate(currentDate());
    q->param(QStringLiteral("corpus_id")).setInteger(currentCorpus());
    return database.scalar(*q).toInt();
}

// The document number of the current list; 0 shows as no number in show_doc_state.
int DocumentsPage::get_pay_list_number() {
    auto q = database.statement(QStringLiteral("get_pay_list_number"));
    q->param(QStringLiteral("on_date")).setDate(currentDate());
    q->param(QStringLiteral("corpus_id")).setInteger(currentCorpus());
    return database.scalar(*q).toInt();
}

// The list's status: changeStatus writes 4 on posting and 0 on rollback, and callers treat 4 as
// posted.
int DocumentsPage::check_status_pay_list() {
    auto q = database.statement(QStringLiteral("check_status_pay_list"));
    q->param(QStringLiteral("on_date")).setDate(currentDate());
    q->param(QStringLiteral("corpus_id")).setInteger(currentCorpus());
    return database.scalar(*q).toInt();
}

int DocumentsPage::analyst_check_status_pay_list() { return check_status_pay_list(); }

// Finds the date of a list by its number within a building; it reads neither the combo nor the
// calendar.
QDate DocumentsPage::get_pay_list_date_per_number(int corpus, int doc_no) {
    auto q = database.statement(QStringLiteral("get_pay_list_date_per_number"));
    q->param(QStringLiteral("doc_no")).setInteger(doc_no);
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    return database.scalar(*q).toDate();
}

QDate DocumentsPage::get_recent_date_pay_list(int corpus) {
    auto q = database.statement(QStringLiteral("get_recent_date_pay_list"));
    // the latest list up to the working day, the same day the window starts from
    q->param(QStringLiteral("on_date")).setDate(api::today());
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    return database.scalar(*q).toDate();
}

QDate DocumentsPage::get_class_date(int corpus) {
    // The date on which the building has a class roll. food_combo_corpusCloseUp offers it when the
    // chosen date has none.
    return database.scalar(QStringLiteral("get_class_date"), QStringLiteral("corpus_id"), corpus).toDate();
}

bool DocumentsPage::is_child_yard(int corpus) {
    // True for every building kind other than api::kSchoolPayListReport; the value enables the
    // orders button.
    return database.scalar(QStringLiteral("is_child_yard"), QStringLiteral("corpus_id"), corpus).toInt() != api::kSchoolPayListReport;
}

int DocumentsPage::check_lock_pay_list(int corpus) {
    // A result of 1 means posting and rollback are locked for the building; changeStatus then
    // names the admin from get_blocked_admin_name.
    return database.scalar(QStringLiteral("check_lock_pay_list"), QStringLiteral("id"), corpus).toInt();
}

QString DocumentsPage::get_blocked_admin_name(int corpus) {
    return database.scalar(QStringLiteral("get_blocked_admin_name"), QStringLiteral("id"), corpus).toString();
}

bool DocumentsPage::exists_refused_pay_list_date(const QDate& date) {
    auto q = database.statement(QStringLiteral("exists_refused_pay_list_date"));
    q->param(QStringLiteral("entry_date")).setDate(date);
    // The date is refused when the statement returns any row; the content of the rows is not read.
    database.open(*q);
    return q->recordCount() > 0;
}

QString DocumentsPage::get_note(int corpus, const QDate& date) {
    auto q = database.statement(QStringLiteral("get_note"));
    q->param(QStringLiteral("on_date")).setDate(date);
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    return database.scalar(*q).toString();
}

bool DocumentsPage::is_show_balance() {
    auto q = database.statement(QStringLiteral("is_show_balance"));
    // The setting is read at every call; any value other than the text "0" turns the balance
    // column on.
    return database.scalar(*q).toString() != QLatin1String("0");
}

int DocumentsPage::get_count_on_food() {
    auto q = database.statement(QStringLiteral("get_count_on_food"));
    // The date goes in as short date text here, as in get_pay_list, while the existence and status
    // checks pass it as a date.
    q->param(QStringLiteral("on_date")).setText(currentDateText());
    q->param(QStringLiteral("paralel_id")).setInteger(currentParalel());
    q->param(QStringLiteral("class_id")).setInteger(currentClass());
    database.open(*q);
    return q->recordCount();
}

// --- tabs -------------------------------------------------------------------------------------

void DocumentsPage::food_get_corpus() {
    // Reloads the buildings and selects the first one without user signals. Callers that need
    // another building set it afterwards.
    api::Tapi_dm_lookups::get_list_corpus(*z_corpus);
    if (z_corpus->recordCount() > 0) food_combo_corpus->setCurrentIndex(0);
}

void DocumentsPage::food_refresh_class() {
    db::Query list;
    // database.run logs a failure under the module's tag and raises it again, so a failed read
    // stops the caller before the tabs change.
    database.run([&] {
        api::Tapi_dm_lookups::get_list_parallel(list, currentCorpus(), currentDateText());
    });
    // The parallel value serves as both the tab text and its data; currentParalel converts the
    // data to an int.
    api::fillTabsFromRows(*food_page_class, list, QStringLiteral("paralel"), QStringLiteral("paralel"));
}

void DocumentsPage::food_refresh_class_liter() {
    // Blocks the class tab signals while tabs are removed and added, so
    // food_page_class_literChange does not reload the grid once per tab.
    const QSignalBlocker quiet(food_page_class_liter);
    const auto clear = [this] {
        while (food_page_class_liter->count() > 0) food_page_class_liter->removeTab(0);
    };
    // With no parallel selected, the class tabs are emptied and the whole calling chain stops
    // quietly. Callers such as refresh_tabs then skip everything after it.
    if (food_page_class->currentIndex() < 0) {
        clear();
        api::abortSilently();
    }
    db::Query list;
    database.run([&] {
        api::Tapi_dm_lookups::get_list_class_name(list, currentCorpus(), QString::number(currentParalel()),
                                                  currentDateText());
    });
    // The old tabs are cleared only after the read succeeds; a failing read leaves them in place.
    clear();
    // A parallel with no classes leaves an empty bar and stops the caller, so no list is loaded
    // for it.
    if (list.recordCount() == 0) api::abortSilently();
    api::fillTabsFromRows(*food_page_class_liter, list, QStringLiteral("name"), QStringLiteral("class_id"));
}

// Selects the first parallel and the first class quietly, so the caller decides when to load the
// grid. If food_refresh_class_liter stops, the first-class selection and the rest of the caller
// are skipped.
void DocumentsPage::refresh_tabs() {
    food_refresh_class();
    {
        const QSignalBlocker quiet(food_page_class);
        if (food_page_class->count() > 0) food_page_class->setCurrentIndex(0);
    }
    food_refresh_class_liter();
    const QSignalBlocker quiet(food_page_class_liter);
    if (food_page_class_liter->count() > 0) food_page_class_liter->setCurrentIndex(0);
}

// First checks that some parallel exists on the date in any building, then selects the first
// building in z_corpus order that has one. Returns false when none does; the combo then stays
// where it was. The loop moves the cursor of z_corpus.
bool DocumentsPage::choose_building_with_classes() {
    db::Query all;
    database.run([&] { api::Tapi_dm_lookups::get_list_all_parallel(all, currentDateText()); });
    if (all.recordCount() == 0) return false;
    for (z_corpus->first(); !z_corpus->eof(); z_corpus->next()) {
        const int corpus = int(z_corpus->field(QStringLiteral("corpus_id")).asInteger());
        db::Query parallels;
        database.run([&] {
            api::Tapi_dm_lookups::get_list_parallel(parallels, corpus, currentDateText());
        });
        if (parallels.recordCount() > 0) {
            food_combo_corpus->setKeyValue(corpus);
            return true;
        }
    }
    return false;
}

// A new parallel rebuilds the class tabs, selects the first class quietly and loads its list once.
void DocumentsPage::food_page_classChange() {
    food_refresh_class_liter();
    {
        const QSignalBlocker quiet(food_page_class_liter);
        food_page_class_liter->setCurrentIndex(0);
    }
    get_pay_list();
}

void DocumentsPage::food_page_class_literChange() { get_pay_list(); }

// --- opening ----------------------------------------------------------------------------------

void DocumentsPage::openWorkingDay() {
    // Opening order: buildings, a first list if the database has none, the working date, a
    // building with classes, the tabs, the roll update, the list, the note and the saved state.
    food_get_corpus();

    const QDate today = api::Tapi_dm::get_curr_date();
    // Any row for the selected building means some list exists. With none, a list for today is
    // created before the user is told.
    auto anyList = database.statement(QStringLiteral("Tfrm_mealbook.FormShow"));
    anyList->param(QStringLiteral("corpus_id")).setInteger(currentCorpus());
    database.open(*anyList);
    if (anyList->recordCount() == 0) {
        food_calendar->setDate(today);
        create_pay_list(currentCorpus());
        api::info(QStringLiteral("В базе данных не найдено ни одной ведомости. Ведомость на текущую дату будет создана автоматически."));
    }

    // Sets the date again, because the branch above only sets it when no list exists.
    food_calendar->setDate(today);
    // Without classes in any building, the page warns and stops, leaving the tabs and grid empty.
    const auto requireClasses = [this] {
        if (!choose_building_with_classes()) {
            api::warning(QStringLiteral("В образовательном учреждении не найдено классов ни в одном из корпусов, создайте хотябы один и повторите попытку."));
            api::abortSilently();
        }
    };
    // No list for today: on yes, a building with classes is chosen and a list created. That path
    // returns before update_class_structure and set_child_yard_flag, so the orders button keeps
    // its state.
    if (check_pay_list() == 0) {
        if (api::ask(QStringLiteral("Нет созданной ведомости на текущую дату. Создать ведомость ? "))) {
            requireClasses();
            refresh_tabs();
            create_pay_list(currentCorpus());
            get_pay_list();
            show_note();
            remember_good_state();
            return;
        }
        // On no, the page moves to the latest list date up to today. Without one it stays on
        // today.
        const QDate recent = get_recent_date_pay_list(currentCorpus());
        if (recent.isValid()) food_calendar->setDate(recent);
    }
    requireClasses();
    refresh_tabs();
    update_class_structure();
    get_pay_list();
    show_note();
    remember_good_state();
    set_child_yard_flag();
}

// Opens a given building and date directly, with the same refresh order as the normal path of
// openWorkingDay. It asks no question and creates no list unless the roll update does.
void DocumentsPage::showDocument(int corpus, const QDate& date) {
    food_combo_corpus->setKeyValue(corpus);
    food_calendar->setDate(date);
    refresh_tabs();
    update_class_structure();
    get_pay_list();
    remember_good_state();
    set_child_yard_flag();
    show_note();
}

// --- the document -----------------------------------------------------------------------------

void DocumentsPage::create_pay_list(int corpus) {
    // The date comes from the calendar, not from a parameter, so callers set the date before
    // calling. update_class_structure and update_class_roll also call this on an existing list to
    // bring its roll up to date.
    auto q = database.statement(QStringLiteral("create_pay_list"));
    q->param(QStringLiteral("on_date")).setText(currentDateText());
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    database.exec(*q);
}

// An unposted document is brought up to date with the class roll whenever it is shown.
void DocumentsPage::update_class_structure() {
    // Only status 4 is left alone; 0 or any other value re-runs create_pay_list for the current
    // building.
    if (check_status_pay_list() != 4) create_pay_list(currentCorpus());
}

// The price parts are the ones stored on the lines (the prices in force on the date while
// the list is not posted, the posted ones after), as posting and the prints read them.
void DocumentsPage::get_pay_list() {
    // A placeholder shown while the query runs; show_count_on_food replaces it once the list is
    // open.
    lbl_statistic->setText(QStringLiteral("Обработка данных.... "));
    // Reuses z_pay_list, the grid's own query, so the grid shows the new rows and its cursor
    // starts again.
    database.prepare(*z_pay_list, QStringLiteral("get_pay_list"));
    z_pay_list->param(QStringLiteral("on_date")).setText(currentDateText());
    z_pay_list->param(QStringLiteral("paralel_id")).setInteger(currentParalel());
    z_pay_list->param(QStringLiteral("class_id")).setInteger(currentClass());
    z_pay_list->param(QStringLiteral("corpus_id")).setInteger(currentCorpus());
    database.open(*z_pay_list);
    // Label, counts and total are all computed after the open, since they read the fresh rows and
    // status.
    show_doc_state();
    show_count_on_food();
    show_class_total();
    api::layOutPayList(grid_pay_list, is_show_balance());
}

// Stores the status in status_ and shows the number with its state. For example, number 12 with
// status 4 gives " 12 проведен", and number 0 with status 0 gives "  не проведен".
void DocumentsPage::show_doc_state() {
    const int number = get_pay_list_number();
    status_ = check_status_pay_list();
    const QString numberText = number ? QString::number(number) : QString();
    lbl_doc_no->setText(QStringLiteral(" ") + numberText +
                        (status_ != 0 ? QStringLiteral(" проведен") : QStringLiteral(" не проведен")));
}

// The first figure is the rows in the grid; the second is the rows from get_count_on_food for the
// same date, parallel and class.
void DocumentsPage::show_count_on_food() {
    lbl_statistic->setText(QStringLiteral("Учеников в классе ") + QString::number(z_pay_list->recordCount()) +
                           QStringLiteral(" / Установлено - ") + QString::number(get_count_on_food()));
}

// Sums the raw text of the total column row by row in kopecks. A row that does not parse adds 0,
// and a list without that column shows 0. For example, rows of 1250 and -300 kopecks show 950.
void DocumentsPage::show_class_total() {
    const int column = z_pay_list->fieldIndex(QStringLiteral("total"));
    qint64 kopecks = 0;
    for (int row = 0; column >= 0 && row < z_pay_list->recordCount(); ++row)
        kopecks += api::parseAmountKopecks(z_pay_list->rawTextAt(row, column), api::AmountSign::NegativeAllowed).value_or(0);
    lbl_class_total->setText(QStringLiteral("Итого по классу: ") + api::amountShown(kopecks));
}

void DocumentsPage::show_note() { note_memo->setPlainText(get_note(currentCorpus(), currentDate())); }

// Caches the building kind in childYard_ and enables the orders button from it.
void DocumentsPage::set_child_yard_flag() {
    childYard_ = is_child_yard(currentCorpus());
    btn_orders->setEnabled(childYard_);
}

// --- choosing a building or a date --------------------------------------------------------------

void DocumentsPage::food_combo_corpusCloseUp() {
    // The combo already shows the new building, so the status and existence checks below are for
    // the new building on the unchanged date.
    const int corpus = currentCorpus();
    const int status = check_status_pay_list();
    food_refresh_class();
    // The new building has no parallels on this date: the user may jump to the date of its roll
    // and create a list there.
    if (food_page_class->count() == 0) {
        const QDate classDate = get_class_date(corpus);
        if (api::ask(QStringLiteral("Невозможно создать ведомость на ") + currentDateText() +
                     QStringLiteral(" так как не найден состав учащихся в корпусе на указанную дату ") + QStringLiteral("\r") +
                     QStringLiteral("Сформированный списочный состав имеется на ") + api::toShortDate(classDate) +
                     QStringLiteral(" Создать ведомость ?"))) {
            food_calendar->setDate(classDate);
            refresh_tabs();
            create_pay_list(corpus);
            // The status is the one read before the date moved; only a list not posted on the old
            // date gets the roll update.
            if (status == 0) update_class_structure();
            get_pay_list();
        } else {
            // On refusal, the building list is reloaded (first building) and then the last good
            // building and date are restored, if any were saved.
            food_get_corpus();
            restore_good_state();
            refresh_tabs();
            if (status == 0) update_class_structure();
            get_pay_list();
        }
        show_note();
        return;
    }
    // Parallels exist but there is no list: on yes, one is created and the state is saved; on no,
    // the previous building and date come back. Neither branch updates the orders button.
    if (check_pay_list() == 0) {
        if (api::ask(QStringLiteral("Нет созданной ведомости на дату ") + currentDateText() +
                     QStringLiteral(" Создать ведомость ? "))) {
            refresh_tabs();
            create_pay_list(corpus);
            get_pay_list();
            remember_good_state();
        } else {
            food_get_corpus();
            restore_good_state();
            refresh_tabs();
            update_class_structure();
            get_pay_list();
        }
        show_note();
        return;
    }
    // A list exists: tabs, roll update, list, saved state, note and building kind, in this order.
    refresh_tabs();
    update_class_structure();
    get_pay_list();
    remember_good_state();
    show_note();
    set_child_yard_flag();
}

void DocumentsPage::food_calendarCloseUp() {
    // The status of the newly chosen date is read before anything reloads.
    const int status = check_status_pay_list();
    {
        const QSignalBlocker quiet(food_page_class_liter);
        if (food_page_class_liter->count() > 0) food_page_class_liter->setCurrentIndex(0);
    }
    // No list on the new date: on yes, it is created and loaded with the tabs of the old date, and
    // show_note is skipped. On no, the date goes back to lastGoodDate_.
    if (check_pay_list() == 0) {
        if (api::ask(QStringLiteral("Нет созданной ведомости на ") + currentDateText() +
                     QStringLiteral(" Создать ведомость ? "))) {
            create_pay_list(currentCorpus());
            get_pay_list();
            remember_good_state();
        } else {
            // Calendar signals are blocked, so restoring the date does not run this handler again.
            const QSignalBlocker quiet(food_calendar);
            food_calendar->setDate(lastGoodDate_);
            update_class_structure();
            get_pay_list();
        }
        return;
    }
    refresh_tabs();
    // Only a list not posted on the new date, status 0, gets the roll update before it loads.
    if (status == 0) update_class_structure();
    get_pay_list();
    remember_good_state();
    show_note();
}

}  // namespace mealbook
