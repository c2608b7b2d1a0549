/*
 * Shows one building's pay list for one day as a read-only grid, filtered by parallel and class
 * tabs, with the list's number, status and note above and below it. open(), called with a school
 * schema, building and day, and the user's changes of building or day both check the pay-list
 * number first. A pair with no pay list gets the not-created warning, and user changes are then
 * taken back to lastCorpus_ and lastDay_. fillParallels builds the parallel tabs and the first
 * parallel's classes, and loadList reads the header values and reopens the grid for the chosen
 * tabs. filling_ is set while the code itself changes tabs or the date, so their change handlers
 * do not reload halfway.
 */
#include "pay_list_view_page.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "abort.h"
#include "dates.h"
#include "db/query.h"
#include "generic_dialogs/Unit_legend.h"
#include "messages.h"
#include "registry.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/date_chosen.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/pay_list_look.h"
#include "widgets/query_tabs.h"
#include "widgets/date_picker.h"

namespace staffdesk {

namespace {
const QString kNotCreated = QStringLiteral("Ведомость на эту дату еще не была создана.");
}

PayListViewPage::PayListViewPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_documents"));

    z_school_corpus = new db::Query(QStringLiteral("z_school_corpus"), this);
    db_school_corpus = api::named<api::DbLookupCombo>(QStringLiteral("db_school_corpus"), this);
    db_school_corpus->setQuery(z_school_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    db_school_corpus->setMinimumWidth(280);
    api::connectAction(db_school_corpus, &QComboBox::activated, this, &PayListViewPage::db_school_corpusCloseUp);
    analyst_calendar = api::datePicker(QStringLiteral("analyst_calendar"), this);
    // Only a date the user picks reloads the page; dates set while filling_ is set are ignored.
    api::onDateChosen(analyst_calendar, this, [this] {
        if (!filling_) analyst_calendarChange();
    });
    lbl_doc_no = api::named<QLabel>(QStringLiteral("lbl_doc_no"), this);
    lbl_status_pay_list = api::named<QLabel>(QStringLiteral("lbl_status_pay_list"), this);
    // The status label stays hidden until the first loadList fills it.
    lbl_status_pay_list->setVisible(false);
    analyst_page_class = api::named<QTabBar>(QStringLiteral("analyst_page_class"), this);
    analyst_page_class->setExpanding(false);
    api::connectAction(analyst_page_class, &QTabBar::currentChanged, this, [this] {
        if (!filling_) analyst_page_classChange();
    });
    analyst_page_class_liter = api::named<QTabBar>(QStringLiteral("analyst_page_class_liter"), this);
    analyst_page_class_liter->setExpanding(false);
    api::connectAction(analyst_page_class_liter, &QTabBar::currentChanged, this, [this] {
        if (!filling_) analyst_page_class_literChange();
    });
    analyst_note_memo = api::named<QPlainTextEdit>(QStringLiteral("analyst_note_memo"), this);
    analyst_note_memo->setMaximumHeight(60);
    btn_save_note = api::named<QPushButton>(QStringLiteral("btn_save_note"), QStringLiteral("Записать"), this);
    api::connectAction(btn_save_note, &QPushButton::clicked, this, &PayListViewPage::btn_save_noteClick);
    btn_legend = api::named<QPushButton>(QStringLiteral("btn_legend"), QStringLiteral("Легенда"), this);
    btn_print = api::named<QPushButton>(QStringLiteral("btn_print"), QStringLiteral("Печать"), this);
    api::connectAction(btn_legend, &QPushButton::clicked, this, &PayListViewPage::btn_legendClick);

    z_analyst_pay_list = new db::Query(QStringLiteral("z_analyst_pay_list"), this);
    Grid_analyst_p_list = new api::DbGrid(QStringLiteral("Grid_analyst_p_list"), z_analyst_pay_list, this);
    Grid_analyst_p_list->setReadOnly(true);
    Grid_analyst_p_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    api::installPayListLook(Grid_analyst_p_list);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(db_school_corpus);
    top->addWidget(new QLabel(QStringLiteral("Дата"), this));
    top->addWidget(analyst_calendar);
    top->addWidget(new QLabel(QStringLiteral("Ведомость №"), this));
    top->addWidget(lbl_doc_no);
    top->addWidget(lbl_status_pay_list);
    top->addStretch(1);
    top->addWidget(btn_legend);
    top->addWidget(btn_print);
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Примечание"), this));
    note->addWidget(analyst_note_memo, 1);
    note->addWidget(btn_save_note, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(analyst_page_class);
    layout->addWidget(analyst_page_class_liter);
    layout->addWidget(Grid_analyst_p_list, 1);
    layout->addLayout(note);
}

// The building's key from the combo; when no building is chosen, the key converts to 0.
int PayListViewPage::corpus() const { return db_school_corpus->keyValue().toInt(); }
QDate PayListViewPage::day() const { return analyst_calendar->date(); }
QString PayListViewPage::corpusName() const { return db_school_corpus->currentText(); }

int PayListViewPage::documentNumber() {
    return documentValue(QStringLiteral("analyst_get_pay_list_number"), corpus(), day()).toInt();
}

// Every header value is a scalar statement with the same date and building parameters, run in
// schema_, so open must have set the schema before any of these calls.
QVariant PayListViewPage::documentValue(const QString& statement, int corpusId, const QDate& date) {
    auto q = dayJournalDb.statement(statement, schema_);
    q->param(QStringLiteral("on_date")).setDate(date);
    q->param(QStringLiteral("corpus_id")).setInteger(corpusId);
    return dayJournalDb.scalar(*q);
}

bool PayListViewPage::open(const QString& schema, int corpusId, const QDate& date) {
    schema_ = schema;
    {
        // With the calendar's signals blocked and filling_ set, setting the date and building does
        // not start the change check. The building list is first reloaded for the new school's
        // schema, and only then is the requested building chosen.
        const QSignalBlocker quiet(analyst_calendar);
        filling_ = true;
        analyst_calendar->setDate(date);
        dayJournalDb.open(*z_school_corpus, QStringLiteral("get_list_corpus_selected_school"), schema_);
        db_school_corpus->setKeyValue(corpusId);
        filling_ = false;
    }
    fillParallels();
    // A missing pay list still loads the page, showing "не создана" and an empty grid, but the
    // method returns false and does not remember the pair as the last good one.
    if (documentValue(QStringLiteral("analyst_get_pay_list_number"), corpusId, date).toInt() == 0) {
        loadList();
        api::warning(kNotCreated);
        return false;
    }
    loadList();
    lastCorpus_ = corpusId;
    lastDay_ = date;
    return true;
}

void PayListViewPage::fillParallels() {
    // Both the tab title and its data come from the paralel field, and the first tab is chosen.
    // filling_ is cleared before fillClasses, which sets it again itself.
    filling_ = true;
    auto list = dayJournalDb.statement(QStringLiteral("analyst_get_parallels"), schema_);
    list->param(QStringLiteral("on_date")).setDate(day());
    list->param(QStringLiteral("corpus")).setInteger(corpus());
    dayJournalDb.open(*list);
    api::fillTabsFromRows(*analyst_page_class, *list, QStringLiteral("paralel"), QStringLiteral("paralel"));
    if (analyst_page_class->count() > 0) analyst_page_class->setCurrentIndex(0);
    filling_ = false;
    fillClasses();
}

void PayListViewPage::fillClasses() {
    filling_ = true;
    while (analyst_page_class_liter->count() > 0) analyst_page_class_liter->removeTab(0);
    const int index = analyst_page_class->currentIndex();
    if (index >= 0) {
        auto list = dayJournalDb.statement(QStringLiteral("analyst_get_classes"), schema_);
        list->param(QStringLiteral("on_date")).setDate(day());
        list->param(QStringLiteral("paralel_id")).setInteger(analyst_page_class->tabData(index).toInt());
        list->param(QStringLiteral("corpus")).setInteger(corpus());
        dayJournalDb.open(*list);
        api::fillTabsFromRows(*analyst_page_class_liter, *list, QStringLiteral("name"), QStringLiteral("class_id"));
        if (analyst_page_class_liter->count() > 0) analyst_page_class_liter->setCurrentIndex(0);
    }
    filling_ = false;
}

void PayListViewPage::loadList() {
    const int number = documentValue(QStringLiteral("analyst_get_pay_list_number"), corpus(), day()).toInt();
    // The number is shown after a leading space; 0 means there is no pay list.
    lbl_doc_no->setText(QStringLiteral(" ") + QString::number(number));
    analyst_note_memo->setPlainText(documentValue(QStringLiteral("analyst_get_note"), corpus(), day()).toString());
    const QVariant status = documentValue(QStringLiteral("analyst_check_status_pay_list"), corpus(), day());
    // A null status gives "не создана", 4 gives "проведена", and any other value gives "не
    // проведена".
    lbl_status_pay_list->setText(status.isNull() ? QStringLiteral("не создана")
                                 : status.toInt() == 4 ? QStringLiteral("проведена")
                                                       : QStringLiteral("не проведена"));
    lbl_status_pay_list->setVisible(true);
    const int parallel = analyst_page_class->currentIndex();
    const int cls = analyst_page_class_liter->currentIndex();
    dayJournalDb.prepare(*z_analyst_pay_list, QStringLiteral("analyst_get_pay_list"), schema_);
    z_analyst_pay_list->param(QStringLiteral("on_date")).setDate(day());
    // A missing parallel or class tab sends 0 for that filter.
    z_analyst_pay_list->param(QStringLiteral("paralel_id")).setInteger(parallel < 0 ? 0 : analyst_page_class->tabData(parallel).toInt());
    z_analyst_pay_list->param(QStringLiteral("class_id")).setInteger(cls < 0 ? 0 : analyst_page_class_liter->tabData(cls).toInt());
    dayJournalDb.open(*z_analyst_pay_list);
    api::layOutPayList(Grid_analyst_p_list, false);
}

// The calendar's signals are blocked while the last good date and building are restored; then the
// warning is shown and the page is reloaded for that pair.
void PayListViewPage::returnToLastGood() {
    {
        const QSignalBlocker quiet(analyst_calendar);
        analyst_calendar->setDate(lastDay_);
        db_school_corpus->setKeyValue(lastCorpus_);
    }
    api::warning(kNotCreated);
    fillParallels();
    loadList();
}

void PayListViewPage::db_school_corpusCloseUp() {
    // For example, if the user picks a day on which the building has no pay list, the number comes
    // back 0, the previous date and building return, the warning is shown, and the grid shows the
    // previous pay list again.
    if (documentValue(QStringLiteral("analyst_get_pay_list_number"), corpus(), day()).toInt() == 0) return returnToLastGood();
    lastCorpus_ = corpus();
    lastDay_ = day();
    fillParallels();
    loadList();
}

// A new date goes through the same check as a new building.
void PayListViewPage::analyst_calendarChange() { db_school_corpusCloseUp(); }

void PayListViewPage::analyst_page_classChange() {
    // A new parallel refills the class tabs before the grid, because loadList reads the current
    // class tab.
    fillClasses();
    loadList();
}

void PayListViewPage::analyst_page_class_literChange() { loadList(); }

// The note is written for the current building and day in the school's schema; the page is not
// reloaded afterwards.
void PayListViewPage::btn_save_noteClick() {
    auto update = dayJournalDb.statement(QStringLiteral("analyst_update_note"), schema_);
    update->param(QStringLiteral("note")).setText(analyst_note_memo->toPlainText());
    update->param(QStringLiteral("on_date")).setDate(day());
    update->param(QStringLiteral("corpus_id")).setInteger(corpus());
    dayJournalDb.exec(*update);
}

void PayListViewPage::btn_legendClick() {
    // The legend runs as a modal dialog. The QPointer becomes null if the dialog is destroyed
    // while it runs, and the delete then does nothing.
    QPointer<api::Tfrm_legend> legend = api::createRegistered<api::Tfrm_legend>(QStringLiteral("tfrm_legend"), this);
    legend->setWindowTitle(QStringLiteral("Легенда"));
    legend->exec();
    delete legend.data();
}

}  // namespace staffdesk
