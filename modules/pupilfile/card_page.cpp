/*
 * Runs the school's pupil card page: a searchable list of the school's pupils on the left and, on
 * the right, a search for one pupil by name and birth date or by account number, whose results
 * fill z_single_analys in grid_single. Typing in the list search restarts a single-shot timer
 * whose timeout starts a background read, while get_list_people reloads at once and stops both.
 * Analysis fills the result through the numbered single_analysis statements and set_flag;
 * show_tmp_card reopens it, and the attr flag of the current row decides which of the three import
 * buttons is enabled. Imports, row removal, edits and deletes in the result each read it again.
 */
#include "card_page.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "abort.h"
#include "dates.h"
#include "db/background_read.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "flag_columns.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "name_checks.h"
#include "named.h"
#include "pupilfile_db.h"
#include "pupils/unit_ch_human_attr.h"
#include "pupils/unit_pupil_list.h"
#include "registry.h"
#include "session.h"
#include "today.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/russian_layout_on_click.h"
#include "pupils/unit_history_move.h"

namespace pupilfile {

namespace {

// Creates a named push button with a caption and an optional tooltip; with no hint the tooltip is
// set to an empty string.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    return b;
}

const QString kAddHint = QStringLiteral("Импорт учащегося в картотеку школы без добавления в общую картотеку");

// The pause in typing after which the school's list is searched.
constexpr int kSearchPause = 400;  // ms

}  // namespace

