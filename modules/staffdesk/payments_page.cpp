/*
 * Runs the "Платежи" sheet: a period's payments from get_list_payments shown in a read-only grid
 * with a context menu, an account search kept by ListSheet, manual registration through
 * Tfrm_reg_payment, the agent receipts report and the import of a payment file. An import reads
 * the whole workbook, turns it into one JSON text of rows, lets check_payment_import name the
 * first problem, and only then writes the same text with import_payment in one statement. Each of
 * the two server calls runs inside busy(), which keeps the progress bar moving and turns a lost
 * connection into its own message. Every successful write ends in reloadAndTell, so the list is
 * read again before the message appears.
 */
#include "payments_page.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "abort.h"
#include "amount_text.h"
#include "accounts/unit_reg_payment.h"
#include "db/connection.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "frm_analyst.h"
#include "keyboard_layout.h"
#include "list_sheet.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "ooxml/error.h"
#include "ooxml/sheet_reader.h"
#include "payment_file.h"
#include "reference_page.h"
#include "registry.h"
#include "reports/Unit_frm_report.h"
#include "session.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/fixed_decimals_delegate.h"
#include "widgets/named.h"
#include "widgets/search_column.h"
#include "widgets/date_picker.h"

namespace staffdesk {

namespace {

// The search column handed to ListSheet and the key read for the account detail; both must name
// the same field of get_list_payments.
const QString kAccountField = QStringLiteral("account_id");

// The connection is gone (the server, the network): the statement may not have reached it.
bool connectionLost() {
    // Checked only after a statement threw, to tell a dropped connection from a refusal by the
    // server; a missing connection counts as lost.
    db::Connection* c = api::connectionOrNull();
    return !c || !c->isOpen();
}

}  // namespace

PaymentsPage::PaymentsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_payments"));
    date_beg_payment = api::datePicker(QStringLiteral("date_beg_payment"), this);
    date_end_payment = api::datePicker(QStringLiteral("date_end_payment"), this);
    btn_refresh = api::named<QToolButton>(QStringLiteral("btn_refresh"), this);
    btn_refresh->setText(QStringLiteral("↻"));
    btn_refresh->setToolTip(QStringLiteral("Обновить"));
    lbl_search = api::named<QLabel>(QStringLiteral("lbl_search"), this);
    QFont bold = lbl_search->font();
    bold.setBold(true);
    lbl_search->setFont(bold);
    edit_acc_id = api::named<QLineEdit>(QStringLiteral("edit_acc_id"), this);
    btn_set_filter = api::named<QPushButton>(QStringLiteral("btn_set_filter"), QStringLiteral("Установить"), this);
    btn_clear_filter = api::named<QPushButton>(QStringLiteral("btn_clear_filter"), QStringLiteral("Снять"), this);
    btn_reg_payment = api::named<QPushButton>(QStringLiteral("btn_reg_payment"), QStringLiteral("Зарегистрировать платеж"), this);
    btn_agent_receipts = api::named<QPushButton>(QStringLiteral("btn_agent_receipts"),
                                                 QStringLiteral("Поступления от платежных агентов"), this);

