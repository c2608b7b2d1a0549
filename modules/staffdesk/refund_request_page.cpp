/*
 * Shows parents' refund requests for the chosen period and status in the inherited list, and runs
 * the sheet's actions on them. The constructor adds the period, status, filter and export controls
 * to the top bar and builds the context menu. prepare and activate open the status list before the
 * list itself, since reload takes the status from that combo. create and edit run a registered
 * dialog modally; when its go button carries the confirmed tag, they bind the dialog's fields to
 * one statement, execute it and read the list again. print, accountDetail and exportList work from
 * the current row or from the sheet's period and status.
 */
#include "refund_request_page.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <initializer_list>
#include <memory>
#include <utility>

#include "abort.h"
#include "accounts/unit_add_refund_request.h"
#include "accounts/unit_refund_request.h"
#include "amount_text.h"
#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "frm_analyst.h"
#include "keyboard_layout.h"
#include "list_sheet.h"
#include "messages.h"
#include "money_document_sheet.h"
#include "refund_request_print.h"
#include "registry.h"
#include "reports/template_report.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/search_column.h"

namespace staffdesk {

namespace {

// Names handed to PeriodListPage for this sheet, ending with the account_id column and its title
// "№ счета".
const PeriodListSetup kRequests{"tab_refund_request", "refund_request", "z_refund_request", "request_date_beg",
                                "request_date_end", "account_id", "№ счета"};

// Looks up a field of q's current record by its Latin-1 name and returns it as text.
QString text(const db::Query& q, const char* field) { return q.field(QString::fromLatin1(field)).asString(); }

// The dialogs' fields as the statements' parameters: a text as typed, a date field's text as
// a date (null when it is no date).
void bindTexts(db::Query& q, std::initializer_list<std::pair<const char*, const QLineEdit*>> fields) {
    for (const auto& [name, field] : fields) q.param(QString::fromLatin1(name)).setText(field->text());
}
void bindDate(db::Query& q, const char* name, const QLineEdit* field) {
    // The text goes through api::fromShortDate, so a date parameter is bound even when the field
    // holds no date.
    q.param(QString::fromLatin1(name)).setDate(api::fromShortDate(field->text()));
}

}  // namespace

RefundRequestPage::RefundRequestPage(QWidget* parent) : PeriodListPage(kRequests, parent) {
    QPushButton* period = addButton("period", QStringLiteral("Период"));
    period->setToolTip(QStringLiteral("Выбрать период"));
    z_request_status = new db::Query(QStringLiteral("z_request_status"), this);
    db_request_status = api::named<api::DbLookupCombo>(QStringLiteral("db_request_status"), this);
    db_request_status->setQuery(z_request_status, QStringLiteral("x_status_id"), QStringLiteral("x_status_name"));
    db_request_status->setMinimumWidth(160);
    // The label is inserted right after the period button. The period button's index does not
    // change after that insert, so +2 puts the combo just past the label.
    top->insertWidget(top->indexOf(period) + 1, new QLabel(QStringLiteral("Статус"), this));
    top->insertWidget(top->indexOf(period) + 2, db_request_status);
    QPushButton* set = addButton("set", QStringLiteral("Установить"), true);
    QPushButton* clear = addButton("clear", QStringLiteral("Снять"), true);
    auto* report = api::named<QPushButton>(QStringLiteral("btn_refund_request_report"), QStringLiteral("Excel"), this);
    report->setToolTip(QStringLiteral("Экспорт в Excel"));
    top->addWidget(report);

    // The period chooser belongs to the sheet, so the sheet is this connection's context.
    api::connectAction(period, &QPushButton::clicked, sheet, [this] { sheet->choosePeriod(); });
    api::connectAction(set, &QPushButton::clicked, this, [this] { setFilter(); });
    api::connectAction(clear, &QPushButton::clicked, this, [this] { clearFilter(); });
    api::connectAction(report, &QPushButton::clicked, this, [this] { exportList(); });
    // Choosing a status reloads the list, because reload reads the combo through chosenStatus.
    api::connectAction(db_request_status, &QComboBox::activated, this, [this] { reloadAndResetSearch(); });
    // the end of the period chosen (Enter, or a day picked in its calendar): the list again
    // with the default search column; the start of the period: the list again
    QDateEdit* begin = sheet->begin();
    QDateEdit* end = sheet->end();
    api::connectAction(end, &QDateEdit::editingFinished, this, [this] { reloadAndResetSearch(); });
    api::connectAction(begin, &QDateEdit::editingFinished, this, [this] { reload(); });
    // A day picked in a calendar is handled on a zero timer, after the click itself has been
    // processed. That call runs outside connectAction, so api::runGuarded wraps it instead.
    connect(end->calendarWidget(), &QCalendarWidget::clicked, this, [this] {
        QTimer::singleShot(0, this, [this] { api::runGuarded([this] { reloadAndResetSearch(); }); });
    });
    connect(begin->calendarWidget(), &QCalendarWidget::clicked, this, [this] {
        QTimer::singleShot(0, this, [this] { api::runGuarded([this] { reload(); }); });
    });

    addMenuItem("N_refund_create", QStringLiteral("Создать"), [this] { create(); });
    // The actions are kept as addMenuItem returns them. "Создать" is left out because it needs no
    // current request.
    const QList<QAction*> ofARequest{
        addMenuItem("N_refund_edit", QStringLiteral("Редактировать"), [this] { edit(); }),
        addMenuItem("N_refund_print", QStringLiteral("Печать заявления"), [this] { print(); }),
        addMenuItem("N_refund_detail", QStringLiteral("Детализация счета"), [this] { accountDetail(); })};
    // what needs a request is offered only when the list has one
    connect(popup, &QMenu::aboutToShow, this, [this, ofARequest] {
        // Emptiness is tested each time the menu opens, so the items follow every reload and
        // filter.
        for (QAction* action : ofARequest) action->setEnabled(!listEmpty());
    });
}

// PeriodListPage prepares the sheet first. The status list is then opened and its first entry
// chosen.
void RefundRequestPage::prepare() {
    PeriodListPage::prepare();
    loadStatuses();
}

void RefundRequestPage::activate() {
    // Statuses are read again on every activation, before the list that is filtered by them.
    loadStatuses();
    reloadAndResetSearch();
}

void RefundRequestPage::loadStatuses() {
    refundRequestsDb.open(*z_request_status, QStringLiteral("refund_status_list"));
    // With no statuses the combo is cleared to -1. Its key is then null, and chosenStatus gives
    // kAllStatuses.
    db_request_status->setCurrentIndex(z_request_status->recordCount() > 0 ? 0 : -1);
}

int RefundRequestPage::chosenStatus() const {
    const QVariant key = db_request_status->keyValue();
    // A null key from an empty or cleared combo counts as every status. Otherwise the key is the
    // status id, and the list's own entry for every status equals kAllStatuses.
    return key.isNull() ? kAllStatuses : key.toInt();
}

void RefundRequestPage::reload() {
    refundRequestsDb.prepare(*list, QStringLiteral("get_refund_request"));
    list->param(QStringLiteral("beg_date")).setDate(sheet->begin()->date());
    list->param(QStringLiteral("end_date")).setDate(sheet->end()->date());
    const int status = chosenStatus();
    // For every status, status_id is null and status_all is 0. For one status, e.g. 3, status_id
    // is 3 and status_all is 1. reportPresets sends the same pair to the report.
    if (status == kAllStatuses) {
        list->param(QStringLiteral("status_id")).setNull();
        list->param(QStringLiteral("status_all")).setInteger(0);
    } else {
        list->param(QStringLiteral("status_id")).setInteger(status);
        list->param(QStringLiteral("status_all")).setInteger(1);
    }
    refundRequestsDb.open(*list);
    // Titles and widths are set after the open, once the columns exist.
    layoutColumns({{"x_request_id", "№ заявления", 0}, {"x_status_name", "Статус", 100}, {"x_request_date", "Дата", 0},
                   {"x_rco_doc", "Номер РКО", 0}, {"x_rco_data", "Дата РКО", 0}, {"account_id", "№ Счета", 0},
                   {"x_full_name_parrent", "Заявитель", 0}, {"x_pasport_data", "Документ", 90}, {"x_amount", "Сумма", 0},
                   {"x_passport_giveout_org", "Кем выдан", 350}, {"x_passport_giveout_date", "Дата выдачи", 80},
                   {"x_last_date", "Дата посл. питания", 100}, {"x_reason_name", "Причина", 185},
                   {"x_bank_bik", "БИК банка", 80}, {"x_bank_account", "Номер счета", 150},
                   {"x_bank_fio", "Ф.И.О держателя карты", 250}, {"x_parent_phone", "Телефон", 100},
                   {"x_note", "Примечание", 100}});
    showAmounts(QStringLiteral("x_amount"));
}

void RefundRequestPage::reloadAndResetSearch() {
    reload();
    sheet->resetSearch();
}

void RefundRequestPage::setFilter() {
    // An empty box is refused with a message, and api::abortSilently ends the action before any
    // filter is applied.
    if (searchBox->text().isEmpty()) {
        api::error(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        api::abortSilently();
    }
    // Applies the box's text to the list through the current search column.
    api::SearchColumn::refilter(list);
}

void RefundRequestPage::clearFilter() {
    // Clearing resets the titles and the search column, empties and focuses the box, and switches
    // the filter off. A first row is made current only when the list is open.
    sheet->search()->clearTitles();
    sheet->resetSearch();
    searchBox->setFocus();
    searchBox->clear();
    list->setFiltered(false);
    if (list->isOpen()) list->first();
}

// --- a new request -------------------------------------------------------------------------

void RefundRequestPage::lookUpAccount(api::Tfrm_add_refund_request& d) {
    // The go button is enabled first, so a refusal from an earlier look-up in the same dialog does
    // not carry over.
    d.btn_go->setEnabled(true);
    const auto account = accountToRead(
        d.ed_account_id,
        QStringLiteral("Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку"));
    // When there is no account number, accountToRead yields none and the dialog is left untouched.
    if (!account) return;
    auto q = refundRequestsDb.statement(QStringLiteral("get_current_debt_account_attr"));
    q->param(QStringLiteral("p_account_id")).setInteger(*account);
    refundRequestsDb.open(*q);
    // An unknown account only warns. Fields filled by an earlier look-up stay as they were.
    if (q->recordCount() == 0) {
        api::warning(QStringLiteral(
            "Номер счета не найден. Скорее всего номер счета введен с ошибкой. Попробуйте набрать номер счета учащегося "
            "снова и повторите попытку поиска"));
        return;
    }
    d.ed_pupil_last_name->setText(text(*q, "last_name"));
    d.ed_pupil_first_name->setText(text(*q, "first_name"));
    d.ed_pupil_middle_name->setText(text(*q, "middle_name"));
    d.ed_org_name->setText(text(*q, "edu_org"));
    d.ed_parallel->setText(text(*q, "paralel"));
    d.ed_class->setText(text(*q, "class"));
    d.ed_last_date->setText(api::toShortDate(q->field(QStringLiteral("last_date")).asDate()));
    // The debt is converted to kopecks with the sign kept; e.g. "-1.00" gives -100, which the
    // check below refuses.
    const qint64 balance = api::amountKopecks(text(*q, "debt"), api::AmountSign::NegativeAllowed);
    // The amount is shown even when the check below refuses it.
    d.ed_amount->setText(api::amountShown(balance));
    // the balance rounded to whole roubles: -0.49 is not refused, -0.50 and -1.00 are
    if (balance <= -50) {
        api::warning(QStringLiteral("На указанном номере счета слишком мало средств для возврата. Текущий баланс счета ") +
                     api::amountShown(balance) + QStringLiteral(" рублей"));
        // A refusal only disables go, so the user can look up another account in the same dialog.
        d.btn_go->setEnabled(false);
    }
}

void RefundRequestPage::create() {
    // The dialog is owned here. The look-up lambda holds a reference to it that stays valid while
    // exec runs.
    std::unique_ptr<api::Tfrm_add_refund_request> dialog(
        api::createRegistered<api::Tfrm_add_refund_request>(QStringLiteral("Tfrm_add_refund_request"), window()));
    api::Tfrm_add_refund_request& d = *dialog;
    api::connectAction(d.btn_find_pupil_info, &QToolButton::clicked, &d, [this, &d] { lookUpAccount(d); });
    // The keyboard is switched to the Russian layout before the dialog takes input.
    api::switchToRussianLayout();
    d.exec();
    // Only a confirmed dialog is saved. The go button's tag tells whether it was confirmed.
    if (api::tagOf(d.btn_go) == api::kTagConfirmed) {
        auto q = refundRequestsDb.statement(QStringLiteral("add_refund_request"));
        // Each value is bound by its parameter name, so the grouping of these calls does not
        // affect the statement.
        bindTexts(*q, {{"p_parent_last_name", d.ed_parent_last_name},
                       {"p_parent_first_name", d.ed_parent_first_name},
                       {"p_parent_middle_name", d.ed_parent_middle_name},
                       {"p_parent_phone", d.ed_parent_phone},
                       {"p_passport_ser", d.ed_passp_ser},
                       {"p_passport_num", d.ed_passp_num},
                       {"p_passport_giveout_org", d.ed_passp_giveout_org}});
        bindDate(*q, "p_passport_giveout_date", d.ed_pasp_giveout_date);
        // The account comes from the field's text as it stands at confirmation, not from the
        // look-up.
        q->param(QStringLiteral("p_account_id")).setInteger(accountNumber(d.ed_account_id->text()));
        bindTexts(*q, {{"p_pupil_last_name", d.ed_pupil_last_name},
                       {"p_pupil_first_name", d.ed_pupil_first_name},
                       {"p_pupil_middle_name", d.ed_pupil_middle_name},
                       {"p_org_name", d.ed_org_name},
                       {"p_parallel", d.ed_parallel},
                       {"p_class", d.ed_class}});
        q->param(QStringLiteral("p_amount")).setText(amountText(d.ed_amount));
        // A reason without a key is bound as 0 by toInt.
        q->param(QStringLiteral("p_reason_id")).setInteger(d.db_reason->keyValue().toInt());
        bindDate(*q, "p_last_date", d.ed_last_date);
        bindTexts(*q, {{"p_bank_bik", d.ed_bik},
                       {"p_bank_account", d.ed_bank_account},
                       {"p_bank_card_last_name", d.ed_bank_card_last_name},
                       {"p_bank_card_first_name", d.ed_bank_card_first_name},
                       {"p_bank_card_middle_name", d.ed_bank_card_middle_name}});
        refundRequestsDb.exec(*q);
    }
    // The dialog is destroyed before the reload, whether or not anything was saved.
    dialog.reset();
    reload();
}

// --- an existing request -------------------------------------------------------------------

void RefundRequestPage::edit() {
    // An empty list has no current request to edit.
    if (listEmpty()) return;
    // One id, read from the current row, serves the dialog, the update and the return to the row
    // afterwards.
    const int requestId = int(list->field(QStringLiteral("x_request_id")).asInteger());
    std::unique_ptr<api::Tfrm_refund_request> dialog(
        api::createRegistered<api::Tfrm_refund_request>(QStringLiteral("tfrm_refund_request"), window()));
    api::Tfrm_refund_request& d = *dialog;
    d.setWindowTitle(QStringLiteral("Редактирование заявления № ") + QString::number(requestId) + QStringLiteral(" от ") +
                     text(*list, "x_request_date"));
    // The request's id is handed to the dialog before exec.
    d.request_id = requestId;
    api::switchToRussianLayout();
    d.exec();
    if (api::tagOf(d.btn_go) == api::kTagConfirmed) {
        auto q = refundRequestsDb.statement(QStringLiteral("update_refund_request"));
        bindTexts(*q, {{"p_parent_last_name", d.ed_last_name_pupil},
                       {"p_parent_first_name", d.ed_first_name_pupil},
                       {"p_parent_middle_name", d.ed_middle_name_pupil},
                       {"p_pasport_ser", d.ed_ser_doc_pasp},
                       {"p_pasport_num", d.ed_num_doc_pasp},
                       {"p_passport_giveout_org", d.ed_give_org}});
        bindDate(*q, "p_passport_giveout_date", d.ed_give_date);
        q->param(QStringLiteral("p_amount")).setText(amountText(d.ed_amount));
        bindDate(*q, "p_last_date", d.ed_last_date);
        q->param(QStringLiteral("p_reason_id")).setInteger(d.db_reason->keyValue().toInt());
        bindTexts(*q, {{"p_bank_bik", d.ed_bik},
                       {"p_bank_account", d.ed_bank_account},
                       {"p_bank_card_last_name", d.ed_last_name_card},
                       {"p_bank_card_first_name", d.ed_first_name_card},
                       {"p_bank_card_middle_name", d.ed_middle_name_card},
                       {"p_parent_phone", d.ed_phone_pupil}});
        q->param(QStringLiteral("p_request_id")).setInteger(requestId);
        // The status chosen in the dialog's status combo is saved with the other fields.
        q->param(QStringLiteral("p_status_request")).setInteger(d.db_status->keyValue().toInt());
        refundRequestsDb.exec(*q);
    }
    dialog.reset();
    // Reads the list again and makes the edited request current again.
    reloadAt(QStringLiteral("x_request_id"), requestId);
}

void RefundRequestPage::print() {
    if (listEmpty()) return;
    const int requestId = int(list->field(QStringLiteral("x_request_id")).asInteger());
    const int accountId = int(list->field(QStringLiteral("account_id")).asInteger());
    // The print data for the request supplies the school and the class parts. Every other bookmark
    // is taken from the list's current row.
    auto where = refundRequestsDb.statement(QStringLiteral("refund_request_print_data"));
    where->param(QStringLiteral("request_id")).setInteger(requestId);
    refundRequestsDb.open(*where);
    // The printed document's path is returned by printRefundRequest but not used here.
    printRefundRequest({{QStringLiteral("request_id"), QString::number(requestId)},
                        {QStringLiteral("entry_date"), text(*list, "x_request_date")},
                        {QStringLiteral("fio_parent"), text(*list, "x_full_name_parrent")},
                        {QStringLiteral("pasp_data"), text(*list, "x_pasport_data")},
                        {QStringLiteral("pasp_org"), text(*list, "x_passport_giveout_org")},
                        {QStringLiteral("pasp_givout_date"), text(*list, "x_passport_giveout_date")},
                        {QStringLiteral("child_fio"), api::Tapi_dm::get_fullname_by_id(accountId)},
                        {QStringLiteral("org_name"), text(*where, "org_name")},
                        {QStringLiteral("class_name"), refundFormClass(text(*where, "parallel"), text(*where, "class"))},
                        {QStringLiteral("amount"), refundFormAmount(text(*list, "x_amount"))},
                        {QStringLiteral("reason"), text(*list, "x_reason_name")},
                        {QStringLiteral("last_date"), text(*list, "x_last_date")},
                        {QStringLiteral("account_id"), QString::number(accountId)},
                        {QStringLiteral("phone"), text(*list, "x_parent_phone")},
                        {QStringLiteral("bik"), text(*list, "x_bank_bik")},
                        {QStringLiteral("bank_account"), text(*list, "x_bank_account")}});
}

void RefundRequestPage::accountDetail() {
    if (listEmpty()) return;
    // When Tfrm_analyst::of finds no analyst window for this sheet, nothing happens.
    if (auto* analyst = Tfrm_analyst::of(this))
        analyst->showAccountDetail(int(list->field(QStringLiteral("account_id")).asInteger()));
}

void RefundRequestPage::exportList() {
    // The report's properties are read through refundRequestsDb. Its rows come from
    // refund_request_export, with the sheet's period and status as presets.
    api::TemplateReportSettings settings;
    settings.database = &refundRequestsDb;
    settings.propertiesStatement = QStringLiteral("template_report_properties");
    api::TemplateReportRequest request;
    request.reportId = 1336;
    request.rowStatement = QStringLiteral("refund_request_export");
    request.presets = reportPresets();
    api::TemplateReport::run(settings, request);
}

api::NamedValues RefundRequestPage::reportPresets() {
    // a sheet the login is not offered was never prepared: the lists' default period then
    if (!z_request_status->isOpen()) PeriodListPage::prepare();
    const int status = chosenStatus();
    // Each date is sent as the start of its day in this format, so the time part is always
    // 00:00:00.
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    return {{QStringLiteral("beg_date"), sheet->begin()->date().startOfDay().toString(format)},
            {QStringLiteral("end_date"), sheet->end()->date().startOfDay().toString(format)},
            {QStringLiteral("status_id"), QString::number(status)},
            {QStringLiteral("status_all"), status == kAllStatuses ? QStringLiteral("0") : QStringLiteral("1")}};
}

}  // namespace staffdesk