CardPage::CardPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_card"));

    // the school's card file
    ed_stud_find = named(new QLineEdit(this), "ed_stud_find");
    ed_stud_find->setToolTip(QStringLiteral("Поиск учащегося по фамилии"));
    api::RussianLayoutOnClick::install(ed_stud_find);
    z_people_list = named(new db::Query(this), "z_people_list");
    grid_list_people = named(new api::DbGrid(this), "grid_list_people");
    grid_list_people->setQuery(z_people_list);
    grid_list_people->setReadOnly(true);
    nav_people = named(new api::DbNavigator(this), "nav_people");
    nav_people->setQuery(z_people_list);
    using N = api::DbNavigator;
    nav_people->setVisibleButtons({N::First, N::Prior, N::Next, N::Last});
    popup_return_show = named(new QMenu(this), "popup_return_show");
    N7 = api::addMenuAction(popup_return_show, QStringLiteral("Вернуть отслеживание"), this, &CardPage::N7Click);
    N7->setObjectName(QStringLiteral("N7"));
    popup_return_show->addSeparator();
    N9 = api::addMenuAction(popup_return_show, QStringLiteral("История движения учащегося"), this, &CardPage::N9Click);
    N9->setObjectName(QStringLiteral("N9"));
    N10 = api::addMenuAction(popup_return_show, QStringLiteral("Изменение персональных данных"), this, &CardPage::N10Click);
    N10->setObjectName(QStringLiteral("N10"));
    // The personal-data request item is built but hidden, so its handler is only reachable if
    // something makes the action visible.
    N10->setVisible(false);
    grid_list_people->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_list_people, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_return_show->popup(grid_list_people->viewport()->mapToGlobal(pos));
    });
    timer_stud_find = named(new QTimer(this), "timer_stud_find");
    // Single-shot, so each keystroke restarts the same pause instead of queuing searches: typing
    // six letters quickly gives one search 400 ms after the last one.
    timer_stud_find->setSingleShot(true);
    timer_stud_find->setInterval(kSearchPause);
    read_people_list = new db::BackgroundRead(QStringLiteral("read_people_list"), this);
    // Enter searches at once; searchPeople stops the timer, so the pending timed search does not
    // repeat it.
    api::connectAction(ed_stud_find, &QLineEdit::textChanged, this, &CardPage::ed_stud_findChange);
    api::connectAction(ed_stud_find, &QLineEdit::returnPressed, this, &CardPage::searchPeople);
    api::connectAction(timer_stud_find, &QTimer::timeout, this, &CardPage::searchPeople);

    // one pupil searched in the general card file
    ed_last_name = named(new QLineEdit(this), "ed_last_name");
    ed_first_name = named(new QLineEdit(this), "ed_first_name");
    ed_middle_name = named(new QLineEdit(this), "ed_middle_name");
    for (QLineEdit* name : {ed_last_name, ed_first_name, ed_middle_name}) {
        api::RussianLayoutOnClick::install(name);
        // textEdited fires only for the user's own typing, so the setText below does not re-enter
        // this handler. The text is replaced only when withoutYo changed it, and the cursor is put
        // back where it was so typing continues in place.
        connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
            const QString plain = withoutYo(text);
            if (plain == text) return;
            const int at = name->cursorPosition();
            name->setText(plain);
            name->setCursorPosition(at);
        });
    }
    mask_date = named(new QLineEdit(this), "mask_date");
    // Every digit is required and blanks show as spaces, so an empty field reads as spaces and
    // dots; Button1Click trims it before converting.
    mask_date->setInputMask(QStringLiteral("99.99.9999; "));
    ed_find_by_id = named(new QLineEdit(this), "ed_find_by_id");
    btn_find_by_id = button(this, "btn_find_by_id", QStringLiteral("Поиск"));
    Button1 = button(this, "Button1", QStringLiteral("Анализ"), QStringLiteral("Поиск учащегося по базе данных"));
    Button2 = button(this, "Button2", QStringLiteral("Очистить"), QStringLiteral("Очистить поля для ввода текста"));
    btn_imprt_new = button(this, "btn_imprt_new", QStringLiteral("Добавить всех новых"),
                           QStringLiteral("Импорт учащихся в общую картотеку, затем в картотеку школы"));
    btn_imprt_partical_new = button(this, "btn_imprt_partical_new", QStringLiteral("Добавить частично совпавших"), kAddHint);
    btn_double = button(this, "btn_double", QStringLiteral("Добавить в картотеку"), kAddHint);
    z_single_analys = named(new db::Query(this), "z_single_analys");
    z_single_analys->setCachedUpdates(true);
    z_single_analys->beforeDelete = [this](db::Query& dataset) { confirmNavigatorDelete(dataset); };
    z_single_analys->beforePost = [this](db::Query& dataset) { z_single_analysBeforePost(dataset); };
    grid_single = named(new api::DbGrid(this), "grid_single");
    grid_single->setQuery(z_single_analys);
    // Column 6 gets the flag delegate up front; layoutSingleGrid later assigns the delegates again
    // by the actual position of the attr field.
    grid_single->setItemDelegateForColumn(6, new FlagDelegate(grid_single));
    nav_single = named(new api::DbNavigator(this), "nav_single");
    nav_single->setQuery(z_single_analys);
    nav_single->setVisibleButtons({N::First, N::Prior, N::Next, N::Last, N::Delete, N::Post, N::Cancel});
    popup_single = named(new QMenu(this), "popup_single");
    N4 = api::addMenuAction(popup_single, QStringLiteral("Удалить позицию"), this, &CardPage::N4Click);
    N4->setObjectName(QStringLiteral("N4"));
    // a row is removed only when the result has one
    connect(popup_single, &QMenu::aboutToShow, this,
            [this] { N4->setEnabled(z_single_analys->isOpen() && z_single_analys->recordCount() > 0); });
    grid_single->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_single, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_single->popup(grid_single->viewport()->mapToGlobal(pos));
    });
    // Moving through the result re-evaluates the buttons without disabling them when the new row
    // has no flag, unlike after a fresh load.
    connect(z_single_analys, &db::Query::currentChanged, this, [this] { setButtonsByFlag(false); });

    api::connectAction(Button1, &QPushButton::clicked, this, &CardPage::Button1Click);
    api::connectAction(Button2, &QPushButton::clicked, this, &CardPage::Button2Click);
    api::connectAction(btn_find_by_id, &QPushButton::clicked, this, &CardPage::btn_find_by_idClick);
    api::connectAction(btn_imprt_new, &QPushButton::clicked, this, &CardPage::btn_imprt_newClick);
    api::connectAction(btn_imprt_partical_new, &QPushButton::clicked, this, &CardPage::btn_imprt_partical_newClick);
    api::connectAction(btn_double, &QPushButton::clicked, this, &CardPage::btn_doubleClick);

    // layout: the list on the left, the search on the right
    auto* left = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Поиск"), this));
    find->addWidget(ed_stud_find, 1);
    left->addLayout(find);
    left->addWidget(grid_list_people, 1);
    left->addWidget(nav_people);

    auto* fields = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("Фамилия"), ed_last_name},
                                                  {QStringLiteral("Имя"), ed_first_name},
                                                  {QStringLiteral("Отчество"), ed_middle_name},
                                                  {QStringLiteral("Дата рождения"), mask_date}};
    for (int r = 0; r < rows.size(); ++r) {
        fields->addWidget(new QLabel(rows[r].first, this), r, 0);
        fields->addWidget(rows[r].second, r, 1);
    }
    auto* orLabel = new QLabel(QStringLiteral("ИЛИ"), this);
    QFont bold = orLabel->font();
    bold.setBold(true);
    orLabel->setFont(bold);
    fields->addWidget(orLabel, 4, 0);
    fields->addWidget(new QLabel(QStringLiteral("№ Счета"), this), 5, 0);
    auto* byId = new QHBoxLayout;
    byId->addWidget(ed_find_by_id, 1);
    byId->addWidget(btn_find_by_id);
    fields->addLayout(byId, 5, 1);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, btn_imprt_new, btn_imprt_partical_new, btn_double}) actions->addWidget(b);
    actions->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addLayout(actions);
    right->addWidget(grid_single, 1);
    right->addWidget(nav_single);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void CardPage::FormShow() {
    // Signals are blocked while clearing, so the clear does not start the search timer or cancel a
    // read; the synchronous load below is used instead.
    ed_stud_find->blockSignals(true);
    ed_stud_find->clear();
    ed_stud_find->blockSignals(false);
    get_list_people();
    // The import buttons stay off until an analysis result sets them from its flag.
    for (QPushButton* b : {btn_imprt_new, btn_imprt_partical_new, btn_double}) b->setEnabled(false);
}

