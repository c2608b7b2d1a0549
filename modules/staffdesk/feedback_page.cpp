/*
 * Implements the feedback page: a read-only grid over z_feedback, filled by the feedback_list
 * statement for the two pickers' dates. A SearchColumn filter sits on the query, and a delegate
 * bolds rows whose x_status is 0. Status changes go through change_feedback_status, with 0 for
 * unread and 4 for read, and reloadOn then reads the list again and returns to the same feedback
 * id. The view dialog and the print button both build the Word form values from the current row
 * before any reload, and printFeedback marks the message read only when the form was shown.
 */
#include "feedback_page.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

#include "accounts/unit_fedback_view.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "list_sheet.h"
#include "registry.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/search_column.h"

namespace staffdesk {

namespace {

// This is the account number column, which activation and every reload restore as the search
// field.
const QString kDefaultField = QStringLiteral("x_account_id");

// Unread messages (status 0) in bold.
class UnreadBoldDelegate : public QStyledItemDelegate {
public:
    UnreadBoldDelegate(db::Query* query, QObject* parent) : QStyledItemDelegate(parent), query_(query) {}

protected:
    // x_status is looked up in the same row on every paint and compared as text. A value of "0"
    // bolds the row; any other value leaves the font as the base class set it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex status = index.siblingAtColumn(query_->fieldIndex(QStringLiteral("x_status")));
        if (status.isValid() && status.data().toString() == QLatin1String("0")) option->font.setBold(true);
    }

private:
    db::Query* query_;
};

}  // namespace

FeedbackPage::FeedbackPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_feedback"));
    feedback_beg_date = api::datePicker(QStringLiteral("feedback_beg_date"), this);
    feedback_end_date = api::datePicker(QStringLiteral("feedback_end_date"), this);
    btn_feedback_search = api::named<QPushButton>(QStringLiteral("btn_feedback_search"), QStringLiteral("Поиск"), this);
    btn_feedback_period =
        api::named<QPushButton>(QStringLiteral("btn_feedback_period"), QStringLiteral("Выбрать период"), this);
    lbl_feedback_filter = api::named<QLabel>(QStringLiteral("lbl_feedback_filter"), QStringLiteral("№ счета"), this);
    ed_feedback_filter = api::named<QLineEdit>(QStringLiteral("ed_feedback_filter"), this);
    btn_feedback_filter_set = api::named<QPushButton>(QStringLiteral("btn_feedback_filter_set"), QStringLiteral("Установить"), this);
    btn_feedback_filter_clear = api::named<QPushButton>(QStringLiteral("btn_feedback_filter_clear"), QStringLiteral("Снять"), this);
    btn_set_feedback_status_new =
        api::named<QPushButton>(QStringLiteral("btn_set_feedback_status_new"), QStringLiteral("Не прочитано"), this);
    btn_set_feedback_status_done =
        api::named<QPushButton>(QStringLiteral("btn_set_feedback_status_done"), QStringLiteral("Прочитано"), this);
    btn_feedback_print = api::named<QPushButton>(QStringLiteral("btn_feedback_print"), QStringLiteral("Печать отзыва"), this);
    z_feedback = new db::Query(QStringLiteral("z_feedback"), this);
    grid_feedback = new api::DbGrid(QStringLiteral("grid_feedback"), z_feedback, this);
    grid_feedback->setReadOnly(true);
    // With the grid read-only and without edit triggers, a double click never starts editing a
    // cell, so it reaches grid_feedbackDblClick.
    grid_feedback->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_feedback->setItemDelegate(new UnreadBoldDelegate(z_feedback, grid_feedback));
    search_ = new api::SearchColumn(grid_feedback, lbl_feedback_filter, ed_feedback_filter);
    search_->installAsFilter(z_feedback);

    api::connectAction(btn_feedback_search, &QPushButton::clicked, this, &FeedbackPage::btn_feedback_searchClick);
    api::connectAction(btn_feedback_period, &QPushButton::clicked, this, &FeedbackPage::btn_feedback_periodClick);
    api::connectAction(btn_feedback_filter_set, &QPushButton::clicked, this,
                       [this] { api::SearchColumn::refilter(z_feedback); });
    // The filter is applied again only after the text and titles are cleared, so every row is back
    // before the cursor moves to the first row and the search column returns to the account
    // number.
    api::connectAction(btn_feedback_filter_clear, &QPushButton::clicked, this, [this] {
        ed_feedback_filter->clear();
        search_->clearTitles();
        api::SearchColumn::refilter(z_feedback);
        z_feedback->first();
        search_->setField(kDefaultField);
    });
    api::connectAction(btn_set_feedback_status_new, &QPushButton::clicked, this, &FeedbackPage::btn_set_feedback_status_newClick);
    api::connectAction(btn_set_feedback_status_done, &QPushButton::clicked, this, &FeedbackPage::btn_set_feedback_status_doneClick);
    api::connectAction(btn_feedback_print, &QPushButton::clicked, this, &FeedbackPage::btn_feedback_printClick);
    api::connectAction(grid_feedback, &QAbstractItemView::doubleClicked, this, &FeedbackPage::grid_feedbackDblClick);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("С"), this));
    top->addWidget(feedback_beg_date);
    top->addWidget(new QLabel(QStringLiteral("по"), this));
    top->addWidget(feedback_end_date);
    top->addWidget(btn_feedback_search);
    top->addWidget(btn_feedback_period);
    top->addSpacing(12);
    top->addWidget(lbl_feedback_filter);
    top->addWidget(ed_feedback_filter);
    top->addWidget(btn_feedback_filter_set);
    top->addWidget(btn_feedback_filter_clear);
    top->addStretch(1);
    top->addWidget(btn_set_feedback_status_new);
    top->addWidget(btn_set_feedback_status_done);
    top->addWidget(btn_feedback_print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_feedback, 1);
}