    z_payments = new db::Query(QStringLiteral("z_payments"), this);
    grid_payments = new api::DbGrid(QStringLiteral("grid_payments"), z_payments, this);
    grid_payments->setReadOnly(true);
    grid_payments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_payments->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_payments = api::named<QMenu>(QStringLiteral("popup_payments"), this);
    N_reference = api::addMenuAction(popup_payments, QStringLiteral("Счет-справка"), this, &PaymentsPage::N_referenceClick);
    N_account_detail = api::addMenuAction(popup_payments, QStringLiteral("Детализация счета"), this,
                                          &PaymentsPage::N_account_detailClick);
    N_reg_payment = api::addMenuAction(popup_payments, QStringLiteral("Зарегистрировать платеж"), this,
                                       &PaymentsPage::btn_reg_paymentClick);
    N_reference->setObjectName(QStringLiteral("N_reference"));
    N_account_detail->setObjectName(QStringLiteral("N_account_detail"));
    N_reg_payment->setObjectName(QStringLiteral("N_reg_payment"));
    // The signal gives the position in viewport coordinates, so it is mapped from the viewport,
    // not from the grid, before the menu opens.
    api::connectAction(grid_payments, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_payments->popup(grid_payments->viewport()->mapToGlobal(pos));
    });

    pb_import = api::named<QProgressBar>(QStringLiteral("pb_import"), this);
    // Range 0..1 at value 0 is the empty bar; busy() and the import's guard both return it to a
    // settled range like this one.
    pb_import->setRange(0, 1);
    pb_import->setValue(0);

    // ListSheet calls reload to read the list again and defaultPeriod when the filter is removed;
    // defaultPeriod uses get_range_date, while prepare() uses get_range_date_v2.
    sheet_ = new ListSheet(z_payments, grid_payments, lbl_search, edit_acc_id, date_beg_payment, date_end_payment,
                           kAccountField);
    sheet_->reload = [this] { reload(); };
    sheet_->defaultPeriod = [](QDateEdit* b, QDateEdit* e) { api::Tapi_dm::get_range_date(b, e); };

    api::connectAction(btn_refresh, &QToolButton::clicked, this, &PaymentsPage::btn_refreshClick);
    api::connectAction(btn_set_filter, &QPushButton::clicked, this, &PaymentsPage::btn_set_filterClick);
    api::connectAction(btn_clear_filter, &QPushButton::clicked, this, &PaymentsPage::btn_clear_filterClick);
    api::connectAction(btn_reg_payment, &QPushButton::clicked, this, &PaymentsPage::btn_reg_paymentClick);
    api::connectAction(btn_agent_receipts, &QPushButton::clicked, this, &PaymentsPage::btn_agent_receiptsClick);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("с"), this));
    bar->addWidget(date_beg_payment);
    bar->addWidget(new QLabel(QStringLiteral("по"), this));
    bar->addWidget(date_end_payment);
    bar->addWidget(btn_refresh);
    bar->addSpacing(12);
    bar->addWidget(lbl_search);
    bar->addWidget(edit_acc_id);
    bar->addWidget(btn_set_filter);
    bar->addWidget(btn_clear_filter);
    bar->addStretch(1);
    bar->addWidget(btn_reg_payment);
    bar->addWidget(btn_agent_receipts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_payments, 1);
    layout->addWidget(pb_import);
}

void PaymentsPage::prepare() { api::Tapi_dm::get_range_date_v2(date_beg_payment, date_end_payment); }

void PaymentsPage::activate() {
    reload();
    sheet_->resetSearch();
}

void PaymentsPage::reload() {
    z_payments->close();
    // Lets the closed grid repaint before the statement runs, while clicks and keys stay queued
    // until it has finished.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    paymentsDb.prepare(*z_payments, QStringLiteral("get_list_payments"));
    z_payments->param(QStringLiteral("beg_date")).setDate(date_beg_payment->date());
    z_payments->param(QStringLiteral("end_date")).setDate(date_end_payment->date());
    paymentsDb.open(*z_payments);
    // Titles, widths and the amount delegate are applied again after every open, since the grid's
    // columns follow the query just opened.
    layoutGrid();
}