QString CardPage::peopleFilter() const {
    const QString text = ed_stud_find->text();
    // A typed prefix becomes a LIKE pattern, e.g. "Ив" gives "Ив%"; empty text gives an empty
    // QString rather than "%".
    return text.isEmpty() ? QString() : text + u'%';
}

void CardPage::get_list_people() {
    // Stopping the timer and cancelling the background read keeps a pending search from later
    // replacing the rows loaded here.
    timer_stud_find->stop();
    read_people_list->cancel();
    // Loads the list synchronously, filtered by the current search text, then titles the columns.
    database.run([&] { api::Tapi_dm_lookups::Get_people_list_per_school_w_attr(*z_people_list, peopleFilter()); });
    layoutPeopleGrid();
}

void CardPage::ed_stud_findChange() {
    // The read is cancelled on every change, not only when the timer fires, so rows of an older
    // text never land after newer typing.
    read_people_list->cancel();  // its rows would be of an older text
    timer_stud_find->start();
}

void CardPage::searchPeople() {
    timer_stud_find->stop();
    database.run([&] {
        db::Query statement;
        api::Tapi_dm_lookups::prepare_people_list_per_school_w_attr(statement, peopleFilter());
        // the list shows its rows until those of the text typed have come
        read_people_list->start(statement, *z_people_list, database.whenRead([this] { layoutPeopleGrid(); }));
    });
}

void CardPage::layoutPeopleGrid() {
    const QList<QPair<QString, int>> columns = {{QStringLiteral("№ Счета"), 60},  {QStringLiteral("Фамилия"), 85},
                                                {QStringLiteral("Имя"), 85},      {QStringLiteral("Отчество"), 90},
                                                {QStringLiteral("Дата рождения"), 85}, {QStringLiteral("Отслеживание"), 85}};
    // Titles and widths are applied by field position and stop at whichever is shorter, the six
    // entries or the query's fields.
    for (int c = 0; c < columns.size() && c < z_people_list->fieldCount(); ++c) {
        grid_list_people->setColumnTitle(z_people_list->fieldName(c), columns[c].first);
        grid_list_people->setColumnWidthByName(z_people_list->fieldName(c), columns[c].second);
    }
    // The tracking delegate is installed only once, so repeated reloads do not create a new
    // delegate each time.
    if (!grid_list_people->itemDelegateForColumn(5))
        grid_list_people->setItemDelegateForColumn(5, new TrackingDelegate(grid_list_people));
}

