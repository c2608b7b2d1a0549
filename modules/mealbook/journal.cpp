// The journal tab: a building's pay lists of a month, opened on the documents tab by a
// double-click.

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "abort.h"
#include "journal_page.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/digit_key_filter.h"
#include "dm_api.h"
#include "lookups/dm_api_lookups.h"
#include "mealbook_db.h"
#include "messages.h"
#include "db/query.h"
#include "session.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "user_action.h"
#include "widgets/month_year_choice.h"
#include "widgets/named.h"

namespace mealbook {

// Builds the building lookup, the month and year choice, the buttons and a read-only log grid with
// its navigator. Nothing is read from the server here: that waits for loadLookups and
// get_pay_list_log.
JournalPage::JournalPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_journal"));

    z_journal_corpus = new db::Query(QStringLiteral("z_journal_corpus"), this);
    db_journal_corpus = api::named<api::DbLookupCombo>(QStringLiteral("db_journal_corpus"), this);
    db_journal_corpus->setQuery(z_journal_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    db_journal_corpus->setMinimumWidth(280);

    // The period choice owns the month combo, its query and the year field; the page keeps them as
    // aliases only for the layout below.
    period_ = new api::MonthYearChoice(this, QStringLiteral("db_months"), QStringLiteral("z_months"), QStringLiteral("ed_year"));
    db_months = period_->months;
    z_months = period_->query;
    ed_year = period_->yearField;

    Button2 = api::named<QPushButton>(QStringLiteral("Button2"), QStringLiteral("Обновить"), this);
    Button2->setToolTip(QStringLiteral("Обновить информацию"));
    api::connectAction(Button2, &QPushButton::clicked, this, &JournalPage::Button2Click);
    bnt_print_journal = api::named<QPushButton>(QStringLiteral("bnt_print_journal"), QStringLiteral("Печать"), this);
    api::connectAction(bnt_print_journal, &QPushButton::clicked, this, &JournalPage::bnt_print_journalMouseUp);

    z_pay_list_log = new db::Query(QStringLiteral("z_pay_list_log"), this);
    grid_pay_list_log = new api::DbGrid(QStringLiteral("grid_pay_list_log"), z_pay_list_log, this);
    grid_pay_list_log->setReadOnly(true);
    // The log is only browsed, so a double-click starts no edit and instead opens the document.
    grid_pay_list_log->setEditTriggers(QAbstractItemView::NoEditTriggers);
    api::connectAction(grid_pay_list_log, &QAbstractItemView::doubleClicked, this, [this] { grid_pay_list_logDblClick(); });
    nav_pay_list_log = api::named<api::DbNavigator>(QStringLiteral("nav_pay_list_log"), this);
    nav_pay_list_log->setQuery(z_pay_list_log);
    using N = api::DbNavigator;
    // Only the moving buttons are shown, so no row of the log can be posted or deleted from here.
    nav_pay_list_log->setVisibleButtons({N::First, N::Prior, N::Next, N::Last});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(db_journal_corpus);
    top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
    top->addWidget(db_months);
    top->addWidget(new QLabel(QStringLiteral("Год"), this));
    top->addWidget(ed_year);
    top->addWidget(Button2);
    top->addWidget(bnt_print_journal);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_pay_list_log, 1);
    layout->addWidget(nav_pay_list_log, 0, Qt::AlignLeft);
}

void JournalPage::loadLookups() {
    api::Tapi_dm_lookups::get_list_corpus(*z_journal_corpus);
    // With no buildings the combo is given no current row.
    if (z_journal_corpus->recordCount() > 0) db_journal_corpus->setCurrentIndex(0);
    period_->fill();
}

int JournalPage::corpus() const { return db_journal_corpus->keyValue().toInt(); }
int JournalPage::month() const { return period_->month(); }
int JournalPage::year() const { return period_->year(); }

// Reads the log each time the tab becomes active or "Обновить" is pressed. The statement is
// prepared anew, bound with the year, month and building, and opened. The titles and widths are
// then set by field name on the opened result.
void JournalPage::get_pay_list_log() {
    database.prepare(*z_pay_list_log, QStringLiteral("get_pay_list_log"));
    z_pay_list_log->param(QStringLiteral("y")).setInteger(period_->year());
    z_pay_list_log->param(QStringLiteral("m")).setInteger(period_->month());
    z_pay_list_log->param(QStringLiteral("corpus_id")).setInteger(db_journal_corpus->keyValue().toInt());
    database.open(*z_pay_list_log);
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    // Titles are UTF-8 literals, hence fromUtf8; field names are ASCII, hence fromLatin1.
    static const Column kColumns[] = {
        {"doc_no", "№ документа", 80}, {"entry_date", "Дата", 70}, {"status", "Статус", 60}, {"note", "Примечание", 300}};
    for (const Column& column : kColumns) {
        grid_pay_list_log->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
        grid_pay_list_log->setColumnWidthByName(QString::fromLatin1(column.field), column.width);
    }
    // The building column stays hidden, but the double-click still reads it to open the document.
    grid_pay_list_log->setColumnHiddenByName(QStringLiteral("corpus"), true);
}

void JournalPage::Button2Click() {
    // Unlike a tab switch, the button goes through the period's requireYear before the log is read
    // again.
    period_->requireYear();
    get_pay_list_log();
}

// The menu comes from the window through showPrintMenu, which the window sets in its constructor.
// An empty std::function here would throw std::bad_function_call.
void JournalPage::bnt_print_journalMouseUp() { showPrintMenu(); }

// Opens the journal's document on the documents tab.
void JournalPage::grid_pay_list_logDblClick() {
    // A closed or empty log has no document to open, so the double-click does nothing. Otherwise
    // the current row's building and entry date go to the window's openDocument, which shows that
    // list on the documents tab.
    if (!z_pay_list_log->isOpen() || z_pay_list_log->recordCount() == 0) return;
    openDocument(int(z_pay_list_log->field(QStringLiteral("corpus")).asInteger()),
                 z_pay_list_log->field(QStringLiteral("entry_date")).asDate());
}

}  // namespace mealbook