void PaymentsPage::layoutGrid() {
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"entry_date", "Дата", 80},       {"pay_terminal", "Агент", 65},
                   {"transaction_id", "№ транзакции", 120}, {"account_id", "№ счета", 90},
                   {"full_name", "Ф.И.О", 300},      {"ammount", "Сумма", 65}};
    for (const auto& c : columns) {
        grid_payments->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_payments->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    grid_payments->setColumnHiddenByName(QStringLiteral("name"), true);
    const int amount = grid_payments->columnOf(QStringLiteral("ammount"));
    // The type check keeps repeated reloads from stacking delegates: on the second reload the
    // column already holds a FixedDecimalsDelegate, so no new one is made; a missing column
    // (columnOf below 0) is skipped.
    if (amount >= 0 && !qobject_cast<api::FixedDecimalsDelegate*>(grid_payments->itemDelegateForColumn(amount)))
        grid_payments->setItemDelegateForColumn(amount, new api::FixedDecimalsDelegate(2, grid_payments));
}

PaymentRow PaymentsPage::currentPayment() const {
    PaymentRow row;
    // A closed or empty list gives a row with an invalid date, zero ids and empty texts.
    if (!z_payments->isOpen() || z_payments->recordCount() == 0) return row;
    row.entryDate = z_payments->field(QStringLiteral("entry_date")).asDate();
    row.payTerminal = int(z_payments->field(QStringLiteral("pay_terminal")).asInteger());
    row.transactionId = z_payments->field(QStringLiteral("transaction_id")).asString();
    row.accountId = int(z_payments->field(QStringLiteral("account_id")).asInteger());
    // The amount goes through kopecks with negatives allowed, so a refund keeps its sign and every
    // amount comes out with two decimals.
    row.amount = api::amountShown(
        api::amountKopecks(z_payments->field(QStringLiteral("ammount")).asString(), api::AmountSign::NegativeAllowed));
    row.agentName = z_payments->field(QStringLiteral("name")).asString();
    return row;
}

void PaymentsPage::btn_refreshClick() { reload(); }