void CardPage::N7Click() {
    // With an empty list there is no current account to act on.
    if (z_people_list->recordCount() == 0) return;
    const qint64 account = z_people_list->field(QStringLiteral("account_id")).asInteger();
    auto q = database.statement(QStringLiteral("restore_tracking"));
    q->param(QStringLiteral("account_id")).setInteger(account);
    database.exec(*q);
    // After the reload the loop walks the rows and stops on the restored pupil's account, leaving
    // the cursor there; if the account is absent the cursor ends at eof.
    get_list_people();
    for (z_people_list->first(); !z_people_list->eof(); z_people_list->next())
        if (z_people_list->field(QStringLiteral("account_id")).asInteger() == account) return;
}

void CardPage::N9Click() {
    if (z_people_list->recordCount() == 0) return;
    const int account = int(z_people_list->field(QStringLiteral("account_id")).asInteger());
    // A QPointer tracks the dialog, so if it is destroyed during exec the delete below gets a null
    // pointer, which is a no-op.
    QPointer<api::Tfrm_history_move> dialog =
        api::createRegistered<api::Tfrm_history_move>(QStringLiteral("Tfrm_history_move"), this);
    dialog->setWindowTitle(QStringLiteral("История движения"));
    dialog->get_global_history_move(*dialog->z_history, account);
    dialog->exec();
    delete dialog.data();
}

void CardPage::N10Click() {
    if (z_people_list->recordCount() == 0) return;
    const qint64 account = z_people_list->field(QStringLiteral("account_id")).asInteger();
    QPointer<api::Tfrm_ch_human_attr> dialog =
        api::createRegistered<api::Tfrm_ch_human_attr>(QStringLiteral("Tfrm_ch_human_attr"), this);
    dialog->setWindowTitle(QStringLiteral("Заявление на изменение персональных данных учащегося"));
    auto current = database.statement(QStringLiteral("get_people_attr_by_id"));
    current->param(QStringLiteral("p_account_id")).setInteger(account);
    // The current personal data is read fresh by account and shown both as the old value in the
    // labels and as the editable starting value in the edits.
    database.open(*current);
    const QStringList values = {current->field(QStringLiteral("x_last_name")).asString(),
                                current->field(QStringLiteral("x_first_name")).asString(),
                                current->field(QStringLiteral("x_middle_name")).asString(),
                                current->field(QStringLiteral("x_birth_day")).asString()};
    const QList<QLabel*> labels = {dialog->lbl_first_name, dialog->lbl_last_name, dialog->lbl_middle_name,
                                   dialog->lbl_birth_day};
    const QList<QLineEdit*> edits = {dialog->ed_last_name, dialog->ed_first_name, dialog->ed_middle_name,
                                     dialog->ed_birth_day};
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(values[i]);
        edits[i]->setText(values[i]);
    }
    dialog->exec();
    // If the dialog was destroyed while it ran, nothing is sent.
    if (!dialog) return;
    const bool accepted = api::tagOf(dialog->btn_save) == api::kTagConfirmed;
    QStringList typed;
    // The typed values are copied out before the dialog is deleted, because the line edits are
    // destroyed with it.
    for (QLineEdit* e : edits) typed << e->text();
    delete dialog.data();
    if (!accepted) return;
    auto request = database.statement(QStringLiteral("add_ch_human_attr"));
    request->param(QStringLiteral("account_id")).setInteger(account);
    request->param(QStringLiteral("lastname")).setText(typed[0]);
    request->param(QStringLiteral("firstname")).setText(typed[1]);
    request->param(QStringLiteral("middlename")).setText(typed[2]);
    request->param(QStringLiteral("birthdate")).setText(typed[3]);
    // The request records the signed-in user's name alongside the new data.
    request->param(QStringLiteral("username")).setText(api::userName());
    database.exec(*request);
}

