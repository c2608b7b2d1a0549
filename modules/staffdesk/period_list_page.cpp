/*
 * Builds the shared body of a period list sheet from a PeriodListSetup: a read-only DbGrid over
 * the list query, a context menu, two date pickers, and a bold search label with its box. All of
 * these are handed to a ListSheet, which drives the searching and calls back into the derived
 * page's reload(). Derived pages add menu items with addMenuItem and buttons with addButton, and
 * lay out their columns with layoutColumns and showAmounts from inside reload(). addButton relies
 * on the button slot recorded while the top row is built, so the row's order in the constructor
 * must stay as it is.
 */
#include "period_list_page.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "abort.h"
#include "db/query.h"
#include "list_sheet.h"
#include "user_action.h"
#include "widgets/date_picker.h"
#include "widgets/db_grid.h"
#include "widgets/fixed_decimals_delegate.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"

namespace staffdesk {

namespace {

// Setup names are plain ASCII object and field names, so a Latin-1 conversion is enough; the
// Cyrillic label goes through fromUtf8 instead.
QString latin(const char* text) { return QString::fromLatin1(text); }

QDateEdit* picker(const char* name, QWidget* parent) { return api::datePicker(latin(name), parent); }

}  // namespace

PeriodListPage::PeriodListPage(const PeriodListSetup& setup, QWidget* parent)
    : StaffPage(parent), suffix_(latin(setup.suffix)) {
    setObjectName(latin(setup.page));
    list = new db::Query(latin(setup.query), this);
    // Any attempt to insert into the list calls api::abortSilently, so the grid cannot add a row
    // to it.
    list->beforeInsert = [](db::Query&) { api::abortSilently(); };
    grid = new api::DbGrid(QStringLiteral("grid_") + suffix_, list, this);
    grid->setReadOnly(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    popup = api::named<QMenu>(QStringLiteral("popup_") + suffix_, this);
    api::connectAction(grid, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
    api::connectAction(grid, &QAbstractItemView::doubleClicked, this, [this] { openCurrent(); });

    auto* begin = picker(setup.begin, this);
    auto* end = picker(setup.end, this);
    auto* label =
        api::named<QLabel>(QStringLiteral("lbl_filter_") + suffix_, QString::fromUtf8(setup.defaultLabel), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    searchBox = api::named<QLineEdit>(QStringLiteral("ed_filter_") + suffix_, this);
    api::RussianLayoutOnClick::install(searchBox);
    sheet = new ListSheet(list, grid, label, searchBox, begin, end, latin(setup.defaultField));
    // Reloads started by the sheet reach the derived page's own reload().
    sheet->reload = [this] { reload(); };

    top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Период с"), this));
    top->addWidget(begin);
    top->addWidget(new QLabel(QStringLiteral("по"), this));
    top->addWidget(end);
    // Remembers the slot just after the pickers. The row holds two labels and two pickers at this
    // point, so the value is 4, and addButton inserts there, ahead of the spacing.
    buttonsAt_ = top->count();
    top->addSpacing(16);
    top->addWidget(label);
    top->addWidget(searchBox);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
}

void PeriodListPage::prepare() { sheet->defaultPeriod(sheet->begin(), sheet->end()); }

QPushButton* PeriodListPage::addButton(const char* name, const QString& caption, bool atTheEnd) {
    auto* button = api::named<QPushButton>(QStringLiteral("btn_%1_").arg(latin(name)) + suffix_, caption, this);
    // A button added at the end is appended after the stretch, so it sits at the right edge.
    // Otherwise it takes the next slot and the slot moves on: the first two buttons land at 4 and
    // 5, in the order they were added.
    if (atTheEnd) top->addWidget(button);
    else top->insertWidget(buttonsAt_++, button);
    return button;
}

void PeriodListPage::reloadAt(const QString& field, qint64 value) {
    reload();
    // Looks the value up in the freshly read list; when no row matches, the cursor stays where
    // reload() left it.
    const int column = list->fieldIndex(field);
    for (int r = 0; r < list->recordCount(); ++r)
        if (list->fieldAt(r, column).asInteger() == value) {
            list->moveTo(r);
            return;
        }
}

QAction* PeriodListPage::addMenuItem(const char* objectName, const QString& caption, std::function<void()> handler) {
    QAction* action = popup->addAction(caption);
    action->setObjectName(latin(objectName));
    api::connectAction(action, &QAction::triggered, this, std::move(handler));
    return action;
}

// A closed list counts as empty, so callers can check this before reading fields.
bool PeriodListPage::listEmpty() const { return !list->isOpen() || list->recordCount() == 0; }

void PeriodListPage::layoutColumns(std::initializer_list<Column> columns) {
    for (const Column& c : columns) {
        const QString field = latin(c.field);
        if (!c.title) {
            grid->setColumnHiddenByName(field, true);
            continue;
        }
        grid->setColumnTitle(field, QString::fromUtf8(c.title));
        if (c.width > 0) grid->setColumnWidthByName(field, c.width);
    }
}

void PeriodListPage::showAmounts(const QString& field) {
    const int amount = grid->columnOf(field);
    // A negative column means the field is not in the grid, and nothing is changed; the grid is
    // the delegate's parent.
    if (amount >= 0) grid->setItemDelegateForColumn(amount, new api::FixedDecimalsDelegate(2, grid));
}

}  // namespace staffdesk
