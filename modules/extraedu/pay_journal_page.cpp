/*
 * Builds the journal page and drives its one query, z_ae_journal, which readJournal prepares with
 * the month from the lookup combo and the year typed in ed_year. readMonth_ and readYear_ hold the
 * period last read successfully, so Button1Click can put the controls back when the user declines
 * to create documents. Creating documents and storing a note both go through calls and are
 * followed by a fresh read, and readAgainAt walks the new rows to make the stored document current
 * again. prepare must run before the first read, since it fills the months list and the year.
 */
#include "pay_journal_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "dm_api.h"
#include "extraedu_db.h"
#include "filter_row.h"
#include "messages.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/digit_key_filter.h"
#include "widgets/named.h"

namespace extraedu {

PayJournalPage::PayJournalPage(QWidget* parent) : AePage(parent) {
    setObjectName(QStringLiteral("tab_ae_journal"));
    z_months = new db::Query(QStringLiteral("z_months"), this);
    db_months = api::named<api::DbLookupCombo>(QStringLiteral("db_months"), this);
    db_months->setQuery(z_months, QStringLiteral("num_month"), QStringLiteral("month_name"));
    ed_year = api::named<QLineEdit>(QStringLiteral("ed_year"), this);
    api::DigitKeyFilter::install(ed_year);
    Button1 = api::named<QPushButton>(QStringLiteral("Button1"), QStringLiteral("Выбрать"), this);
    z_ae_journal = new db::Query(QStringLiteral("z_ae_journal"), this);
    grid_ae_journal = new api::DbGrid(QStringLiteral("grid_ae_journal"), z_ae_journal, this);
    grid_ae_journal->setReadOnly(true);
    popup_ae_journal = api::named<QMenu>(QStringLiteral("popup_ae_journal"), this);
    N11 = api::addMenuAction(popup_ae_journal, QStringLiteral("Обновить список групп"), this, &PayJournalPage::N11Click);
    N11->setObjectName(QStringLiteral("N11"));
    grid_ae_journal->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_ae_journal, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_ae_journal->popup(grid_ae_journal->viewport()->mapToGlobal(pos));
    });
    // Opens only when the documents page has set the handler and the journal holds a row, so the
    // handler never runs on a closed or empty journal.
    api::connectAction(grid_ae_journal, &QAbstractItemView::doubleClicked, this, [this] {
        if (openDocument && z_ae_journal->isOpen() && z_ae_journal->recordCount() > 0) openDocument();
    });
    memo_note = api::named<QPlainTextEdit>(QStringLiteral("memo_note"), this);
    memo_note->setMaximumHeight(60);
    Button2 = api::named<QPushButton>(QStringLiteral("Button2"), QStringLiteral("Записать"), this);
    filter_ = new FilterRow(z_ae_journal, QStringLiteral("x_ae_group_name"), QStringLiteral("ed_group_name"),
                            QStringLiteral("btn_group_filter"), QStringLiteral("btn_group_unfilter"), this);
    api::connectAction(Button1, &QPushButton::clicked, this, &PayJournalPage::Button1Click);
    api::connectAction(Button2, &QPushButton::clicked, this, &PayJournalPage::Button2Click);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Месяц"), this));
    bar->addWidget(db_months);
    bar->addWidget(new QLabel(QStringLiteral("Год"), this));
    bar->addWidget(ed_year);
    bar->addWidget(Button1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Группа"), this));
    bar->addWidget(filter_->box);
    bar->addWidget(filter_->btnSet);
    bar->addWidget(filter_->btnClear);
    bar->addStretch(1);
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Комментарий:"), this));
    note->addWidget(memo_note, 1);
    note->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_ae_journal, 1);
    layout->addLayout(note);
}

void PayJournalPage::prepare() {
    ed_year->setText(QString::number(api::Tapi_dm::get_current_year()));
    database.prepare(*z_months, QStringLiteral("pay_list_months"));
    // The month list is read for the year shown when the window opens; typing another year later
    // does not read it again here.
    z_months->param(QStringLiteral("year_id")).setInteger(ed_year->text().toInt());
    database.open(*z_months);
    db_months->setKeyValue(api::Tapi_dm::get_current_month());
    // Remembered before any journal read, so a declined creation on the first "Выбрать" falls back
    // to the current month and year.
    rememberPeriod();
}