// Counts matches for a statement that takes the three typed name fields and the given birth date,
// returning the scalar result as a 64-bit integer.
qint64 CardPage::countOf(const QString& statement, const QDate& birthDay) const {
    auto q = database.statement(statement);
    q->param(QStringLiteral("last_name")).setText(ed_last_name->text());
    q->param(QStringLiteral("first_name")).setText(ed_first_name->text());
    q->param(QStringLiteral("middle_name")).setText(ed_middle_name->text());
    q->param(QStringLiteral("birth_day")).setDate(birthDay);
    return database.scalar(*q).toLongLong();
}

void CardPage::insertPupil(const QString& statement, const QVariant& account, const QString& last,
                           const QString& first, const QString& middle, const QDate& birthDay) const {
    auto q = database.statement(statement);
    // The account is bound only when given; an invalid QVariant leaves p_account_id unset, as the
    // no-account inserts need.
    if (account.isValid()) q->param(QStringLiteral("p_account_id")).setInteger(account.toLongLong());
    q->param(QStringLiteral("last_name")).setText(last);
    q->param(QStringLiteral("first_name")).setText(first);
    q->param(QStringLiteral("middle_name")).setText(middle);
    q->param(QStringLiteral("birth_day")).setDate(birthDay);
    database.exec(*q);
}

bool CardPage::choosePupil(const QDate& birthDay) {
    QPointer<api::Tfrm_pupil_list> dialog =
        api::createRegistered<api::Tfrm_pupil_list>(QStringLiteral("Tfrm_pupil_list"), this);
    dialog->setWindowTitle(QStringLiteral("Список учащихся, удовлетворяющих критерию поиска"));
    // The candidate list is opened with the typed names and birth date, the same keys as the count
    // that led here.
    database.prepare(*dialog->z_pupil_list, QStringLiteral("single_analysis#5"));
    dialog->z_pupil_list->param(QStringLiteral("p_last_name")).setText(ed_last_name->text());
    dialog->z_pupil_list->param(QStringLiteral("p_first_name")).setText(ed_first_name->text());
    dialog->z_pupil_list->param(QStringLiteral("p_middle_name")).setText(ed_middle_name->text());
    dialog->z_pupil_list->param(QStringLiteral("p_birth_day")).setDate(birthDay);
    database.open(*dialog->z_pupil_list);
    const QList<QPair<QString, int>> columns = {{QStringLiteral("№ Счета"), 0},   {QStringLiteral("Фамилия"), 100},
                                                {QStringLiteral("Имя"), 100},     {QStringLiteral("Отчество"), 100},
                                                {QStringLiteral("Дата рождения"), 85}};
    for (int c = 0; c < columns.size(); ++c) {
        const QString field = dialog->z_pupil_list->fieldName(c);
        dialog->grid_pupil_list->setColumnTitle(field, columns[c].first);
        // A width of 0 means the column keeps its default width; only its title is set.
        if (columns[c].second) dialog->grid_pupil_list->setColumnWidthByName(field, columns[c].second);
    }
    dialog->exec();
    if (!dialog) return false;
    // Nothing is inserted unless the user confirmed through btn_save and the list has a current
    // row.
    const bool chosen = api::tagOf(dialog->btn_save) == api::kTagConfirmed && dialog->z_pupil_list->recordCount() > 0;
    if (chosen) {
        const db::Query& row = *dialog->z_pupil_list;
        // The chosen candidate's own stored name and date are inserted with its account, not the
        // typed ones; set_flag then runs on the result.
        insertPupil(QStringLiteral("single_analysis#6"), row.field(QStringLiteral("account_id")).asInteger(),
                    row.field(QStringLiteral("last_name")).asString(), row.field(QStringLiteral("first_name")).asString(),
                    row.field(QStringLiteral("middle_name")).asString(), row.field(QStringLiteral("birth_day")).asDate());
        database.exec(*database.statement(QStringLiteral("set_flag")));
    }
    delete dialog.data();
    return chosen;
}

