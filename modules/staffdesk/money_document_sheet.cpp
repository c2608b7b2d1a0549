/*
 * The base of the money document sheets, built from a MoneySheetSetup: the period list with four
 * buttons, reading and export by statement names from the setup, and the steps that change one
 * document. actOnChoice runs undo, send (undo, update, send), delete or update for the dialog
 * button that was confirmed, each through actOn. actOn first runs a status lock with the status
 * the user saw, then the steps, in one transaction. While that transaction is open, exec runs
 * statements inside it. The free functions convert and check dialog fields, read a balance, and
 * bind or fill a document's applicant fields.
 */
#include "money_document_sheet.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "abort.h"
#include "amount_text.h"
#include "accounts/account_document_dialog.h"
#include "dialog_tag.h"
#include "app_error.h"
#include "db/query.h"
#include "list_sheet.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "one_transaction.h"
#include "reports/template_report.h"
#include "session.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/fixed_decimals_delegate.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"

namespace staffdesk {

namespace {

// The setup holds statement and field names as char pointers; they are read as Latin-1.
QString latin(const char* text) { return QString::fromLatin1(text); }

}  // namespace

MoneyDocumentSheet::MoneyDocumentSheet(const MoneySheetSetup& setup, QWidget* parent)
    : PeriodListPage({setup.page, setup.suffix, setup.query, setup.begin, setup.end, setup.defaultField,
                      setup.defaultLabel},
                     parent),
      setup_(setup) {
    QPushButton* set = addButton("set", QStringLiteral("Установить"));
    QPushButton* clear = addButton("clear", QStringLiteral("Очистить фильтр"));
    QPushButton* period = addButton("period", QStringLiteral("Выбрать период"));
    QPushButton* excel = addButton("excel", QStringLiteral("Импорт в Excel"), true);
    // The list actions use the sheet as their context object and the export uses the page, so each
    // connection ends with its own receiver.
    api::connectAction(set, &QPushButton::clicked, sheet, [this] { sheet->setFilter(); });
    api::connectAction(clear, &QPushButton::clicked, sheet, [this] { sheet->clearFilter(); });
    api::connectAction(period, &QPushButton::clicked, sheet, [this] { sheet->choosePeriod(); });
    api::connectAction(excel, &QPushButton::clicked, this, [this] { exportList(); });
}

void MoneyDocumentSheet::activate() {
    // Every activation reads the list again for the pickers' period and returns the search to its
    // default column.
    reload();
    sheet->resetSearch();
}

void MoneyDocumentSheet::reload() {
    // The statement is prepared afresh on each read. Both bounds are passed as the start of their
    // day, and "ammount" is the amount field spelled as the statement returns it.
    moneyDocuments.prepare(*list, latin(setup_.listStatement));
    list->param(QStringLiteral("beg_date")).setDateTime(sheet->begin()->date().startOfDay());
    list->param(QStringLiteral("end_date")).setDateTime(sheet->end()->date().startOfDay());
    moneyDocuments.open(*list);
    layoutGrid();
    showAmounts(QStringLiteral("ammount"));
}

void MoneyDocumentSheet::reloadAt(int docNo) { PeriodListPage::reloadAt(QStringLiteral("doc_no"), docNo); }

// Both read the list's current row, so they describe the document the user has selected.
int MoneyDocumentSheet::currentDocNo() const { return list->field(QStringLiteral("doc_no")).asInteger(); }
int MoneyDocumentSheet::currentStatus() const { return list->field(QStringLiteral("status")).asInteger(); }

// A failure is written to the message log once the transaction is rolled back (a log
// written inside the failed transaction would go with it).
void MoneyDocumentSheet::actOn(int docNo, int seenStatus, const std::function<void()>& steps) const {
    moneyDocuments.run([&] {
        // inTransaction_ sends every exec in the lock and the steps through this open transaction.
        // It is cleared before the exception is rethrown to run, and before the commit, so later
        // execs run on their own again.
        api::OneTransaction work;
        inTransaction_ = true;
        try {
            // The lock runs before any step, binding the document class from the setup and the
            // status seen on screen.
            exec(QStringLiteral("analyst_lock_document_status"), [&](db::Query& q) {
                q.param(QStringLiteral("x_doc_class")).setInteger(setup_.docClass);
                q.param(QStringLiteral("x_doc_no")).setInteger(docNo);
                q.param(QStringLiteral("x_status")).setInteger(seenStatus);
            });
            steps();
        } catch (...) {
            inTransaction_ = false;
            throw;
        }
        inTransaction_ = false;
        work.commit();
    });
}

void MoneyDocumentSheet::exec(const QString& statement, const std::function<void(db::Query&)>& bind) const {
    auto q = moneyDocuments.statement(statement);
    bind(*q);
    // Outside actOn a statement runs on its own through the database; inside, it joins the open
    // transaction.
    if (inTransaction_) q->exec();
    else moneyDocuments.exec(*q);
}

void MoneyDocumentSheet::execOnDocument(const QString& statement, int docNo) const {
    exec(statement, [docNo](db::Query& q) { q.param(QStringLiteral("x_doc_no")).setInteger(docNo); });
}

void MoneyDocumentSheet::actOnChoice(int docNo, int status, const Steps& steps, QPushButton* go, QPushButton* send,
                                     QPushButton* del, QPushButton* undo,
                                     const std::function<void(db::Query&)>& bindUpdate) const {
    // A null button counts as not chosen, so a dialog without some of these buttons may pass null.
    const auto chosen = [](QPushButton* b) { return b && api::tagOf(b) == api::kTagConfirmed; };
    const auto update = [&] {
        exec(latin(steps.update), [&](db::Query& q) {
            // bindUpdate runs before x_doc_no is set, so the document number always comes from
            // docNo.
            bindUpdate(q);
            q.param(QStringLiteral("x_doc_no")).setInteger(docNo);
        });
    };
    // At most one branch runs, checked in the order undo, send, delete, go; when no button was
    // confirmed nothing is done. Sending first undoes, then updates, then sends, all in one
    // transaction.
    if (chosen(undo)) {
        actOn(docNo, status, [&] { execOnDocument(latin(steps.undo), docNo); });
    } else if (chosen(send)) {
        actOn(docNo, status, [&] {
            execOnDocument(latin(steps.undo), docNo);
            update();
            execOnDocument(latin(steps.send), docNo);
        });
    } else if (chosen(del)) {
        actOn(docNo, status, [&] { execOnDocument(latin(steps.del), docNo); });
    } else if (chosen(go)) {
        actOn(docNo, status, update);
    }
}

void MoneyDocumentSheet::showButtonsFor(int status, QPushButton* go, QPushButton* send, QPushButton* del,
                                        QPushButton* undo, bool saveForOther) {
    // For example, status 0 shows send and delete only; status 3 shows undo, relabelled
    // "Восстановить"; status 1 with saveForOther shows the save button and undo.
    go->setVisible(saveForOther && status != 0 && status != 3 && status != 4);
    send->setVisible(status == 0);
    del->setVisible(status == 0);
    undo->setVisible(status != 0);
    if (status == 3) undo->setText(QStringLiteral("Восстановить"));
}

void MoneyDocumentSheet::exportList() {
    api::TemplateReportSettings settings;
    settings.database = &moneyDocuments;
    settings.propertiesStatement = QStringLiteral("template_report_properties");
    api::TemplateReportRequest request;
    request.reportId = setup_.reportId;
    request.rowStatement = latin(setup_.exportStatement);
    // The period bounds go to the report as text in dd.MM.yyyy hh:mm:ss at the start of each day,
    // under the names the setup gives, followed by the working month presets.
    request.presets = {
        {latin(setup_.reportBegin), sheet->begin()->date().startOfDay().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))},
        {latin(setup_.reportEnd), sheet->end()->date().startOfDay().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))}};
    request.presets += api::workingMonthPresets();
    api::TemplateReport::run(settings, request);
}

