// The account-state tab: every pupil's balance with filters by sign and building, a search
// by any column and the export of what the filters show.

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "abort.h"
#include "account_states_page.h"
#include "app_error.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/russian_layout_on_click.h"
#include "dm_api.h"
#include "widgets/fixed_decimals_delegate.h"
#include "mealbook_db.h"
#include "report_menus.h"
#include "reports/dm_api_reports.h"
#include "messages.h"
#include "db/query.h"
#include "session.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "user_action.h"
#include "widgets/named.h"
#include "widgets/search_column.h"

namespace {

struct DebtColumn {
    const char* field;
    const char* title;
};
const DebtColumn kDebtColumns[] = {
    {"edu_org", "Код ОУ"},    {"corpus", "Корпус"},   {"paralel", "Параллель"},
    {"class", "Класс"},       {"account_id", "№ Счета"}, {"last_name", "Фамилия"},
    {"first_name", "Имя"},    {"middle_name", "Отчество"}, {"last_date", "Дата последнего питания"},
    {"debt", "Баланс"},
};

bool passesSign(const QString& expression, double debt) {
    if (expression == QLatin1String("above")) return debt >= 0;   // "debt >= 0"
    if (expression == QLatin1String("below")) return debt < 0;    // "debt < 0"
    return debt <= -0.01 || debt >= 0.01;                         // "debt <= -0.01 or debt >= 0.01"
}

}  // namespace

namespace mealbook {

AccountStatesPage::AccountStatesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_account_states"));

    z_corpus_debt = new db::Query(QStringLiteral("z_corpus_debt"), this);
    db_corpus_debt = api::named<api::DbLookupCombo>(QStringLiteral("db_corpus_debt"), this);
    db_corpus_debt->setQuery(z_corpus_debt, QStringLiteral("note"), QStringLiteral("name"));
    db_corpus_debt->setMinimumWidth(280);
    api::connectAction(db_corpus_debt, &QComboBox::activated, this, &AccountStatesPage::db_corpus_debtCloseUp);

    lbl_field = api::named<QLabel>(QStringLiteral("lbl_field"), QStringLiteral("Фамилия"), this);
    ed_school_debt = api::named<QLineEdit>(QStringLiteral("ed_school_debt"), this);
    api::RussianLayoutOnClick::install(ed_school_debt);
    btn_filter_go = api::named<QPushButton>(QStringLiteral("btn_filter_go"), QStringLiteral("Установить"), this);
    btn_filert_undo = api::named<QPushButton>(QStringLiteral("btn_filert_undo"), QStringLiteral("Снять"), this);
    api::connectAction(btn_filter_go, &QPushButton::clicked, this, &AccountStatesPage::btn_filter_goClick);
    api::connectAction(btn_filert_undo, &QPushButton::clicked, this, &AccountStatesPage::btn_filert_undoClick);

    radio_button_above = api::named<QRadioButton>(QStringLiteral("radio_button_above"), QStringLiteral("Положительные"), this);
    radio_button_belowe = api::named<QRadioButton>(QStringLiteral("radio_button_belowe"), QStringLiteral("Отрицательные"), this);
    radio_button_both = api::named<QRadioButton>(QStringLiteral("radio_button_both"), QStringLiteral("Все"), this);
    radio_button_both->setChecked(true);
    api::connectAction(radio_button_above, &QRadioButton::toggled, this, [this](bool on) { if (on) radio_button_aboveClick(); });
    api::connectAction(radio_button_belowe, &QRadioButton::toggled, this, [this](bool on) { if (on) radio_button_beloweClick(); });
    api::connectAction(radio_button_both, &QRadioButton::toggled, this, [this](bool on) { if (on) radio_button_bothClick(); });

    SpeedButton1 = api::named<QToolButton>(QStringLiteral("SpeedButton1"), this);
    SpeedButton1->setText(QStringLiteral("Excel"));
    SpeedButton1->setToolTip(QStringLiteral("Импорт в Excel"));
    api::connectAction(SpeedButton1, &QToolButton::clicked, this, &AccountStatesPage::SpeedButton1Click);
    lbl_max_calc_date = api::named<QLabel>(QStringLiteral("lbl_max_calc_date"), this);

    z_debt_school = new db::Query(QStringLiteral("z_debt_school"), this);
    // A row is shown when its balance passes the chosen sign and its search column begins
    // with the search text, in any letter case.
    z_debt_school->setFilter([this](const db::Query& q) {
        if (!passesSign(debtFilter_, q.field(QStringLiteral("debt")).asFloat())) return false;
        return search_->accepts(q);
    });
    debt_school = api::named<api::DbGrid>(QStringLiteral("debt_school"), this);
    debt_school->setQuery(z_debt_school);
    search_ = new api::SearchColumn(debt_school, lbl_field, ed_school_debt);
    debt_school->setReadOnly(true);
    debt_school->setEditTriggers(QAbstractItemView::NoEditTriggers);
    nav_debt_school = api::named<api::DbNavigator>(QStringLiteral("nav_debt_school"), this);
    nav_debt_school->setQuery(z_debt_school);
    using N = api::DbNavigator;
    nav_debt_school->setVisibleButtons({N::First, N::Prior, N::Next, N::Last});