void CardPage::Button1Click() {
    const QString message = singlePupilMessage(ed_last_name->text(), ed_first_name->text(), ed_middle_name->text(),
                                               mask_date->text(), api::today(), contacts_buh());
    if (!message.isEmpty()) {
        api::warning(message);
        api::abortSilently();
    }
    ed_last_name->setText(capitalised(ed_last_name->text()));
    ed_first_name->setText(capitalised(ed_first_name->text()));
    ed_middle_name->setText(capitalised(ed_middle_name->text()));
    // Names are capitalised in the edits first, so the count and insert statements below bind the
    // corrected text.
    const QDate birthDay = api::fromShortDate(mask_date->text().trimmed());

    database.run([&] {
        // A positive count from the first check stops the analysis with a warning before anything
        // is inserted.
        if (countOf(QStringLiteral("single_analysis#1"), birthDay) > 0) {
            api::warning(QStringLiteral("Ученик с таким Ф.И.О и датой рождения уже присутствует. Исправьте ошибку и повторите попытку."));
            api::abortSilently();
        }
        // When the second check finds nothing, the typed pupil is inserted into the result without
        // an account.
        if (countOf(QStringLiteral("single_analysis#2"), birthDay) == 0)
            insertPupil(QStringLiteral("single_analysis#3"), {}, ed_last_name->text(), ed_first_name->text(),
                        ed_middle_name->text(), birthDay);
        // More than one candidate hands the choice to the user; the return leaves only this
        // lambda, so show_tmp_card below still shows the result.
        if (countOf(QStringLiteral("single_analysis#4"), birthDay) > 1) {
            choosePupil(birthDay);
            return;
        }
        // the one exact match enters as a full match; the namesakes after it (not it again):
        // a namesake of another birth date comes as the typed name with no account
        qint64 exact = 0;
        auto single = database.statement(QStringLiteral("single_analysis#7"));
        single->param(QStringLiteral("last_name")).setText(ed_last_name->text());
        single->param(QStringLiteral("first_name")).setText(ed_first_name->text());
        single->param(QStringLiteral("middle_name")).setText(ed_middle_name->text());
        single->param(QStringLiteral("birth_day")).setDate(birthDay);
        database.open(*single);
        // Only a single exact match is taken, e.g. account 1200; with none, exact stays 0.
        if (single->recordCount() == 1) {
            exact = single->field(QStringLiteral("account_id")).asInteger();
            insertPupil(QStringLiteral("single_analysis#6"), exact, single->field(QStringLiteral("last_name")).asString(),
                        single->field(QStringLiteral("first_name")).asString(),
                        single->field(QStringLiteral("middle_name")).asString(),
                        single->field(QStringLiteral("birth_day")).asDate());
        }
        auto namesakes = database.statement(QStringLiteral("single_analysis#8"));
        namesakes->param(QStringLiteral("last_name")).setText(ed_last_name->text());
        namesakes->param(QStringLiteral("first_name")).setText(ed_first_name->text());
        namesakes->param(QStringLiteral("middle_name")).setText(ed_middle_name->text());
        namesakes->param(QStringLiteral("birth_day")).setDate(birthDay);
        database.open(*namesakes);
        for (namesakes->first(); !namesakes->eof(); namesakes->next()) {
            const bool unnamed = namesakes->field(QStringLiteral("account_id")).isNull();
            const qint64 account = namesakes->field(QStringLiteral("account_id")).asInteger();
            // Continuing the example, namesakes with accounts 1200 and 1350 insert only 1350; rows
            // with a null account are inserted with no account at all.
            if (!unnamed && account == exact) continue;
            insertPupil(QStringLiteral("single_analysis#9"), unnamed ? QVariant() : QVariant(account),
                        namesakes->field(QStringLiteral("last_name")).asString(),
                        namesakes->field(QStringLiteral("first_name")).asString(),
                        namesakes->field(QStringLiteral("middle_name")).asString(),
                        namesakes->field(QStringLiteral("birth_day")).asDate());
        }
        // set_flag runs once after all rows are in, before the result is shown.
        database.exec(*database.statement(QStringLiteral("set_flag")));
    });
    show_tmp_card();
}

void CardPage::Button2Click() {
    for (QLineEdit* e : {ed_last_name, ed_first_name, ed_middle_name, ed_find_by_id, mask_date}) e->clear();
}