// The pickers receive the period set for the document lists, so the first read uses that period.
void FeedbackPage::prepare() { setListPeriod(feedback_beg_date, feedback_end_date); }

void FeedbackPage::activate() {
    // Every activation reads the list again and resets the search field to the account number.
    loadList();
    search_->setField(kDefaultField);
}

void FeedbackPage::btn_feedback_searchClick() { loadList(); }

void FeedbackPage::btn_feedback_periodClick() {
    if (choosePeriodInDialog(feedback_beg_date, feedback_end_date)) loadList();
}

void FeedbackPage::loadList() {
    // The statement is prepared again before each read, so the dates bound below are the pickers'
    // dates at the moment of the call.
    database.prepare(*z_feedback, QStringLiteral("feedback_list"));
    z_feedback->param(QStringLiteral("beg_date")).setDate(feedback_beg_date->date());
    z_feedback->param(QStringLiteral("end_date")).setDate(feedback_end_date->date());
    database.open(*z_feedback);
    // Titles and widths are applied by field name after each open. A width of 0 leaves that
    // column's width untouched.
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    static const Column kColumns[] = {
        {"x_sent_date", "Дата", 0},     {"x_feedback_id", "Номер", 75}, {"parent_fio", "Представитель", 200},
        {"x_phone", "Телефон", 100},    {"x_email", "Эл почта", 150},   {"x_account_id", "№ счета", 75},
        {"x_pupil_fio", "Учащийся", 200}, {"x_edu_org", "ОУ", 150},     {"x_class", "Класс", 150},
        {"x_text", "Текст", 150}};
    for (const Column& column : kColumns) {
        grid_feedback->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
        if (column.width > 0) grid_feedback->setColumnWidthByName(QString::fromLatin1(column.field), column.width);
    }
    // The status and attachment id stay in the query for the bold rule and for the view's
    // attachment, but are hidden from the grid.
    grid_feedback->setColumnHiddenByName(QStringLiteral("x_status"), true);
    grid_feedback->setColumnHiddenByName(QStringLiteral("x_attach_id"), true);
}

int FeedbackPage::currentId() const {
    // 0 means there is no current message. Every caller returns on 0, so an empty list or a cursor
    // past the end does nothing.
    if (z_feedback->recordCount() == 0 || z_feedback->eof()) return 0;
    return int(z_feedback->field(QStringLiteral("x_feedback_id")).asInteger());
}

void FeedbackPage::setStatus(int feedbackId, int status) {
    // The statement is taken fresh and run at once; the callers reload the list themselves
    // afterwards.
    auto update = database.statement(QStringLiteral("change_feedback_status"));
    update->param(QStringLiteral("status")).setInteger(status);
    update->param(QStringLiteral("id")).setInteger(feedbackId);
    database.exec(*update);
}

