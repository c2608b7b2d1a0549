/*
 * Shows and edits the lines of the pay-list document behind the journal page's current row, and
 * changes that document's status. openDocument first runs a server statement for the document,
 * then reads its lines into z_ae_pay_sp and fills the header. The document number, month, year and
 * group all come from the journal, so the journal's position decides which document is shown. Only
 * the hours column takes typing; each edited row is stored with its amount in one transaction when
 * it is posted, and the lines are read again afterwards through the event loop. The status menu
 * posts, unposts, deletes or restores the document, then reads the journal again at the same
 * document.
 */
#include "pay_document_page.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "abort.h"
#include "db/query.h"
#include "editable_columns.h"
#include "extraedu_db.h"
#include "messages.h"
#include "one_transaction.h"
#include "pay_journal_page.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/db_navigator.h"
#include "widgets/fixed_decimals_delegate.h"
#include "widgets/named.h"

namespace extraedu {

namespace {

// Status codes as compared with the document_status results and set through set_document_status;
// any other value is shown as its number.
constexpr int kNotPosted = 0;
constexpr int kDeleted = 3;
constexpr int kPosted = 4;

const QString kSeqNo = QStringLiteral("x_seq_no");

// For example, documentWords(4) gives "проведен", and an unlisted code such as 2 gives "2".
QString documentWords(int status) {
    switch (status) {
    case kPosted: return QStringLiteral("проведен");
    case kDeleted: return QStringLiteral("Удален");
    case kNotPosted: return QStringLiteral("не проведен");
    default: return QString::number(status);
    }
}

// Whole hours, not negative.
qint64 typedHours(const QVariant& value) {
    const QString text = value.toString().trimmed();
    bool whole = false;
    // toLongLong accepts only whole numbers, so "2.5", "" or "abc" fail and are refused with the
    // typed text quoted.
    const qint64 hours = text.toLongLong(&whole);
    if (!whole) {
        api::error(QStringLiteral("Количество часов должно быть целым числом: \"") + text + u'"');
        api::abortSilently();
    }
    // A negative whole number such as "-3" passes the parse and is refused here.
    if (hours < 0) {
        api::error(QStringLiteral("Количество часов не может быть отрицательным"));
        api::abortSilently();
    }
    return hours;
}

}  // namespace

PayDocumentPage::PayDocumentPage(PayJournalPage& journal, QWidget* parent) : AePage(parent), journal_(journal) {
    setObjectName(QStringLiteral("tab_ae_document"));
    db_list_ae_groups = api::named<api::DbLookupCombo>(QStringLiteral("db_list_ae_groups"), this);
    // The group list is the journal query itself, keyed by x_group_id, so its entries are the
    // journal's rows.
    db_list_ae_groups->setQuery(journal_.journal(), QStringLiteral("x_group_id"), QStringLiteral("x_ae_group_name"));
    lbl_doc_ae_num = api::named<QLabel>(QStringLiteral("lbl_doc_ae_num"), this);
    lbl_status_ae_pay_sp = api::named<QLabel>(QStringLiteral("lbl_status_ae_pay_sp"), this);
    lbl_teacher = api::named<QLabel>(QStringLiteral("lbl_teacher"), this);
    lbl_ae_group_sp_count = api::named<QLabel>(QStringLiteral("lbl_ae_group_sp_count"), this);
    btn_change_status = api::named<QPushButton>(QStringLiteral("btn_change_status"), QStringLiteral("Выполнить"), this);
    popup_change_ae_status = api::named<QMenu>(QStringLiteral("popup_change_ae_status"), this);
    N_post = api::addMenuAction(popup_change_ae_status, QStringLiteral("Провести документ"), this, &PayDocumentPage::N_postClick);
    N_post->setObjectName(QStringLiteral("N_post"));
    N_undo = api::addMenuAction(popup_change_ae_status, QStringLiteral("Откатить проводки"), this, &PayDocumentPage::N_undoClick);
    N_undo->setObjectName(QStringLiteral("N_undo"));
    N_delete = api::addMenuAction(popup_change_ae_status, QStringLiteral("Удалить документ"), this, &PayDocumentPage::N_deleteClick);
    N_delete->setObjectName(QStringLiteral("N_delete"));
    N_restore = api::addMenuAction(popup_change_ae_status, QStringLiteral("Восстановить документ"), this,
                                   &PayDocumentPage::N_restoreClick);
    N_restore->setObjectName(QStringLiteral("N_restore"));
    // The menu opens at the mouse position, not under the button.
    api::connectAction(btn_change_status, &QPushButton::clicked, this,
                       [this] { popup_change_ae_status->popup(QCursor::pos()); });

    z_ae_pay_sp = new db::Query(QStringLiteral("z_ae_pay_sp"), this);
    // The edited row is stored by the statements in beforePostLine, and the lines are then read
    // again.
    z_ae_pay_sp->setCachedUpdates(true);
    z_ae_pay_sp->beforePost = [this](db::Query& line) { beforePostLine(line); };
    // Any insert or delete on the lines is cancelled; only existing lines are edited.
    z_ae_pay_sp->beforeInsert = [](db::Query&) { api::abortSilently(); };
    z_ae_pay_sp->beforeDelete = [](db::Query&) { api::abortSilently(); };
    grid_ae_pay_sp = new api::DbGrid(QStringLiteral("grid_ae_pay_sp"), z_ae_pay_sp, this);
    grid_ae_pay_sp->setReadOnly(false);
    nav_ae_pay_sp = api::named<api::DbNavigator>(QStringLiteral("nav_ae_pay_sp"), this);
    nav_ae_pay_sp->setQuery(z_ae_pay_sp);
    nav_ae_pay_sp->setVisibleButtons({api::DbNavigator::First, api::DbNavigator::Prior, api::DbNavigator::Next,
                                      api::DbNavigator::Last, api::DbNavigator::Edit, api::DbNavigator::Post,
                                      api::DbNavigator::Cancel});
    popup_ae_pay_sp = api::named<QMenu>(QStringLiteral("popup_ae_pay_sp"), this);
    N_refresh_line = api::addMenuAction(popup_ae_pay_sp, QStringLiteral("Обновить данные из справочника"), this,
                                        &PayDocumentPage::N_refresh_lineClick);
    N_refresh_line->setObjectName(QStringLiteral("N_refresh_line"));
    grid_ae_pay_sp->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_ae_pay_sp, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_ae_pay_sp->popup(grid_ae_pay_sp->viewport()->mapToGlobal(pos));
    });
    // a group chosen in the list: the journal moves to its document
    api::connectAction(db_list_ae_groups, &QComboBox::activated, this, [this] {
        db::Query& rows = *journal_.journal();
        const QVariant group = db_list_ae_groups->keyValue();
        // Moves the journal's current row to the chosen group. If no row has that key, the journal
        // is left at eof and nothing opens.
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.field(QStringLiteral("x_group_id")).value() == group) break;
        // With group-list words, the header shows the teacher as read, even when empty, and shows
        // the journal row's status.
        if (!rows.eof()) openDocument(Words::GroupList);
    });

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Группа"), this));
    header->addWidget(db_list_ae_groups, 1);
    header->addWidget(new QLabel(QStringLiteral("№"), this));
    header->addWidget(lbl_doc_ae_num);
    header->addWidget(lbl_status_ae_pay_sp);
    header->addWidget(lbl_teacher);
    header->addWidget(lbl_ae_group_sp_count);
    header->addStretch(1);
    header->addWidget(btn_change_status);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(nav_ae_pay_sp);
    layout->addWidget(grid_ae_pay_sp, 1);
}

