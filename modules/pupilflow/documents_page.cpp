/*
 * Shows one month's class movement documents in a read-only grid and rolls back every document
 * after a chosen one. prepare fills the month list and sets the current year and month.
 * btn_show_docsClick asks the server for the month's date range and opens get_move_pupil over it.
 * btn_return_to_docClick cancels the documents after the current row's number, then shows the same
 * month again so the grid reflects the roll-back.
 */
#include "documents_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "dm_api.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "pupilflow_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/digit_key_filter.h"

namespace pupilflow {

DocumentsPage::DocumentsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_documents"));
    ed_year = new QLineEdit(this);
    ed_year->setObjectName(QStringLiteral("ed_year"));
    // Only digits reach the year box, so the toInt in btn_show_docsClick reads a number; an empty
    // box gives 0.
    api::DigitKeyFilter::install(ed_year);
    z_months = new db::Query(this);
    z_months->setObjectName(QStringLiteral("z_months"));
    db_months = new api::DbLookupCombo(this);
    db_months->setObjectName(QStringLiteral("db_months"));
    // The key is num_month, so keyValue gives the month number passed to documents_period.
    db_months->setQuery(z_months, QStringLiteral("num_month"), QStringLiteral("month_name"));
    btn_show_docs = new QPushButton(QStringLiteral("Показать"), this);
    btn_show_docs->setObjectName(QStringLiteral("btn_show_docs"));
    z_move_docs = new db::Query(this);
    z_move_docs->setObjectName(QStringLiteral("z_move_docs"));
    grid_move_docs = new api::DbGrid(this);
    grid_move_docs->setObjectName(QStringLiteral("grid_move_docs"));
    grid_move_docs->setQuery(z_move_docs);
    grid_move_docs->setReadOnly(true);
    grid_move_docs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btn_return_to_doc = new QPushButton(QStringLiteral("Откатить документы до номера"), this);
    btn_return_to_doc->setObjectName(QStringLiteral("btn_return_to_doc"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Год"), this));
    top->addWidget(ed_year);
    top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
    top->addWidget(db_months);
    top->addWidget(btn_show_docs);
    top->addStretch();
    top->addWidget(btn_return_to_doc);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_move_docs, 1);
    api::connectAction(btn_show_docs, &QPushButton::clicked, this, &DocumentsPage::btn_show_docsClick);
    api::connectAction(btn_return_to_doc, &QPushButton::clicked, this, &DocumentsPage::btn_return_to_docClick);
}

void DocumentsPage::prepare() {
    api::Tapi_dm_lookups::get_list_months(ed_year, *z_months);
    ed_year->setText(QString::number(api::Tapi_dm::get_current_year()));
    db_months->setKeyValue(api::Tapi_dm::get_current_month());
}

// The documents of the chosen month: number, date, kind, pupil, classes, state, when written.
void DocumentsPage::btn_show_docsClick() {
    // documents_period turns the month and year into beg_date and end_date, read from its first
    // row.
    auto period = database.statement(QStringLiteral("documents_period"));
    period->param(QStringLiteral("month_id")).setInteger(db_months->keyValue().toInt());
    period->param(QStringLiteral("year_id")).setInteger(ed_year->text().toInt());
    database.open(*period);
    // Prepared afresh on each showing, so the range parameters are always bound to a new
    // statement.
    database.prepare(*z_move_docs, QStringLiteral("get_move_pupil"));
    z_move_docs->param(QStringLiteral("date_beg")).setDate(period->field(QStringLiteral("beg_date")).asDate());
    z_move_docs->param(QStringLiteral("date_end")).setDate(period->field(QStringLiteral("end_date")).asDate());
    database.open(*z_move_docs);
    static const struct { const char* field; const char* title; int width; } kColumns[] = {
        {"x_doc_no", "№", 60}, {"x_entry_date", "Дата", 75}, {"x_doc_name", "Документ", 150},
        {"x_account_id", "№ Счета", 80}, {"x_fio", "Ф.И.О", 220}, {"x_class_from", "Из класса", 110},
        {"x_class_to", "В класс", 110}, {"x_status", "Состояние", 90}, {"x_created", "Создан", 130}};
    // Titles and widths are set by field name after each open.
    for (const auto& c : kColumns) {
        grid_move_docs->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_move_docs->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
}

// Every active document numbered after the current row's is cancelled, newest first.
void DocumentsPage::btn_return_to_docClick() {
    // Without an open, non-empty list there is no current document number, so nothing happens and
    // no message is shown.
    if (!z_move_docs->isOpen() || z_move_docs->recordCount() == 0) return;
    const QString number = z_move_docs->field(QStringLiteral("x_doc_no")).asString();
    if (!api::ask(QStringLiteral("Отменить все документы движения после документа № ") + number + QStringLiteral("?")))
        return;
    auto call = database.statement(QStringLiteral("entry_return_to_docnum"));
    // The roll-back works by document number, not by grid row: the text of x_doc_no is converted
    // to an integer.
    call->param(QStringLiteral("doc_no")).setInteger(number.toInt());
    database.exec(*call);
    // Re-reads the same year and month, so cancelled documents show their new state.
    btn_show_docsClick();
}

}  // namespace pupilflow