// --- what the dialogs send and look up ---------------------------------------------------

QString amountText(const QLineEdit* field) { return api::amountTextForServer(field->text()); }

// Surrounding spaces are ignored: " 42 " gives 42, while "4a" throws an AppError quoting the text.
int accountNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) throw api::AppError(QStringLiteral("«%1» не является целым числом").arg(text));
    return number;
}

// An empty field gives a warning and no value; text that is not a number throws instead of
// returning empty.
std::optional<int> accountToRead(const QLineEdit* field, const QString& emptyMessage) {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
        api::warning(emptyMessage);
        return std::nullopt;
    }
    return accountNumber(text);
}

std::optional<QString> balanceText(int accountId, const QDate& onDate) {
    auto q = moneyDocuments.statement(QStringLiteral("get_debt_on_date_info"));
    q->param(QStringLiteral("account_id")).setInteger(accountId);
    q->param(QStringLiteral("entry_date")).setDateTime(onDate.startOfDay());
    moneyDocuments.open(*q);
    // No row or a null z_debt both mean no balance: the user is warned and no value is returned;
    // otherwise the debt is returned as text.
    if (q->recordCount() == 0 || q->field(QStringLiteral("z_debt")).isNull()) {
        api::warning(QStringLiteral("Отсутствует информация по состоянию счета. Возможно номер счета введен с ошибкой. "));
        return std::nullopt;
    }
    return q->field(QStringLiteral("z_debt")).asString();
}

void bindApplicant(db::Query& q, const api::AccountDocumentDialog& d) {
    q.param(QStringLiteral("x_full_name")).setText(d.ed_fullname->text());
    q.param(QStringLiteral("x_doc_type")).setInteger(d.db_doc_type->keyValue().toInt());
    q.param(QStringLiteral("x_ser_doc")).setText(d.edit_ser_num->text());
    q.param(QStringLiteral("x_num_doc")).setText(d.ed_num->text());
    q.param(QStringLiteral("x_giveout_date")).setDateTime(d.giveoutDate().startOfDay());
    q.param(QStringLiteral("x_giveout_org")).setText(d.ed_giveout_org->text());
    // The amount is converted through amountTextForServer before it is sent.
    q.param(QStringLiteral("x_ammount")).setText(amountText(d.edit_ammount));
    q.param(QStringLiteral("x_note")).setText(d.ed_note->text());
}

void fillApplicant(api::AccountDocumentDialog& d, const db::Query& list) {
    const auto text = [&list](const char* field) { return list.field(latin(field)).asString(); };
    // The amount is shown with two decimals; the other fields are copied as text from the list's
    // current row.
    d.edit_ammount->setText(api::FixedDecimalsDelegate::format(text("ammount"), 2));
    d.ed_fullname->setText(text("full_name"));
    d.edit_ser_num->setText(text("ser_doc"));
    d.ed_num->setText(text("num_doc"));
    d.ed_note->setText(text("note"));
    d.giveout_date->setText(text("giveout_date"));
    d.ed_giveout_org->setText(text("giveout_org"));
    d.db_doc_type->setKeyValue(list.field(QStringLiteral("doc_type")).asInteger());  // the stored type, not the first
}

// The lookup runs inside moneyDocuments.run.
void fillDocTypes(db::Query& types) { moneyDocuments.run([&] { api::Tapi_dm_lookups::get_human_doc_type(types); }); }

}  // namespace staffdesk