qint64 PayDocumentPage::docNo() const {
    db::Query& rows = *journal_.journal();
    // 0 for a closed or empty journal; openDocument and the status actions stop on 0.
    if (!rows.isOpen() || rows.recordCount() == 0) return 0;
    return rows.field(QStringLiteral("x_doc_no")).asInteger();
}

int PayDocumentPage::lineCount() const { return z_ae_pay_sp->isOpen() ? z_ae_pay_sp->recordCount() : 0; }

void PayDocumentPage::activate() {
    // The journal is read only if it has not been read yet, then the document of its current row
    // opens.
    journal_.readUnlessRead();
    openDocument(Words::Journal);
}

void PayDocumentPage::openFromJournal() { openDocument(Words::Document); }

void PayDocumentPage::openDocument(Words words) {
    // With no document, the lines are closed so the grid is empty.
    if (docNo() == 0) {
        z_ae_pay_sp->close();
        return;
    }
    // refresh_ae_doc_pay_sp runs first, for the journal's month, year and document, so the read
    // below sees its result.
    auto refresh = calls.statement(QStringLiteral("refresh_ae_doc_pay_sp"));
    refresh->param(QStringLiteral("x_month_id")).setInteger(journal_.month());
    refresh->param(QStringLiteral("x_year_id")).setInteger(journal_.year());
    refresh->param(QStringLiteral("x_doc_no")).setInteger(docNo());
    calls.exec(*refresh);
    readLines();
    showHeader(words);
}

