/*
 * Builds the contract list into an owner widget. It creates a grid over z_contracts, a search
 * field bound to one column, radio buttons for all contracts or only empty ones, filter, unfilter
 * and Excel buttons, and a count label. One filter predicate combines the radio choice with the
 * search. The owner sets load, calls layOut() once, and calls reload() to fill the list.
 * editContract() and addContract() run the contract dialog, send its statement and reload.
 * accountField_ names the field that holds the account: it is the default search column, gets the
 * "№ Счета" title and is what goToAccount() looks up.
 */
#include "contract_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "abort.h"
#include "db/query.h"
#include "dates.h"
#include "dialog_tag.h"
#include "messages.h"
#include "module_db.h"
#include "reports/dm_api_reports.h"
#include "u_contracts_action.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"
#include "widgets/search_column.h"

#include <memory>

namespace api {

namespace {
// Rows where this field equals 1 are the empty contracts; reload() hides the column itself.
const QString kEmptyField = QStringLiteral("x_is_empty");
}

ContractList::ContractList(const QString& accountField, QWidget* owner)
    : QObject(owner), owner_(owner), accountField_(accountField) {
    // The query and the widgets are parented to the owner, not to this object, so they live as
    // long as the owner widget.
    z_contracts = new db::Query(QStringLiteral("z_contracts"), owner);
    grid_contracts = named<DbGrid>(QStringLiteral("grid_contracts"), owner);
    grid_contracts->setQuery(z_contracts);
    grid_contracts->setReadOnly(true);
    grid_contracts->setEditTriggers(QAbstractItemView::NoEditTriggers);

    lbl_filter_contracts = named<QLabel>(QStringLiteral("lbl_filter_contracts"), owner);
    ed_contracts = named<QLineEdit>(QStringLiteral("ed_contracts"), owner);
    RussianLayoutOnClick::install(ed_contracts);
    search_ = new SearchColumn(grid_contracts, lbl_filter_contracts, ed_contracts);
    radio_all_contracts = named<QRadioButton>(QStringLiteral("radio_all_contracts"), QStringLiteral("Все договора"), owner);
    radio_empty_contracts =
        named<QRadioButton>(QStringLiteral("radio_empty_contracts"), QStringLiteral("Пустые договора"), owner);
    radio_all_contracts->setChecked(true);
    // With "Пустые договора" on, a row whose x_is_empty is not 1 is hidden whatever the search
    // says. Otherwise the search column alone decides.
    z_contracts->setFilter([this](const db::Query& q) {
        if (radio_empty_contracts->isChecked() && q.field(kEmptyField).asInteger() != 1) return false;
        return search_->accepts(q);
    });
    // toggled fires on both radios at every switch; each handler acts only when its own radio is
    // switched on, so one switch refilters once. Only the switch to all contracts also moves to
    // the first row.
    connectAction(radio_empty_contracts, &QRadioButton::toggled, this, [this](bool on) {
        if (on) refilter();
    });
    connectAction(radio_all_contracts, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        refilter();
        z_contracts->first();
    });

    auto* go = named<QPushButton>(QStringLiteral("btn_contracts_filter"), QStringLiteral("Установить"), owner);
    auto* undo = named<QPushButton>(QStringLiteral("btn_contracts_unfilter"), QStringLiteral("Снять"), owner);
    connectAction(go, &QPushButton::clicked, this, &ContractList::btn_contracts_filterClick);
    connectAction(undo, &QPushButton::clicked, this, &ContractList::btn_contracts_unfilterClick);
    auto* excel = named<QToolButton>(QStringLiteral("btn_contracts_excel"), owner);
    excel->setText(QStringLiteral("Excel"));
    excel->setToolTip(QStringLiteral("Импорт в Excel"));
    connectAction(excel, &QToolButton::clicked, this, &ContractList::btn_contracts_excelClick);
    // layOut() reads these by position: 0 is set, 1 is remove, 2 is Excel.
    buttons_ = {go, undo, excel};
    lbl_contract_count = named<QLabel>(QStringLiteral("lbl_contract_count"), owner);

