/*
 * Shows the balances of pupils' accounts for one building or for all of them, with a sign filter
 * and a text search over the grid. The constructor only builds and wires the widgets; refresh()
 * must run before the grid holds rows. The query z_debt_school carries one predicate that combines
 * debtFilter_ (set through apply_debt_filter by the radio buttons) with the SearchColumn text.
 * Each path that changes either of them re-arms filtering and updates the count label. Every
 * handler is connected through connectAction, so an error or a silent abort stops in its slot.
 */
#include "widgets/account_states_view.h"

#include <QAction>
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
#include "dm_api.h"
#include "messages.h"
#include "module_db.h"
#include "reports/dm_api_reports.h"
#include "session.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/db_navigator.h"
#include "widgets/fixed_decimals_delegate.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"
#include "widgets/search_column.h"

namespace {

struct DebtColumn {
    const char* field;
    const char* title;
};
// Field names and their grid titles, applied in get_debt_school after each open of the balances
// statement.
const DebtColumn kDebtColumns[] = {
    {"edu_org", "Код ОУ"},    {"corpus", "Корпус"},   {"paralel", "Параллель"},
    {"class", "Класс"},       {"account_id", "№ Счета"}, {"last_name", "Фамилия"},
    {"first_name", "Имя"},    {"middle_name", "Отчество"}, {"last_date", "Дата последнего питания"},
    {"debt", "Баланс"},
};

// Maps the radio choice to a balance test. "above" keeps zero and positive balances and "below"
// keeps negatives; anything else drops balances within 0.01 of zero. Example: 0.004 fails "both",
// while 0 passes "above".
bool passesSign(const QString& expression, double debt) {
    if (expression == QLatin1String("above")) return debt >= 0;   // "debt >= 0"
    if (expression == QLatin1String("below")) return debt < 0;    // "debt < 0"
    return debt <= -0.01 || debt >= 0.01;                         // "debt <= -0.01 or debt >= 0.01"
}

}  // namespace