void CardPage::btn_find_by_idClick() {
    const QString typed = ed_find_by_id->text();
    // Whitespace-only input counts as empty and is refused before any statement runs.
    if (typed.trimmed().isEmpty()) {
        api::warning(QStringLiteral("Не заполнено поле № счета, заполните поле и повторите попытку."));
        api::abortSilently();
    }
    const QString notFound = QStringLiteral("Лицевой счет ") + typed +
                             QStringLiteral(" не найден в базе, возможно, вы допустили ошибку при вводе номера счета.");
    bool number = false;
    // Only the success flag of the conversion is used; the account is later bound as trimmed text,
    // e.g. " 1200 " is sent as "1200".
    typed.trimmed().toInt(&number);
    database.run([&] {
        // The result is emptied before the number check, so a non-numeric entry also leaves an
        // empty result behind.
        database.exec(*database.statement(QStringLiteral("empty_human_tmp")));
        if (!number) {  // no account is written so
            api::warning(notFound);
            api::abortSilently();
        }
        auto found = database.statement(QStringLiteral("btn_find_by_idClick#1"));
        found->param(QStringLiteral("p_account_id")).setText(typed.trimmed());
        database.open(*found);
        if (found->recordCount() == 0) {
            api::warning(notFound);
            api::abortSilently();
        }
        insertPupil(QStringLiteral("single_analysis#6"), found->field(QStringLiteral("account_id")).asInteger(),
                    found->field(QStringLiteral("last_name")).asString(), found->field(QStringLiteral("first_name")).asString(),
                    found->field(QStringLiteral("middle_name")).asString(), found->field(QStringLiteral("birth_day")).asDate());
    });
    // The result is shown through its own statement rather than the default one used after an
    // analysis.
    show_tmp_card(QStringLiteral("btn_find_by_idClick#2"));
    auto log = database.statement(QStringLiteral("add_log_card_student"));
    log->param(QStringLiteral("p_schema_name")).setText(api::userName());
    // The log gets the text exactly as typed, untrimmed, together with the user's name.
    log->param(QStringLiteral("p_account_id")).setText(typed);
    database.exec(*log);
}

void CardPage::show_tmp_card(const QString& statement) {
    database.prepare(*z_single_analys, statement);
    database.open(*z_single_analys);
    // The layout with the account column is used after every show here; setButtonsByFlag(true)
    // also disables the buttons when there is no flagged row.
    layoutSingleGrid(true);
    setButtonsByFlag(true);
}