void PayDocumentPage::readLines() {
    database.prepare(*z_ae_pay_sp, QStringLiteral("get_ae_pay_sp"));
    z_ae_pay_sp->param(QStringLiteral("month")).setInteger(journal_.month());
    z_ae_pay_sp->param(QStringLiteral("year")).setInteger(journal_.year());
    z_ae_pay_sp->param(QStringLiteral("x_doc_no")).setInteger(docNo());
    database.open(*z_ae_pay_sp);
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"x_account_id", "№ счета", 80},    {"x_full_name", "Ф.И.О", 250},
                   {"x_hours", "Кол-во часов", 75},     {"x_percent", "% Оплаты", 75},
                   {"x_price_ae_group", "Стоимость часа", 100}, {"x_ammount", "К оплате", 75}};
    for (const auto& c : columns) {
        grid_ae_pay_sp->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_ae_pay_sp->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    // x_seq_no identifies the line when it is stored and found again, but is not shown.
    grid_ae_pay_sp->setColumnHiddenByName(kSeqNo, true);
    // Applied after each open, since the read lays the columns out again. Only x_hours takes
    // typing, as text, and typedHours checks it on post.
    allowEditing(grid_ae_pay_sp, {QStringLiteral("x_hours")});
    // The money columns show two decimals; a column that columnOf does not find (-1) is skipped.
    for (const char* money : {"x_price_ae_group", "x_ammount"}) {
        const int column = grid_ae_pay_sp->columnOf(QString::fromLatin1(money));
        if (column >= 0) grid_ae_pay_sp->setItemDelegateForColumn(column, new api::FixedDecimalsDelegate(2, grid_ae_pay_sp));
    }
}

void PayDocumentPage::showHeader(Words words) {
    db::Query& rows = *journal_.journal();
    lbl_doc_ae_num->setText(QString::number(docNo()));
    // With document words, the status is read from the server through database
    // (document_status#2). With journal and group-list words, it is taken from the journal row's
    // x_status.
    if (words == Words::Document) {
        auto status = database.statement(QStringLiteral("document_status#2"));
        status->param(QStringLiteral("doc_no")).setInteger(docNo());
        lbl_status_ae_pay_sp->setText(documentWords(database.scalar(*status).toInt()));
    } else {
        showJournalStatus();
    }
    const QString teacher = rows.field(QStringLiteral("x_teacher_name")).asString();
    // "Преподаватель не указан" replaces an empty teacher only outside group-list words.
    if (words == Words::GroupList) lbl_teacher->setText(teacher);
    else lbl_teacher->setText(teacher.isEmpty() ? QStringLiteral("Преподаватель не указан") : teacher);
    showGroupChoice();
    showLineCount();
}

// The group list shows the journal's current group (the journal read again resets it).
void PayDocumentPage::showGroupChoice() {
    // Signals are blocked, so setting the key programmatically emits nothing from the combo.
    const QSignalBlocker quiet(db_list_ae_groups);
    db_list_ae_groups->setKeyValue(journal_.journal()->field(QStringLiteral("x_group_id")).value());
}

void PayDocumentPage::showJournalStatus() {
    const int status = int(journal_.journal()->field(QStringLiteral("x_status")).asInteger());
    // Journal status 4 reads "проведена"; every other value reads "не проведена".
    lbl_status_ae_pay_sp->setText(status == kPosted ? QStringLiteral("проведена") : QStringLiteral("не проведена"));
}

void PayDocumentPage::showLineCount() {
    lbl_ae_group_sp_count->setText(QStringLiteral("Всего в группе: - ") + QString::number(lineCount()));
}

int PayDocumentPage::documentStatus() {
    // Read through calls, so a failure reaches the program's handler as the server raised it.
    auto status = calls.statement(QStringLiteral("document_status#1"));
    status->param(QStringLiteral("d_no")).setInteger(docNo());
    return calls.scalar(*status).toInt();
}