namespace api {

AccountStatesView::AccountStatesView(AccountStatesSettings settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
    z_corpus_debt = new db::Query(QStringLiteral("z_corpus_debt"), this);
    db_corpus_debt = named<DbLookupCombo>(QStringLiteral("db_corpus_debt"), this);
    db_corpus_debt->setQuery(z_corpus_debt, QStringLiteral("note"), QStringLiteral("name"));
    db_corpus_debt->setMinimumWidth(280);
    connectAction(db_corpus_debt, &QComboBox::activated, this, &AccountStatesView::db_corpus_debtCloseUp);

    lbl_field = named<QLabel>(QStringLiteral("lbl_field"), QStringLiteral("Фамилия"), this);
    ed_school_debt = named<QLineEdit>(QStringLiteral("ed_school_debt"), this);
    RussianLayoutOnClick::install(ed_school_debt);
    btn_filter_go = named<QPushButton>(QStringLiteral("btn_filter_go"), QStringLiteral("Установить"), this);
    btn_filert_undo = named<QPushButton>(QStringLiteral("btn_filert_undo"), QStringLiteral("Снять"), this);
    connectAction(btn_filter_go, &QPushButton::clicked, this, &AccountStatesView::btn_filter_goClick);
    connectAction(btn_filert_undo, &QPushButton::clicked, this, &AccountStatesView::btn_filert_undoClick);

    radio_button_above = named<QRadioButton>(QStringLiteral("radio_button_above"), QStringLiteral("Положительные"), this);
    radio_button_belowe = named<QRadioButton>(QStringLiteral("radio_button_belowe"), QStringLiteral("Отрицательные"), this);
    radio_button_both = named<QRadioButton>(QStringLiteral("radio_button_both"), QStringLiteral("Все"), this);
    // Checked before its toggled signal is connected, so construction does not run
    // apply_debt_filter.
    radio_button_both->setChecked(true);
    connectAction(radio_button_above, &QRadioButton::toggled, this, [this](bool on) { if (on) apply_debt_filter(QStringLiteral("above")); });
    connectAction(radio_button_belowe, &QRadioButton::toggled, this, [this](bool on) { if (on) apply_debt_filter(QStringLiteral("below")); });
    connectAction(radio_button_both, &QRadioButton::toggled, this, [this](bool on) { if (on) apply_debt_filter(QStringLiteral("both")); });

    SpeedButton1 = named<QToolButton>(QStringLiteral("SpeedButton1"), this);
    SpeedButton1->setText(QStringLiteral("Excel"));
    SpeedButton1->setToolTip(QStringLiteral("Импорт в Excel"));
    connectAction(SpeedButton1, &QToolButton::clicked, this, &AccountStatesView::SpeedButton1Click);
    lbl_max_calc_date = named<QLabel>(QStringLiteral("lbl_max_calc_date"), this);
    lbl_count_debt = named<QLabel>(QStringLiteral("lbl_count_debt"), this);
    lbl_count_debt->setVisible(settings_.countLabel);

    z_debt_school = new db::Query(QStringLiteral("z_debt_school"), this);
    // A row is shown when its balance passes the chosen sign and its search column begins
    // with the search text, in any letter case.
    z_debt_school->setFilter([this](const db::Query& q) {
        if (!passesSign(debtFilter_, q.field(QStringLiteral("debt")).asFloat())) return false;
        return search_->accepts(q);
    });
    debt_school = named<DbGrid>(QStringLiteral("debt_school"), this);
    debt_school->setQuery(z_debt_school);
    search_ = new SearchColumn(debt_school, lbl_field, ed_school_debt);
    debt_school->setReadOnly(true);
    debt_school->setEditTriggers(QAbstractItemView::NoEditTriggers);
    nav_debt_school = named<DbNavigator>(QStringLiteral("nav_debt_school"), this);
    nav_debt_school->setQuery(z_debt_school);
    using N = DbNavigator;
    nav_debt_school->setVisibleButtons({N::First, N::Prior, N::Next, N::Last});

    popup_filter = named<QMenu>(QStringLiteral("popup_filter"), this);
    QMenu* filter = popup_filter->addMenu(QStringLiteral("Фильтр"));
    QAction* N6 = filter->addAction(QStringLiteral("Установить"));
    N6->setObjectName(QStringLiteral("N6"));
    QAction* N7 = filter->addAction(QStringLiteral("Снять"));
    N7->setObjectName(QStringLiteral("N7"));
    connectAction(N6, &QAction::triggered, this, &AccountStatesView::btn_filter_goClick);
    connectAction(N7, &QAction::triggered, this, &AccountStatesView::btn_filert_undoClick);
    // The optional refresh item reruns the same reload as a change of building.
    if (settings_.refreshItem) {
        QAction* refresh = popup_filter->addAction(QStringLiteral("Обновить список"));
        refresh->setObjectName(QStringLiteral("N_refresh_debt"));
        connectAction(refresh, &QAction::triggered, this, &AccountStatesView::db_corpus_debtCloseUp);
    }
    QAction* N9 = popup_filter->addAction(QStringLiteral("Детализация счета"));
    N9->setObjectName(QStringLiteral("N9"));
    connectAction(N9, &QAction::triggered, this, &AccountStatesView::N9Click);
    debt_school->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position arrives in viewport coordinates and is mapped to global ones for
    // QMenu::popup.
    connectAction(debt_school, &QWidget::customContextMenuRequested, this,
                  [this](const QPoint& pos) { popup_filter->popup(debt_school->viewport()->mapToGlobal(pos)); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(db_corpus_debt);
    top->addSpacing(12);
    top->addWidget(lbl_field);
    top->addWidget(ed_school_debt);
    top->addWidget(btn_filter_go);
    top->addWidget(btn_filert_undo);
    top->addSpacing(12);
    top->addWidget(radio_button_above);
    top->addWidget(radio_button_belowe);
    top->addWidget(radio_button_both);
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    auto* labels = new QHBoxLayout;
    labels->addWidget(lbl_max_calc_date);
    labels->addStretch(1);
    labels->addWidget(lbl_count_debt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(labels);
    layout->addWidget(debt_school, 1);
    layout->addWidget(nav_debt_school, 0, Qt::AlignLeft);
}

// Resets the view in order: the sign goes back to all, the buildings are reopened and the first is
// chosen, the balances are read, the search column returns to last name and the date label is
// updated.
void AccountStatesView::refresh() {
    // If another radio button was checked, this toggle itself calls apply_debt_filter; the
    // explicit call below covers the case where this button was already checked.
    radio_button_both->setChecked(true);
    db_corpus_debt->setEnabled(true);
    settings_.database->open(*z_corpus_debt, settings_.buildingsStatement);
    db_corpus_debt->setCurrentIndex(0);
    debtFilter_ = QStringLiteral("both");
    apply_debt_filter(debtFilter_);
    get_debt_school();
    search_->setField(QStringLiteral("last_name"));
    lbl_max_calc_date->setText(QStringLiteral("Состояние счетов на ") +
                               Tapi_dm::get_max_calc_date(QStringLiteral("calc_current_debt")));
}

void AccountStatesView::get_debt_school() {
    settings_.database->prepare(*z_debt_school, settings_.balancesStatement);
    const QString note = db_corpus_debt->keyValue().toString();
    // No building chosen (an empty or "0" key) sets par_corpus_all to 0; a chosen building sets it
    // to 1. Example: the key "0" gives par_corpus_all 0 with note_id "0".
    const bool all = note.isEmpty() || note == QLatin1String("0");
    // Only statements that declare a school parameter get it, and it is filled with the login
    // name.
    if (z_debt_school->paramNames().contains(QStringLiteral("school"), Qt::CaseInsensitive))
        z_debt_school->param(QStringLiteral("school")).setText(userName());
    z_debt_school->param(QStringLiteral("note_id")).setText(note);
    z_debt_school->param(QStringLiteral("par_corpus_all")).setInteger(all ? 0 : 1);
    settings_.database->open(*z_debt_school);
    // The titles, the width and the two-decimal delegate are set after open, once the columns
    // exist; a statement without a debt column gets no delegate.
    for (const DebtColumn& column : kDebtColumns)
        debt_school->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
    debt_school->setColumnWidthByName(QStringLiteral("debt"), 80);
    const int debtColumn = debt_school->columnOf(QStringLiteral("debt"));
    if (debtColumn >= 0) debt_school->setItemDelegateForColumn(debtColumn, new FixedDecimalsDelegate(2, debt_school));
    showCount();
}

void AccountStatesView::showCount() {
    lbl_count_debt->setText(QStringLiteral("Всего учащихся - ") + QString::number(z_debt_school->recordCount()));
}

void AccountStatesView::db_corpus_debtCloseUp() {
    get_debt_school();
    // the sign of the chosen radio button applies to the balances read again
    apply_debt_filter(debtFilter_);
}

void AccountStatesView::apply_debt_filter(const QString& expression) {
    debtFilter_ = expression;
    // Filtering is switched off and on again so that the predicate, now reading the new
    // debtFilter_, is applied afresh; the count then reflects the filtered rows.
    z_debt_school->setFiltered(false);
    z_debt_school->setFiltered(true);
    showCount();
}

void AccountStatesView::btn_filter_goClick() {
    // Blank text shows an error and the silent abort ends the action; the connectAction guard
    // swallows it without a second message.
    if (ed_school_debt->text().trimmed().isEmpty()) {
        error(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        abortSilently();
    }
    if (search_->field() == QLatin1String("last_name")) search_->setField(QStringLiteral("last_name"));
    z_debt_school->setFiltered(false);
    z_debt_school->setFiltered(true);
    showCount();
}

// Clears the search and shows all rows, then re-applies a positive or negative choice. With "Все"
// checked, filtering stays off, so balances within 0.01 of zero, which the "both" test drops, are
// listed too.
void AccountStatesView::btn_filert_undoClick() {
    search_->clearTitles();
    ed_school_debt->clear();
    z_debt_school->setFiltered(false);
    z_debt_school->first();
    if (radio_button_above->isChecked())
        apply_debt_filter(QStringLiteral("above"));
    else if (radio_button_belowe->isChecked())
        apply_debt_filter(QStringLiteral("below"));
    search_->setField(QStringLiteral("last_name"));
    showCount();
}

// Exports the rows of z_debt_school through the dorvpupildebt.xlt template with the grid's
// columns, passing settings_.limitRows along.
void AccountStatesView::SpeedButton1Click() {
    Tapi_dm_reports::exportDataset(*z_debt_school, QStringLiteral("dorvpupildebt.xlt"), {debt_school},
                                   settings_.limitRows);
}

void AccountStatesView::N9Click() {
    // A closed or empty list has no current account, so the warning is shown and the action is
    // aborted silently.
    if (!z_debt_school->isOpen() || z_debt_school->recordCount() == 0) {
        warning(QStringLiteral("Невозможно построить отчет из пустого списка. Уточните критерии поиска и повторите попытку"));
        abortSilently();
    }
    // Without an accountDetail callback the item does nothing; otherwise the callback gets the
    // account_id of the current row.
    if (settings_.accountDetail) settings_.accountDetail(z_debt_school->field(QStringLiteral("account_id")).asInteger());
}

}  // namespace api