void CardPage::layoutSingleGrid(bool withAccount) {
    // The id field is hidden, and titles are applied from the second field on: with the account,
    // field 1 is titled "№ Счета", without it field 1 is titled "Фамилия".
    grid_single->setColumnHiddenByName(QStringLiteral("id"), true);
    const QStringList titles = withAccount
        ? QStringList{QStringLiteral("№ Счета"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                      QStringLiteral("Дата рождения"), QStringLiteral("Статус")}
        : QStringList{QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                      QStringLiteral("Дата рождения"), QStringLiteral("Статус")};
    for (int c = 0; c < titles.size() && c + 1 < z_single_analys->fieldCount(); ++c)
        grid_single->setColumnTitle(z_single_analys->fieldName(c + 1), titles[c]);
    const int flag = z_single_analys->fieldIndex(QStringLiteral("attr"));
    for (int c = 0; c < z_single_analys->fieldCount(); ++c)
        grid_single->setItemDelegateForColumn(c, c == flag ? new FlagDelegate(grid_single) : nullptr);
}

void CardPage::setButtonsByFlag(bool afterShow) {
    // No open result, no rows, or a null attr all count as having no flag.
    const bool none = !z_single_analys->isOpen() || z_single_analys->recordCount() == 0 ||
                      z_single_analys->field(QStringLiteral("attr")).isNull();
    if (none) {
        if (afterShow)
            for (QPushButton* b : {btn_imprt_new, btn_imprt_partical_new, btn_double}) b->setEnabled(false);
        return;
    }
    const qint64 flag = z_single_analys->field(QStringLiteral("attr")).asInteger();
    // Any value other than 0, 1 or 2 leaves the buttons exactly as they were.
    if (flag != 0 && flag != 1 && flag != 2) return;
    // Exactly one button is enabled per flag: 1 adds all new pupils, 2 the partially matched ones,
    // 0 the one already in the card file; e.g. attr 2 enables only the second.
    btn_imprt_new->setEnabled(flag == 1);
    btn_imprt_partical_new->setEnabled(flag == 2);
    btn_double->setEnabled(flag == 0);
}

void CardPage::btn_imprt_newClick() {
    if (z_single_analys->recordCount() == 0) return;
    // The statement takes no parameters, so it acts on the whole result, not on the current row;
    // both lists are then read again.
    database.exec(*database.statement(QStringLiteral("insert_new_people")));
    api::info(QStringLiteral("Записи успешно добавлены."));
    show_tmp_card();
    get_list_people();
}

void CardPage::moveCurrentToCardFile() {
    if (z_single_analys->recordCount() == 0) return;
    auto q = database.statement(QStringLiteral("move_people_from_another_school"));
    // The source account and the result row id both come from the current row of the result.
    q->param(QStringLiteral("account_src")).setInteger(z_single_analys->field(QStringLiteral("account_id")).asInteger());
    q->param(QStringLiteral("account_tmp")).setInteger(z_single_analys->field(QStringLiteral("id")).asInteger());
    database.exec(*q);
    api::info(QStringLiteral("Запись успешно добавлена."));
    show_tmp_card();
    get_list_people();
}

// Both buttons do the same move of the current row; only the flag that enables them differs.
void CardPage::btn_imprt_partical_newClick() { moveCurrentToCardFile(); }
void CardPage::btn_doubleClick() { moveCurrentToCardFile(); }

void CardPage::N4Click() {
    if (!z_single_analys->isOpen() || z_single_analys->recordCount() == 0) return;
    auto q = database.statement(QStringLiteral("remove_result_row"));
    // The row is removed by its id, then the result is read again through the default show.
    q->param(QStringLiteral("id")).setInteger(z_single_analys->field(QStringLiteral("id")).asInteger());
    database.exec(*q);
    show_tmp_card();
}

void CardPage::z_single_analysBeforePost(db::Query& dataset) {
    auto q = database.statement(QStringLiteral("z_single_analysBeforePost"));
    q->param(QStringLiteral("last_name")).setText(dataset.field(QStringLiteral("last_name")).asString());
    q->param(QStringLiteral("first_name")).setText(dataset.field(QStringLiteral("first_name")).asString());
    q->param(QStringLiteral("middle_name")).setText(dataset.field(QStringLiteral("middle_name")).asString());
    q->param(QStringLiteral("birth_day")).setDate(dataset.field(QStringLiteral("birth_day")).asDate());
    // The corrected name and date are written back to the result row identified by id.
    q->param(QStringLiteral("id")).setInteger(dataset.field(QStringLiteral("id")).asInteger());
    database.exec(*q);
    // the corrected person is flagged again once the post is through
    QTimer::singleShot(0, this, [this] {
        api::runGuarded([this] {
            database.exec(*database.statement(QStringLiteral("set_flag")));
            show_tmp_card();
        });
    });
}

void CardPage::confirmNavigatorDelete(db::Query& dataset) {
    const QString who = dataset.field(QStringLiteral("last_name")).asString() + u' ' +
                        dataset.field(QStringLiteral("first_name")).asString() + u' ' +
                        dataset.field(QStringLiteral("middle_name")).asString();
    // Declining aborts before the delete statement runs, so the row stays both in the database and
    // in the grid.
    if (!api::ask(QStringLiteral("Вы действительно хотите удалить ") + u'\n' + who + QStringLiteral(" ?")))
        api::abortSilently();
    auto q = database.statement(QStringLiteral("navigator_delete#1"));
    q->param(QStringLiteral("id_value")).setInteger(dataset.field(QStringLiteral("id")).asInteger());
    database.exec(*q);
    // the list is read again once the navigator has dropped the row
    QTimer::singleShot(0, this, [this] {
        api::runGuarded([this] {
            // The reload uses its own statement and the layout without the account column.
            database.prepare(*z_single_analys, QStringLiteral("navigator_delete#2"));
            database.open(*z_single_analys);
            layoutSingleGrid(false);
            setButtonsByFlag(true);
        });
    });
}

}  // namespace pupilfile