void FeedbackPage::reloadOn(int feedbackId) {
    loadList();
    search_->setField(kDefaultField);
    // The rows are walked from the first to find the id, and the loop returns with the cursor on
    // that row. If the id is no longer in the period's list, the cursor goes back to the first
    // row.
    for (z_feedback->first(); !z_feedback->eof(); z_feedback->next())
        if (z_feedback->field(QStringLiteral("x_feedback_id")).asInteger() == feedbackId) return;
    z_feedback->first();
}

void FeedbackPage::btn_set_feedback_status_newClick() {
    const int id = currentId();
    if (id == 0) return;
    setStatus(id, 0);
    reloadOn(id);
}

void FeedbackPage::btn_set_feedback_status_doneClick() {
    const int id = currentId();
    if (id == 0) return;
    // This page writes 4 for read and 0 for unread, and the delegate bolds only 0.
    setStatus(id, 4);
    reloadOn(id);
}

void FeedbackPage::grid_feedbackDblClick() {
    const int id = currentId();
    if (id == 0) return;
    std::unique_ptr<api::Tfrm_fedback_view> dialog(
        api::createRegistered<api::Tfrm_fedback_view>(QStringLiteral("Tfrm_fedback_view"), this));
    dialog->setWindowTitle(QStringLiteral("Представитель ") + z_feedback->field(QStringLiteral("parent_fio")).asString() +
                           QStringLiteral(" Номер счета ") + z_feedback->field(QStringLiteral("x_account_id")).asString() +
                           QStringLiteral(" Номер телефона ") + z_feedback->field(QStringLiteral("x_phone")).asString());
    dialog->memo_feedback_view->setPlainText(z_feedback->field(QStringLiteral("x_text")).asString());
    // The load button is shown and enabled only when the row has an attachment id, which the view
    // receives as attach_id.
    const bool attached = !z_feedback->field(QStringLiteral("x_attach_id")).isNull();
    dialog->btn_load_doc->setEnabled(attached);
    dialog->btn_load_doc->setVisible(attached);
    if (attached) dialog->attach_id = int(z_feedback->field(QStringLiteral("x_attach_id")).asInteger());
    // The values are taken while the cursor is on this message, before the view runs and before
    // any status is written.
    const api::WordFormValues values = formValues();
    dialog->exec();
    // The print tag is read before the dialog is destroyed, because the tags live on its buttons.
    const bool print = api::tagOf(dialog->btn_print_feedback) == api::kTagConfirmed;
    // If both status buttons were tagged, "done" wins. If neither was tagged, the status stays as
    // it was.
    if (api::tagOf(dialog->btn_status_done) == api::kTagConfirmed)
        setStatus(id, 4);
    else if (api::tagOf(dialog->btn_status_new) == api::kTagConfirmed)
        setStatus(id, 0);
    dialog.reset();
    // When printing was chosen, printFeedback takes over the reload, and it reads the list again
    // only when the form was shown.
    if (print) return printFeedback(id, values);
    reloadOn(id);
}

void FeedbackPage::btn_feedback_printClick() {
    const int id = currentId();
    if (id == 0) return;
    printFeedback(id, formValues());
}

api::WordFormValues FeedbackPage::formValues() const {
    // Each pair maps a bookmark of feedback.dot to the query field whose text fills it, and every
    // value is taken as a string.
    static const std::pair<const char*, const char*> kBookmarks[] = {
        {"sent_date", "x_sent_date"}, {"parent_fio", "parent_fio"}, {"phone", "x_phone"},
        {"email", "x_email"},         {"pupil_fio", "x_pupil_fio"}, {"account_id", "x_account_id"},
        {"edu_org", "x_edu_org"},     {"class", "x_class"},         {"text", "x_text"}};
    api::WordFormValues values;
    for (const auto& [bookmark, field] : kBookmarks)
        values.emplace_back(QString::fromLatin1(bookmark), z_feedback->field(QString::fromLatin1(field)).asString());
    return values;
}

// The message is marked read only once its form was handed to a program: a form only saved
// (no word processor) or not made at all leaves the mark as it was.
void FeedbackPage::printFeedback(int feedbackId, const api::WordFormValues& values) {
    // database.run wraps the printing of the form, and only its shown flag is used here.
    const bool shown = database.run([&] { return api::printWordForm(QStringLiteral("feedback.dot"), values).shown; });
    if (!shown) return;
    // The wait cursor covers both the status write and the reload.
    api::WaitCursor wait;
    setStatus(feedbackId, 4);
    reloadOn(feedbackId);
}

}  // namespace staffdesk