bool PayDocumentPage::refusedForStatus() {
    const int status = documentStatus();
    // A not-posted or unknown status allows editing; posted (4) and deleted (3) are refused with a
    // warning.
    if (status != kPosted && status != kDeleted) return false;
    api::warning(QStringLiteral("Для редактирования документа его статус должен быть не проведенным. Документы со "
                                "статусом \"проведен\" или \"удален\" нельзя редактировать"));
    return true;
}

// The line and its amount together: the hours and percentage, then the server's amount.
void PayDocumentPage::storeHours(qint64 seqNo, qint64 account, qint64 hours, qint64 percent) {
    // Both statements run in one transaction that is committed only at the end; if either call
    // raises, commit is not reached.
    api::OneTransaction work;
    auto update = calls.statement(QStringLiteral("store_hours#1"));
    update->param(QStringLiteral("x_hours")).setInteger(hours);
    update->param(QStringLiteral("x_precent")).setInteger(percent);
    update->param(QStringLiteral("account_id")).setInteger(account);
    update->param(QStringLiteral("seq_no")).setInteger(seqNo);
    calls.exec(*update);
    auto attributes = calls.statement(QStringLiteral("store_hours#2"));
    attributes->param(QStringLiteral("seq_no")).setInteger(seqNo);
    attributes->param(QStringLiteral("account_id")).setInteger(account);
    attributes->param(QStringLiteral("x_month_id")).setInteger(journal_.month());
    attributes->param(QStringLiteral("x_year_id")).setInteger(journal_.year());
    attributes->param(QStringLiteral("x_hours")).setInteger(hours);
    attributes->param(QStringLiteral("x_precent")).setInteger(percent);
    // The group id comes from the journal's current row.
    attributes->param(QStringLiteral("x_group_id"))
        .setInteger(journal_.journal()->field(QStringLiteral("x_group_id")).asInteger());
    calls.exec(*attributes);
    work.commit();
}

void PayDocumentPage::goToLine(qint64 seqNo) {
    // Finds the line by sequence number; when it is gone, the first line becomes current.
    for (z_ae_pay_sp->first(); !z_ae_pay_sp->eof(); z_ae_pay_sp->next())
        if (z_ae_pay_sp->field(kSeqNo).asInteger() == seqNo) return;
    z_ae_pay_sp->first();
}

void PayDocumentPage::beforePostLine(db::Query& line) {
    // Only edits of existing rows are stored, since inserts are cancelled before they reach here.
    if (line.state() != db::Query::State::Edit) return;
    if (refusedForStatus()) {
        // The edit is cancelled before the abort, so the row goes back to its stored values.
        line.cancel();
        api::abortSilently();
    }
    // The typed text is parsed here: "8" stores 8 hours, while "8.5" or "-1" are refused before
    // anything is sent.
    const qint64 hours = typedHours(line.field(QStringLiteral("x_hours")).value());
    const qint64 seqNo = line.field(kSeqNo).asInteger();
    // The percentage is taken from the row as read; it is not typed.
    storeHours(seqNo, line.field(QStringLiteral("x_account_id")).asInteger(), hours,
               line.field(QStringLiteral("x_percent")).asInteger());
    // the lines are read again once the edit is over
    QTimer::singleShot(0, this, [this, seqNo] {
        api::runGuarded([this, seqNo] {
            readLines();
            goToLine(seqNo);
            showJournalStatus();
            showLineCount();
        });
    });
}

void PayDocumentPage::N_refresh_lineClick() {
    // Refused on an empty document, and on a posted or deleted one, which also shows a warning.
    if (lineCount() == 0 || refusedForStatus()) return;
    const qint64 seqNo = z_ae_pay_sp->field(kSeqNo).asInteger();
    const qint64 account = z_ae_pay_sp->field(QStringLiteral("x_account_id")).asInteger();
    // After refresh_ae_precent_pay, the lines are read again so the line's current x_percent can
    // be passed to storeHours.
    auto refresh = calls.statement(QStringLiteral("refresh_ae_precent_pay"));
    refresh->param(QStringLiteral("x_seq_no")).setInteger(seqNo);
    refresh->param(QStringLiteral("x_account_id")).setInteger(account);
    calls.exec(*refresh);
    readLines();
    goToLine(seqNo);
    // The hours and the re-read percentage are stored again, so the server's amount follows them.
    // Then the lines are read a second time to show it.
    storeHours(seqNo, account, z_ae_pay_sp->field(QStringLiteral("x_hours")).asInteger(),
               z_ae_pay_sp->field(QStringLiteral("x_percent")).asInteger());
    readLines();
    goToLine(seqNo);
    showJournalStatus();
    showLineCount();
}

