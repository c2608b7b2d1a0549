/*
 * Builds and runs a page of rates described by a RateList. The constructor takes every widget
 * name, the statement and the columns from the list. It wires a query with cached updates, an
 * editable grid, a navigator without Insert or Delete, and a filter row. read opens the list at
 * the chosen date and applies the column titles and widths. beforePost passes an edited row to the
 * list's store function, then schedules a reread that returns to the same key. percentagesList and
 * pricesList fill a RateList for the two pages, each with its own parsing and its own server call.
 */
#include "rate_list_page.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "abort.h"
#include "amount_text.h"
#include "db/dataset_model.h"
#include "db/query.h"
#include "dm_api.h"
#include "editable_columns.h"
#include "extraedu_db.h"
#include "filter_row.h"
#include "messages.h"
#include "user_action.h"
#include "widgets/date_chosen.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/named.h"

namespace extraedu {

RateListPage::RateListPage(RateList list, QWidget* parent) : AePage(parent), list_(std::move(list)) {
    setObjectName(list_.pageName);
    date_ = api::datePicker(list_.dateName, this);
    rows_ = new db::Query(list_.queryName, this);
    // With cached updates an edit stays in the query; it reaches the server only through the store
    // call made in beforePost.
    rows_->setCachedUpdates(true);
    rows_->beforePost = [this](db::Query& row) { beforePost(row); };
    // An insert is cancelled without a message, so the page changes only rows it has read.
    rows_->beforeInsert = [](db::Query&) { api::abortSilently(); };
    grid_ = new api::DbGrid(list_.gridName, rows_, this);
    grid_->setReadOnly(false);
    navigator_ = api::named<api::DbNavigator>(list_.navigatorName, this);
    navigator_->setQuery(rows_);
    navigator_->setVisibleButtons({api::DbNavigator::First, api::DbNavigator::Prior, api::DbNavigator::Next,
                                   api::DbNavigator::Last, api::DbNavigator::Edit, api::DbNavigator::Post,
                                   api::DbNavigator::Cancel});
    // read sets the filter field to filterColumn each time the list is opened; chooseByTitle lets
    // a click on a grid title pick another column.
    filter_ = new FilterRow(rows_, QString(), list_.boxName, list_.setName, list_.clearName, this);
    filter_->chooseByTitle(grid_);
    // A date chosen while the page is hidden does not read the list; activate reads it when the
    // page becomes current.
    api::onDateChosen(date_, this, [this] {
        if (isVisible()) read();
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Дата"), this));
    bar->addWidget(date_);
    bar->addSpacing(12);
    bar->addWidget(filter_->box);
    bar->addWidget(filter_->btnSet);
    bar->addWidget(filter_->btnClear);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(navigator_);
    layout->addWidget(grid_, 1);
}

void RateListPage::prepare() { date_->setDate(api::Tapi_dm::get_curr_date()); }

void RateListPage::activate() { read(); }

void RateListPage::read() {
    // on_date is matched without regard to case and bound only when the statement names it; a
    // statement without it reads the same rows on any date.
    database.prepare(*rows_, list_.statement);
    if (rows_->paramNames().contains(QStringLiteral("on_date"), Qt::CaseInsensitive))
        rows_->param(QStringLiteral("on_date")).setDate(date_->date());
    database.open(*rows_);
    // Columns are matched by position, up to whichever of the two counts is smaller. For prices,
    // entry 0 has a null title, so its key column is hidden and given no title or width.
    for (int column = 0; column < list_.columns.size() && column < rows_->fieldCount(); ++column) {
        const RateColumn& c = list_.columns[column];
        grid_->setColumnHidden(column, !c.title);
        if (!c.title) continue;
        grid_->datasetModel()->setTitle(rows_->fieldName(column), QString::fromUtf8(c.title));
        grid_->setColumnWidth(column, c.width);
    }
    // Only the editColumn field takes typing: column 4 "Процент оплаты" for percentages, column 2
    // "Стоимость часа" for prices.
    allowEditing(grid_, {rows_->fieldName(list_.editColumn)});
    filter_->setField(rows_->fieldName(list_.filterColumn));
}

void RateListPage::beforePost(db::Query& row) {
    // Inserts never get this far, so only edits are stored; any other state posts without a server
    // call.
    if (row.state() != db::Query::State::Edit) return;
    const qint64 key = row.field(rows_->fieldName(list_.keyColumn)).value().toLongLong();
    // If store refuses the text, it aborts here and the post stops, so no reread is scheduled.
    // Otherwise the reread waits on a zero-delay timer, so the query is not reopened while its own
    // post is still running.
    list_.store(key, row.field(rows_->fieldName(list_.editColumn)).value().toString(), date_->date());
    // the list is read again once the edit is over
    QTimer::singleShot(0, this, [this, key] { api::runGuarded([this, key] { readAgainAt(key); }); });
}

// Reopens the list, then walks it from the first row and stops on the row whose key matches, which
// leaves that row current.
void RateListPage::readAgainAt(qint64 key) {
    read();
    const QString keyField = rows_->fieldName(list_.keyColumn);
    for (rows_->first(); !rows_->eof(); rows_->next())
        if (rows_->field(keyField).value().toLongLong() == key) return;
    // No row has the key (for example, it is no longer in the list at that date): the walk ended
    // at eof, so the first row becomes current.
    rows_->first();
}

RateList percentagesList() {
    RateList list;
    list.pageName = QStringLiteral("tab_precent_pay");
    list.dateName = QStringLiteral("pay_precent_entry_date");
    list.queryName = QStringLiteral("z_precent_pay");
    list.gridName = QStringLiteral("grid_precent_pay");
    list.navigatorName = QStringLiteral("nav_precent_pay");
    list.boxName = QStringLiteral("ed_human_precent_find");
    list.setName = QStringLiteral("btn_precent_filter");
    list.clearName = QStringLiteral("btn_precent_unfilter");
    list.statement = QStringLiteral("percentages");
    list.keyColumn = 0;
    list.editColumn = 4;
    list.filterColumn = 1;
    list.columns = {{"№ Счета", 120}, {"Фамилия", 100}, {"Имя", 100}, {"Отчество", 100}, {"Процент оплаты", 100}};
    // Percentages take no date; the third argument is ignored.
    list.store = [](qint64 account, const QString& typed, const QDate&) {
        const QString text = typed.trimmed();
        bool number = false;
        // The text is trimmed and a comma is taken as the decimal point, so "12,5" reads as 12.5.
        // Empty text does not parse and is refused.
        const double percent = QString(text).replace(u',', u'.').toDouble(&number);
        if (!number || !std::isfinite(percent)) {
            api::error(QStringLiteral("\"") + text + QStringLiteral("\" не является числом"));
            api::abortSilently();
        }
        auto store = calls.statement(QStringLiteral("store_percentage"));
        store->param(QStringLiteral("x_account_id")).setInteger(account);
        // The percentage is sent as a whole number, rounded half away from zero: 12.5 gives 13 and
        // 12.4 gives 12. Negative values are not refused here.
        store->param(QStringLiteral("x_pay_precent")).setInteger(std::llround(percent));
        calls.exec(*store);
    };
    return list;
}

RateList pricesList() {
    RateList list;
    list.pageName = QStringLiteral("tab_group_price");
    list.dateName = QStringLiteral("group_price_entry_date");
    list.queryName = QStringLiteral("z_group_price");
    list.gridName = QStringLiteral("grid_group_price");
    list.navigatorName = QStringLiteral("nav_group_price");
    list.boxName = QStringLiteral("ed_find_group");
    list.setName = QStringLiteral("btn_price_filter");
    list.clearName = QStringLiteral("btn_price_unfilter");
    list.statement = QStringLiteral("prices_on_date");
    list.keyColumn = 0;
    list.editColumn = 2;
    list.filterColumn = 1;
    list.columns = {{nullptr, 0}, {"Группа", 500}, {"Стоимость часа", 100}};
    // The price is stored from the page's date onward, through x_actual_date.
    list.store = [](qint64 group, const QString& typed, const QDate& onDate) {
        // an hour's price is an amount: roubles and kopecks, never negative
        const auto price = api::parseAmountKopecks(typed);
        // parseAmountKopecks gives no value for text it cannot read; the refusal text comes from
        // amountRefusal, and abortSilently then stops the post.
        if (!price) {
            api::error(api::amountRefusal(typed));
            api::abortSilently();
        }
        auto store = calls.statement(QStringLiteral("store_price"));
        store->param(QStringLiteral("x_group_id")).setInteger(group);
        store->param(QStringLiteral("x_actual_date")).setDate(onDate);
        // The kopecks are turned back into the server's amount text, not sent as a number.
        store->param(QStringLiteral("x_price")).setText(api::amountForServer(*price));
        calls.exec(*store);
    };
    return list;
}

}  // namespace extraedu