void PaymentsPage::btn_set_filterClick() {
    // Whitespace alone counts as no text, and the current filter is left untouched.
    if (edit_acc_id->text().trimmed().isEmpty()) {
        api::warning(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        return;
    }
    api::SearchColumn::refilter(z_payments);
}

void PaymentsPage::btn_clear_filterClick() {
    edit_acc_id->clear();
    // Removing the filter also puts the period back to its default and returns to the first row
    // before the search column is reset.
    sheet_->defaultPeriod(date_beg_payment, date_end_payment);
    sheet_->search()->clearTitles();
    z_payments->setFiltered(false);
    z_payments->first();
    sheet_->resetSearch();
}

void PaymentsPage::reloadAndTell(const QString& written) {
    reload();
    api::info(written + QStringLiteral(" Список платежей обновлен."));
}

void PaymentsPage::btn_reg_paymentClick() {
    // Yes starts the file import; No, or closing the question, falls through to the manual
    // registration.
    if (api::ask(QStringLiteral("Выполнить массовый импорт платежей ? ")))
        importFile();
    else
        registerByHand();
}

void PaymentsPage::registerByHand() {
    std::unique_ptr<api::Tfrm_reg_payment> dialog(
        api::createRegistered<api::Tfrm_reg_payment>(QStringLiteral("tfrm_reg_payment"), window()));
    dialog->setWindowTitle(QStringLiteral("Регистрация платежа"));
    dialog->sel_date_payment->setDate(api::Tapi_dm::get_curr_date());
    api::Tapi_dm_lookups::get_ref_pay_terminal(*dialog->ds_pay_terminal);
    api::switchToRussianLayout();
    dialog->exec();
    // Anything but the confirming button, including closing the dialog, writes nothing.
    if (api::tagOf(dialog->btn_go) != api::kTagConfirmed) return;

    const QString typed = dialog->ed_account->text().trimmed();
    bool number = false;
    // A text that is not a whole number, such as "12a", leaves number false, so the server is
    // never asked and the same "does not exist" warning is shown.
    const qint64 account = typed.toLongLong(&number);
    const bool exists = number && paymentsDb.run([&] {
        auto check = paymentsDb.statement(QStringLiteral("exists_account"));
        check->param(QStringLiteral("x_account_id")).setInteger(account);
        paymentsDb.open(*check);
        return check->recordCount() > 0;
    });
    if (!exists) {
        api::warning(QStringLiteral("Указаный номер счета ") + dialog->ed_account->text() + QStringLiteral(" не существует"));
        return;
    }
    auto reg = paymentsDb.statement(QStringLiteral("register_payment"));
    // The chosen day is sent as its midnight, because the statement takes a date and time.
    reg->param(QStringLiteral("x_entry_date")).setDateTime(dialog->sel_date_payment->date().startOfDay());
    const QVariant terminal = dialog->db_terminal->keyValue();
    // No terminal chosen in the lookup is sent as SQL null, not as zero.
    if (terminal.isNull())
        reg->param(QStringLiteral("x_pay_terminal")).setNull();
    else
        reg->param(QStringLiteral("x_pay_terminal")).setInteger(terminal.toLongLong());
    reg->param(QStringLiteral("x_account_id")).setInteger(account);
    reg->param(QStringLiteral("x_transaction_id")).setText(dialog->ed_ntrans->text());
    // The typed amount is converted to the server's text form; the message below reads the same
    // typed text again through kopecks, so it shows two decimals.
    reg->param(QStringLiteral("x_ammount")).setText(api::amountTextForServer(dialog->ed_ammount->text()));
    paymentsDb.exec(*reg);
    reloadAndTell(QStringLiteral("Платеж на счет %1 на сумму %2 руб. зарегистрирован.")
                      .arg(account)
                      .arg(api::amountShown(api::amountKopecks(dialog->ed_ammount->text()))));
}

void PaymentsPage::busy(const std::function<void()>& work) {
    // The destructor puts back the range and value the bar had before the call, on a normal return
    // and on any exception alike, so a file of 350 rows shows 0..350 at 350 again afterwards.
    struct Done {
        QProgressBar* bar;
        int maximum, value;
        ~Done() {
            bar->setRange(0, maximum);
            bar->setValue(value);
        }
    } done{pb_import, pb_import->maximum(), pb_import->value()};
    // A 0..0 range makes a Qt progress bar show its busy animation instead of a value.
    pb_import->setRange(0, 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        work();
    } catch (const api::Abort&) {
        // An abort already under way passes through untouched, so its own message is not replaced.
        throw;
    } catch (const std::exception&) {
        // A failure while the connection is still open is the server's own error and is passed on;
        // only a lost connection gets the whole-file explanation and a silent abort.
        if (!connectionLost()) throw;
        api::error(QStringLiteral("Связь с сервером прервана во время импорта платежей. Файл записывается целиком "
                                  "или не записывается совсем: ни один платеж этого файла не записан без остальных. "
                                  "Восстановите связь и импортируйте файл еще раз (если он уже записан, повторный "
                                  "импорт будет отклонен)."));
        api::abortSilently();
    }
}

void PaymentsPage::importFile() {
    const QString path = api::messages().openFileName(QStringLiteral("Открыть"), QString(),
                                                      QStringLiteral("Файл Excel (*.xls *.xlsx);;Все файлы (*)"));
    if (path.isEmpty()) return;
    const QFileInfo file(path);
    // a refused file leaves the bar empty: only a file taken whole shows its rows read
    struct EmptyUnlessTaken {
        QProgressBar* bar;
        bool taken = false;
        ~EmptyUnlessTaken() {
            if (taken) return;
            bar->setRange(0, 1);
            bar->setValue(0);
        }
    } progress{pb_import};

    // The validation pass: every row read, then every row checked by the server at once.
    ooxml::SheetGrid sheet;
    try {
        api::WaitCursor wait;
        // The wait cursor lasts only while the file is read; an unreadable file is reported with
        // the reader's text and ends the import.
        sheet = ooxml::readSheet(file.absoluteFilePath().toStdString());
    } catch (const ooxml::Error& e) {
        api::warning(QString::fromUtf8(e.what()));
        api::abortSilently();
    }
    // A sheet with no rows would give 0..0, the busy animation, so the range is kept at least
    // 0..1.
    pb_import->setRange(0, qMax(1, sheet.rowCount));
    const QString rows = paymentRowsJson(sheet, [this](int row, int) {
        pb_import->setValue(row);
        // Events are let through every 200 rows only, enough for the bar to repaint without
        // slowing long files.
        if (row % 200 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QString problem;
    busy([&] {
        auto check = paymentsDb.statement(QStringLiteral("check_payment_import"));
        check->param(QStringLiteral("x_rows")).setText(rows);
        paymentsDb.open(*check);
        // The check returns a row only when something is wrong; its first message is what the user
        // sees, and no row means every row passed.
        if (check->recordCount() > 0) problem = check->field(QStringLiteral("x_message")).asString();
    });
    if (!problem.isEmpty()) {
        api::warning(problem);
        return;
    }

    // The import pass: the whole file in one statement.
    busy([&] {
        auto import = paymentsDb.statement(QStringLiteral("import_payment"));
        import->param(QStringLiteral("x_file_name")).setText(file.fileName());
        import->param(QStringLiteral("x_rows")).setText(rows);
        paymentsDb.exec(*import);
    });
    // Reached only when the import statement did not throw; a thrown import leaves taken false and
    // the bar empty.
    progress.taken = true;
    // The count and sum come from the sheet itself by the server's amount rules, with all-empty
    // rows skipped, not from a reply of the server.
    const PaymentFileTotal total = paymentFileTotal(sheet);
    reloadAndTell(QStringLiteral("Из файла «%1» импортировано платежей: %2 на сумму %3 руб.")
                      .arg(file.fileName())
                      .arg(total.payments)
                      .arg(api::amountShown(total.kopecks)));
}

void PaymentsPage::btn_agent_receiptsClick() {
    std::unique_ptr<api::Tfrm_report> report;
    {
        api::WaitCursor wait;
        // The form is made while the wait cursor is shown; the block ends before exec, so the
        // normal cursor is back once the dialog opens.
        report.reset(qobject_cast<api::Tfrm_report*>(api::createByClassName(QStringLiteral("Tfrm_report"), window())));
        report->setWindowTitle(QStringLiteral("Поступления по платежным агентам"));
        report->date_beg->setDate(api::Tapi_dm::get_yesterday_date());
        report->date_end->setDate(api::Tapi_dm::get_yesterday_date());
        api::Tapi_dm_lookups::get_ref_pay_terminal(*report->z_ref_pay_agents);
        report->db_pay_agents->setQuery(report->z_ref_pay_agents, QStringLiteral("pay_terminal_id"), QStringLiteral("name"));
        report->db_pay_agents->setKeyValue(3);
        api::Tfrm_report* window = report.get();
        // The report window is the connection's context, so the connection ends when the
        // unique_ptr deletes the window; each click reads the list again for the chosen agent and
        // dates.
        api::connectAction(report->btn_find_data, &QPushButton::clicked, window, [window] {
            window->z_report->close();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            api::Tapi_dm_lookups::get_stat_agent_pay(*window->z_report, window->db_pay_agents->keyValue().toInt(),
                                                     window->date_beg->date(), window->date_end->date(),
                                                     window->grid_report);
        });
    }
    report->exec();
}

void PaymentsPage::N_referenceClick() {
    // A click on an empty list does nothing, as the current row would hold no payment.
    if (z_payments->recordCount() == 0) return;
    Tfrm_analyst::of(this)->references()->createFromPayment(currentPayment());
}

void PaymentsPage::N_account_detailClick() {
    // Same guard: without rows the account field has no current value to open.
    if (z_payments->recordCount() == 0) return;
    Tfrm_analyst::of(this)->showAccountDetail(int(z_payments->field(kAccountField).asInteger()));
}

}  // namespace staffdesk