void PayDocumentPage::setStatus(int status) {
    auto set = calls.statement(QStringLiteral("set_document_status"));
    set->param(QStringLiteral("status")).setInteger(status);
    set->param(QStringLiteral("doc_no")).setInteger(docNo());
    calls.exec(*set);
}

// The journal follows the document's new status; the words show the status read back.
void PayDocumentPage::finishStatusChange(const QString& message, int status, const QString& words) {
    // The server's status is read before the journal is read again. The label shows words only
    // when that status equals the expected one, for example 4 == kPosted gives "проведена";
    // otherwise it shows "не проведена".
    const int now = documentStatus();
    // The journal returns to the same document after it is read again, and the group list follows
    // it.
    journal_.readAgainAt(docNo());
    showGroupChoice();
    readLines();
    api::info(message);
    lbl_status_ae_pay_sp->setText(now == status ? words : QStringLiteral("не проведена"));
}

void PayDocumentPage::N_postClick() {
    if (docNo() == 0) return;
    // An empty document cannot be posted. After that, only a not-posted document (0) goes on; any
    // other status gets an info message.
    if (lineCount() == 0) {
        api::warning(QStringLiteral("Невозможно провести пустой документ"));
        return;
    }
    if (documentStatus() != kNotPosted) {
        api::info(QStringLiteral("Документ уже был проведен ранее."));
        return;
    }
    setStatus(kPosted);
    finishStatusChange(QStringLiteral("Документ проведен"), kPosted, QStringLiteral("проведена"));
}

void PayDocumentPage::N_undoClick() {
    if (docNo() == 0) return;
    // Only a posted document is unposted.
    if (documentStatus() != kPosted) {
        api::info(QStringLiteral("Статус документа уже был изменен ранее."));
        return;
    }
    setStatus(kNotPosted);
    finishStatusChange(QStringLiteral("Отмена проведения выполнена"), kPosted, QStringLiteral("проведена"));
}

void PayDocumentPage::N_deleteClick() {
    if (docNo() == 0) return;
    // Any line blocks deletion; the warning asks for the group to be dissolved first.
    if (lineCount() > 0) {
        api::warning(QStringLiteral("Невозможно удалить документ для не расформированной группы. Расформируйте группу "
                                    "и повторите попытку"));
        return;
    }
    if (documentStatus() == kDeleted) {
        api::info(QStringLiteral("Документ уже был удален ранее."));
        return;
    }
    {
        // The document is unposted and then deleted in one transaction, so both status calls are
        // committed together.
        api::OneTransaction work;
        setStatus(kNotPosted);
        setStatus(kDeleted);
        work.commit();
    }
    finishStatusChange(QStringLiteral("Документ удален"), kDeleted, QStringLiteral("удален"));
}

void PayDocumentPage::N_restoreClick() {
    if (docNo() == 0) return;
    if (documentStatus() != kDeleted) {
        api::info(QStringLiteral("Документ уже был восстановлен ранее."));
        return;
    }
    // The number is kept before the calls, because the journal reread below is positioned by it.
    const qint64 restored = docNo();
    setStatus(kNotPosted);
    // create_doc_ae_pay runs for the journal's month and year after the status is reset.
    auto create = calls.statement(QStringLiteral("create_doc_ae_pay"));
    create->param(QStringLiteral("x_month")).setInteger(journal_.month());
    create->param(QStringLiteral("x_year")).setInteger(journal_.year());
    calls.exec(*create);
    const int status = documentStatus();
    journal_.readAgainAt(restored);
    showGroupChoice();
    readLines();
    // Shows docNo after the journal is repositioned, which is the restored document when the
    // journal found it.
    lbl_doc_ae_num->setText(QString::number(docNo()));
    api::info(QStringLiteral("Документ восстановлен"));
    // The label changes only when the server reports not posted (0).
    if (status == kNotPosted) lbl_status_ae_pay_sp->setText(QStringLiteral("не проведен"));
}

}  // namespace extraedu