    popup_filter = api::named<QMenu>(QStringLiteral("popup_filter"), this);
    QMenu* filter = popup_filter->addMenu(QStringLiteral("Фильтр"));
    N6 = filter->addAction(QStringLiteral("Установить"));
    N6->setObjectName(QStringLiteral("N6"));
    N7 = filter->addAction(QStringLiteral("Снять"));
    N7->setObjectName(QStringLiteral("N7"));
    N9 = popup_filter->addAction(QStringLiteral("Детализация счета"));
    N9->setObjectName(QStringLiteral("N9"));
    api::connectAction(N6, &QAction::triggered, this, &AccountStatesPage::btn_filter_goClick);
    api::connectAction(N7, &QAction::triggered, this, &AccountStatesPage::btn_filert_undoClick);
    api::connectAction(N9, &QAction::triggered, this, &AccountStatesPage::N9Click);
    debt_school->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(debt_school, &QWidget::customContextMenuRequested, this,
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lbl_max_calc_date);
    layout->addWidget(debt_school, 1);
    layout->addWidget(nav_debt_school, 0, Qt::AlignLeft);
}

void AccountStatesPage::refresh() {
    radio_button_both->setChecked(true);
    db_corpus_debt->setEnabled(true);
    database.open(*z_corpus_debt, QStringLiteral("corpus_debt_list"));
    db_corpus_debt->setCurrentIndex(0);
    debtFilter_ = QStringLiteral("both");
    apply_debt_filter(debtFilter_);
    get_debt_school();
    search_->setField(QStringLiteral("last_name"));
    lbl_max_calc_date->setText(QStringLiteral("Состояние счетов на ") +
                               api::Tapi_dm::get_max_calc_date(QStringLiteral("calc_current_debt")));
}

void AccountStatesPage::get_debt_school() {
    database.prepare(*z_debt_school, QStringLiteral("get_debt_school"));
    const QString note = db_corpus_debt->keyValue().toString();
    const bool all = note.isEmpty() || note == QLatin1String("0");
    z_debt_school->param(QStringLiteral("school")).setText(api::userName());
    z_debt_school->param(QStringLiteral("note_id")).setText(note);
    z_debt_school->param(QStringLiteral("par_corpus_all")).setInteger(all ? 0 : 1);
    database.open(*z_debt_school);
    for (const DebtColumn& column : kDebtColumns)
        debt_school->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
    debt_school->setColumnWidthByName(QStringLiteral("debt"), 80);
    const int debtColumn = debt_school->columnOf(QStringLiteral("debt"));
    if (debtColumn >= 0) debt_school->setItemDelegateForColumn(debtColumn, new api::FixedDecimalsDelegate(2, debt_school));
}

void AccountStatesPage::db_corpus_debtCloseUp() { get_debt_school(); }

void AccountStatesPage::apply_debt_filter(const QString& expression) {
    debtFilter_ = expression;
    z_debt_school->setFiltered(false);
    z_debt_school->setFiltered(true);
}

void AccountStatesPage::radio_button_aboveClick() { apply_debt_filter(QStringLiteral("above")); }
void AccountStatesPage::radio_button_beloweClick() { apply_debt_filter(QStringLiteral("below")); }
void AccountStatesPage::radio_button_bothClick() { apply_debt_filter(QStringLiteral("both")); }

void AccountStatesPage::btn_filter_goClick() {
    if (ed_school_debt->text().trimmed().isEmpty()) {
        api::error(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        api::abortSilently();
    }
    if (search_->field() == QLatin1String("last_name")) search_->setField(QStringLiteral("last_name"));
    z_debt_school->setFiltered(false);
    z_debt_school->setFiltered(true);
}

void AccountStatesPage::btn_filert_undoClick() {
    search_->clearTitles();
    ed_school_debt->clear();
    z_debt_school->setFiltered(false);
    z_debt_school->first();
    if (radio_button_above->isChecked())
        apply_debt_filter(QStringLiteral("above"));
    else if (radio_button_belowe->isChecked())
        apply_debt_filter(QStringLiteral("below"));
    search_->setField(QStringLiteral("last_name"));
}

void AccountStatesPage::SpeedButton1Click() {
    if (!api::Tapi_dm::IsOLEObjectInstalled(QStringLiteral("Excel.Application"))) {
        api::warning(QStringLiteral("На компьютере не установлен MS Excel, для корректной работы необходимо установить как минимум MS Excel 2003 "));
        api::abortSilently();
    }
    if (z_debt_school->recordCount() == 0) {
        api::warning(QStringLiteral("Список пуст. Попробуйте изменить критерии поиска и повторите попытку."));
        api::abortSilently();
    }
    {
        const QSignalBlocker frozen(debt_school);
        debt_school->setUpdatesEnabled(false);
        try {
            api::Tapi_dm_reports::xlTransmitDataset(z_debt_school, QStringLiteral("dorvpupildebt.xlt"));
        } catch (...) {
            debt_school->setUpdatesEnabled(true);
            throw;
        }
        debt_school->setUpdatesEnabled(true);
    }
    z_debt_school->first();
}

void AccountStatesPage::N9Click() {
    if (!z_debt_school->isOpen() || z_debt_school->recordCount() == 0) {
        api::warning(QStringLiteral("Невозможно построить отчет из пустого списка. Уточните критерии поиска и повторите попытку"));
        api::abortSilently();
    }
    build_account_detail(z_debt_school->field(QStringLiteral("account_id")).asInteger());
}

}  // namespace mealbook