    popup_contracts = named<QMenu>(QStringLiteral("popup_contracts"), owner);
    grid_contracts->setContextMenuPolicy(Qt::CustomContextMenu);
    connectAction(grid_contracts, &QWidget::customContextMenuRequested, this,
                  [this](const QPoint& pos) { popup_contracts->popup(grid_contracts->viewport()->mapToGlobal(pos)); });
}

void ContractList::layOut(const QList<QWidget*>& ownControls) {
    auto* top = new QHBoxLayout;
    for (QWidget* w : ownControls) top->addWidget(w);
    // The gap is added only when the owner passed controls of its own.
    if (!ownControls.isEmpty()) top->addSpacing(12);
    top->addWidget(lbl_filter_contracts);
    top->addWidget(ed_contracts);
    top->addWidget(buttons_[0]);
    top->addWidget(buttons_[1]);
    top->addSpacing(12);
    top->addWidget(radio_all_contracts);
    top->addWidget(radio_empty_contracts);
    top->addSpacing(12);
    top->addWidget(buttons_[2]);
    top->addStretch(1);
    top->addWidget(lbl_contract_count);
    // The layout is installed on the owner, so layOut() is meant to run once.
    auto* layout = new QVBoxLayout(owner_);
    layout->addLayout(top);
    layout->addWidget(grid_contracts, 1);
}

QString ContractList::currentAccount() const {
    // An empty string means no current contract; editContract() returns false on it.
    if (!z_contracts->isOpen() || z_contracts->recordCount() == 0) return {};
    return z_contracts->field(accountField_).asString();
}

void ContractList::reload() {
    {
        // The wait cursor lasts only while load runs. With no load set, nothing is read, but the
        // titles and the filter are still applied.
        WaitCursor wait;
        if (load) load(*z_contracts);
    }
    const char* titles[][2] = {{"edu_org", "Код ОУ"},          {"x_corpus", "Корпус"},
                               {"x_paralel", "Параллель"},     {"x_class", "Класс"},
                               {"x_full_name", "ФИО учащегося"}, {"x_birth_day", "Дата рождения"},
                               {"x_owner_name", "ФИО родителя"}, {"x_contract_date", "Дата заключения"},
                               {"x_note", "Примечание"}};
    for (const auto& t : titles) grid_contracts->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    // Set after the fixed titles, so the account field gets "№ Счета" in any case.
    grid_contracts->setColumnTitle(accountField_, QStringLiteral("№ Счета"));
    for (const char* hidden : {"x_is_empty", "x_last_name", "x_first_name", "x_middle_name"})
        grid_contracts->setColumnHiddenByName(QString::fromLatin1(hidden), true);
    grid_contracts->setColumnWidthByName(QStringLiteral("x_full_name"), 260);
    grid_contracts->setColumnWidthByName(QStringLiteral("x_owner_name"), 260);
    grid_contracts->setColumnWidthByName(QStringLiteral("x_note"), 260);
    // The filter is applied before the search is reset, and resetSearch() shows the count once
    // more afterwards.
    refilter();
    resetSearch();
}

void ContractList::resetSearch() {
    search_->setField(accountField_);
    lbl_filter_contracts->setText(QStringLiteral("№ счета"));
    ed_contracts->setFocus();
    showCount();
}

// Filtering is switched off and back on, so the predicate is applied anew with the current radio
// and search text; the count then reflects the visible rows.
void ContractList::refilter() {
    z_contracts->setFiltered(false);
    z_contracts->setFiltered(true);
    showCount();
}

void ContractList::showCount() {
    lbl_contract_count->setText(QStringLiteral("Всего договоров - ") + QString::number(z_contracts->recordCount()));
}