int PayJournalPage::month() const { return db_months->keyValue().toInt(); }
int PayJournalPage::year() const { return ed_year->text().toInt(); }

void PayJournalPage::rememberPeriod() {
    readMonth_ = month();
    readYear_ = year();
}

void PayJournalPage::activate() {
    // The filter is pointed at the group name again on each activation, then the journal is read
    // and its period remembered.
    filter_->setField(QStringLiteral("x_ae_group_name"));
    readJournal();
    rememberPeriod();
}

void PayJournalPage::readUnlessRead() {
    // An open query is taken as the sign that the journal was read; it stays open from then on, so
    // this reads at most once.
    if (!z_ae_journal->isOpen()) activate();
}

void PayJournalPage::readJournal() {
    database.prepare(*z_ae_journal, QStringLiteral("get_list_ae_groups_pay"));
    z_ae_journal->param(QStringLiteral("month")).setInteger(month());
    z_ae_journal->param(QStringLiteral("year")).setInteger(year());
    database.open(*z_ae_journal);
    // Each entry names a query field, its Russian grid title (UTF-8) and width; x_group_id and
    // x_status stay in the query but are hidden from the grid.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"x_doc_no", "№ документа", 80},   {"x_entry_date", "Дата", 70},
                   {"x_ae_group_name", "Группа", 500}, {"x_teacher_name", "Преподаватель", 200},
                   {"x_status_name", "Статус", 80},    {"x_note", "Примечание", 150}};
    for (const auto& c : columns) {
        grid_ae_journal->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_ae_journal->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    grid_ae_journal->setColumnHiddenByName(QStringLiteral("x_group_id"), true);
    grid_ae_journal->setColumnHiddenByName(QStringLiteral("x_status"), true);
}

void PayJournalPage::readAgainAt(qint64 docNo) {
    readJournal();
    // The loop stops with the cursor on the matching row; e.g. rows with documents 10 and 15 and
    // docNo 15 leave the second row current. When the document is no longer in the period, the
    // first row becomes current.
    for (z_ae_journal->first(); !z_ae_journal->eof(); z_ae_journal->next())
        if (z_ae_journal->field(QStringLiteral("x_doc_no")).asInteger() == docNo) return;
    z_ae_journal->first();
}

void PayJournalPage::createDocuments() {
    auto create = calls.statement(QStringLiteral("create_doc_ae_pay"));
    create->param(QStringLiteral("x_month")).setInteger(month());
    create->param(QStringLiteral("x_year")).setInteger(year());
    calls.exec(*create);
}

void PayJournalPage::Button1Click() {
    readJournal();
    // The period has documents: it becomes the remembered period and nothing else happens.
    if (z_ae_journal->recordCount() > 0) {
        rememberPeriod();
        return;
    }
    if (api::messages().ask(QStringLiteral("Нет созданного документа за период. Создать документ ? "),
                            QStringLiteral("Вопрос"), api::MessageIcon::Warning)) {
        // Documents are created for the period in the controls, read, and that period is
        // remembered.
        createDocuments();
        readJournal();
        rememberPeriod();
        return;
    }
    // Declined: e.g. month 3 chosen with no documents and month 5 read before puts the combo back
    // to 5 and reads month 5 again, so the controls and the grid show the same period.
    db_months->setKeyValue(readMonth_);
    ed_year->setText(QString::number(readYear_));
    readJournal();
}

void PayJournalPage::N11Click() {
    // Creates for the period in the controls without asking; the remembered period is left as it
    // was.
    createDocuments();
    readJournal();
}

void PayJournalPage::Button2Click() {
    // Nothing to store against when the journal is closed or empty.
    if (!z_ae_journal->isOpen() || z_ae_journal->recordCount() == 0) return;
    // Taken before the store because readAgainAt reads the journal again and moves the cursor.
    const qint64 docNo = z_ae_journal->field(QStringLiteral("x_doc_no")).asInteger();
    auto store = calls.statement(QStringLiteral("store_note"));
    store->param(QStringLiteral("note")).setText(memo_note->toPlainText());
    store->param(QStringLiteral("p_doc_no")).setInteger(docNo);
    calls.exec(*store);
    readAgainAt(docNo);
}

}  // namespace extraedu