void ContractList::btn_contracts_filterClick() {
    // Whitespace-only text counts as empty, and the filter is not reapplied.
    if (ed_contracts->text().trimmed().isEmpty()) {
        error(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        abortSilently();
    }
    refilter();
}

// The search is returned to the account column with empty text before refiltering, so every row
// passes the search part of the predicate.
void ContractList::btn_contracts_unfilterClick() {
    search_->clearTitles();
    ed_contracts->clear();
    resetSearch();
    refilter();
    z_contracts->first();
}

void ContractList::btn_contracts_excelClick() {
    Tapi_dm_reports::exportDataset(*z_contracts, QStringLiteral("dorv_contracts.xlt"), {grid_contracts});
}

void ContractList::selectAllContracts() {
    // Checking the radio fires its toggled handler, which refilters and moves to the first row.
    // When it is already checked nothing is redone.
    if (radio_all_contracts->isChecked()) return;
    radio_all_contracts->setChecked(true);
}

bool ContractList::goToAccount(const QString& accountId) {
    const int column = z_contracts->fieldIndex(accountField_);
    if (column < 0) return false;
    // The first row whose raw text equals accountId exactly becomes current; with no match the
    // position stays where it was.
    for (int row = 0; row < z_contracts->recordCount(); ++row)
        if (z_contracts->rawTextAt(row, column) == accountId) {
            z_contracts->moveTo(row);
            return true;
        }
    return false;
}

bool ContractList::editContract(const ModuleDb& database, EmptyDate emptyDate) {
    const QString account = currentAccount();
    if (account.isEmpty()) return false;
    // unique_ptr deletes the dialog on every return path, including the refusals thrown inside
    // requireContractDate().
    std::unique_ptr<Tfrm_contracts_action> dialog(new Tfrm_contracts_action(owner_));
    dialog->setWindowTitle(QStringLiteral("Редактирование договора № ") + account);
    dialog->lockAccount(account);
    dialog->ed_parent_fio->setText(z_contracts->field(QStringLiteral("x_owner_name")).asString());
    dialog->mask_date_contract->setText(toShortDate(z_contracts->field(QStringLiteral("x_contract_date")).asDate()));
    dialog->ed_note->setText(z_contracts->field(QStringLiteral("x_note")).asString());
    dialog->exec();
    // Any close other than "Сохранить", the window button included, sends nothing.
    if (tagOf(dialog->btn_go) != kTagConfirmed) return false;
    // an empty date clears the contract's date where the owner allows it; a date typed
    // wrongly is never sent (it would erase the date the contract has)
    QDate date;
    // With SendNull and an empty date field, date stays a default-constructed QDate. In every
    // other case the dialog must give a valid date.
    if (!(emptyDate == EmptyDate::SendNull && dialog->contractDateIsEmpty())) date = dialog->requireContractDate();
    auto q = database.statement(QStringLiteral("edit_contract"));
    q->param(QStringLiteral("p_account_id")).setText(dialog->ed_account_id->text());
    q->param(QStringLiteral("p_parent_fio")).setText(dialog->ed_parent_fio->text());
    q->param(QStringLiteral("p_entry_date")).setDate(date);
    q->param(QStringLiteral("p_note")).setText(dialog->ed_note->text());
    q->exec();
    // The account was captured before reload(), which rereads the rows, so the edited contract can
    // be made current again afterwards.
    reload();
    goToAccount(account);
    return true;
}

bool ContractList::addContract(const ModuleDb& database) {
    std::unique_ptr<Tfrm_contracts_action> dialog(new Tfrm_contracts_action(owner_));
    dialog->setWindowTitle(QStringLiteral("Создание нового договора"));
    dialog->exec();
    if (tagOf(dialog->btn_go) != kTagConfirmed) return false;
    // A new contract always needs a valid date; EmptyDate does not apply here.
    const QDate date = dialog->requireContractDate();
    auto q = database.statement(QStringLiteral("add_contract"));
    q->param(QStringLiteral("p_account_id")).setText(dialog->ed_account_id->text());
    q->param(QStringLiteral("p_parent_fio")).setText(dialog->ed_parent_fio->text());
    q->param(QStringLiteral("p_entry_date")).setDate(date);
    q->exec();
    // This wait cursor lasts to the end of the function, covering the whole refresh around
    // reload()'s own.
    WaitCursor wait;
    reload();
    // The list is switched back to all contracts, then the search returns to the account column
    // with the focus in ed_contracts; the search text itself is not cleared here.
    selectAllContracts();
    resetSearch();
    return true;
}

}  // namespace api
