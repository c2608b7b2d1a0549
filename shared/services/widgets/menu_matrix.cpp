/*
 * Builds and drives a grid of buildings by days on a page. The constructor creates the month and
 * year choice, the refresh button, the building label and the table, then lays them out.
 * fillRowsAndDays sizes the grid from the rows and days statements and writes the titles, and
 * fillCells then places status codes at x_row and x_col. refresh runs the year check, titles,
 * cells and focus restore in that order, because the focus is clamped to the new grid size. The
 * focus cell is kept in a MatrixFocus, possibly shared, and mirrored in the delegate that paints
 * it.
 */
#include "widgets/menu_matrix.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/query.h"
#include "dm_api.h"
#include "menu_link.h"
#include "module_db.h"
#include "school_of_label.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/month_year_choice.h"
#include "widgets/named.h"

namespace api {

namespace {

const QColor kPublished(192, 220, 192);
const QColor kCrossing(240, 170, 80);

class MenuCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // -1 means no focused cell; the currentCellChanged handler sets both fields.
    int focusRow = -1;
    int focusColumn = -1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Row 0 holds the day numbers and column 0 the building labels.
        const bool header = index.row() == 0 || index.column() == 0;
        const bool focused = index.row() == focusRow && index.column() == focusColumn;
        // The crossing cells are the day title above the focused cell and the building label to
        // its left.
        const bool crossing = (index.row() == 0 && index.column() == focusColumn) ||
                              (index.column() == 0 && index.row() == focusRow);
        const QString text = index.data().toString();
        // A "4" counts as published only outside titles and the focus, so a focused published cell
        // shows its code on white.
        const bool published = !header && !focused && text == QLatin1String("4");
        // The branch order sets precedence: focus, then crossing, then title, then published.
        if (focused)
            painter->fillRect(option.rect, Qt::white);
        else if (crossing)
            painter->fillRect(option.rect, kCrossing);
        else if (header)
            painter->fillRect(option.rect, option.palette.color(QPalette::Button));
        else if (published)
            painter->fillRect(option.rect, kPublished);
        // Every cell gets a light grey frame, shrunk by one pixel so its right and bottom edges
        // stay inside the cell.
        painter->setPen(QColor(192, 192, 192));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        // Published cells show only their colour, with no text.
        if (published) return;
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 2, -2, 0), Qt::AlignTop | Qt::AlignLeft, text);
    }
};

}  // namespace

MenuMatrix::MenuMatrix(QWidget* page, Statements statements, const QString& refreshName, int columnWidth)
    : period(new MonthYearChoice(page, QStringLiteral("db_menu_months"), QStringLiteral("z_menu_months"),
                                 QStringLiteral("ed_menu_year"))),
      refreshButton(named<QPushButton>(refreshName, QStringLiteral("Обновить"), page)),
      lbl_school_name_menu(named<QLabel>(QStringLiteral("lbl_school_name_menu"), page)),
      string_schools_menu(named<QTableWidget>(QStringLiteral("string_schools_menu"), page)),
      statements_(statements) {
    auto* grid = string_schools_menu;
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setShowGrid(false);
    // The grid owns the delegate; the currentCellChanged handler casts itemDelegate back to
    // MenuCellDelegate, so it must stay the grid's delegate.
    grid->setItemDelegate(new MenuCellDelegate(grid));
    connectAction(grid, &QTableWidget::currentCellChanged, page, [this](int row, int column, int, int) {
        // presses on the title cells are not a choice
        if (row < 1 || column < 1) return;
        // Writing into focus_ lets a matrix sharing it return to the same building and day.
        focus_->row = row;
        focus_->column = column;
        auto* delegate = static_cast<MenuCellDelegate*>(string_schools_menu->itemDelegate());
        delegate->focusRow = row;
        delegate->focusColumn = column;
        // A repaint is needed because only the delegate's fields changed, not the items.
        string_schools_menu->viewport()->update();
        showCurrentBuilding();
    });
    // openMenu itself rejects title cells.
    connectAction(grid, &QTableWidget::cellDoubleClicked, page, [this](int row, int column) { openMenu(row, column); });
    connectAction(refreshButton, &QPushButton::clicked, page, [this] { refresh(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Месяц"), page));
    top->addWidget(period->months);
    top->addWidget(new QLabel(QStringLiteral("Год"), page));
    top->addWidget(period->yearField);
    top->addWidget(refreshButton);
    top->addSpacing(12);
    top->addWidget(lbl_school_name_menu, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
}

int MenuMatrix::month() const { return period->month(); }

QString MenuMatrix::label(int row) const {
    auto* item = string_schools_menu->item(row, 0);
    return item ? item->text() : QString();
}

void MenuMatrix::fill() {
    // Only titles are filled here; cells come with the first refresh.
    period->fill();
    fillRowsAndDays();
}

void MenuMatrix::refresh() {
    // With an empty year, requireYear puts the current year back and calls abortSilently before
    // any statement runs.
    period->requireYear();
    fillRowsAndDays();
    fillCells();
    // Focus comes last, because it is clamped to the grid size just rebuilt.
    focusRemembered();
}

void MenuMatrix::fillRowsAndDays() {
    auto rows = statements_.db.statement(statements_.rows);
    auto days = statements_.db.statement(statements_.days);
    days->param(QStringLiteral("month_id")).setInteger(period->month());
    days->param(QStringLiteral("year_id")).setText(period->yearField->text().trimmed());
    // Both statements are opened inside one db.run call.
    statements_.db.run([&] {
        rows->open();
        days->open();
    });
    auto* grid = string_schools_menu;
    // clearContents drops the items but keeps the counts; the counts are then set to the record
    // counts plus one for the titles, e.g. 12 buildings and 30 days give 13 rows by 31 columns.
    grid->clearContents();
    grid->setRowCount(rows->recordCount() + 1);
    grid->setColumnCount(days->recordCount() + 1);
    // The label column is fixed at 90 pixels; the day columns keep the constructor's columnWidth.
    grid->setColumnWidth(0, 90);
    for (int r = 0; r < rows->recordCount(); ++r) grid->setItem(r + 1, 0, new QTableWidgetItem(rows->fieldAt(r, 0).asString()));
    for (int d = 0; d < days->recordCount(); ++d) grid->setItem(0, d + 1, new QTableWidgetItem(days->fieldAt(d, 0).asString()));
}

void MenuMatrix::fillCells() {
    auto cells = statements_.db.statement(statements_.cells);
    cells->param(QStringLiteral("m")).setInteger(period->month());
    cells->param(QStringLiteral("y")).setText(period->yearField->text().trimmed());
    statements_.db.open(*cells);
    const int status = cells->fieldIndex(QStringLiteral("x_status"));
    const int row = cells->fieldIndex(QStringLiteral("x_row"));
    const int column = cells->fieldIndex(QStringLiteral("x_col"));
    auto* grid = string_schools_menu;
    // Removes the old day cells but keeps the titles; takeItem hands each item back, so it is
    // deleted here.
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 1; c < grid->columnCount(); ++c) delete grid->takeItem(r, c);
    for (int i = 0; i < cells->recordCount(); ++i) {
        const int r = int(cells->fieldAt(i, row).asInteger());
        const int c = int(cells->fieldAt(i, column).asInteger());
        // x_row and x_col are grid coordinates; records on titles or beyond the grid are skipped,
        // e.g. x_col 31 in a 30-day grid of 31 columns.
        if (r < 1 || c < 1 || r >= grid->rowCount() || c >= grid->columnCount()) continue;
        grid->setItem(r, c, new QTableWidgetItem(cells->fieldAt(i, status).asString()));
    }
    grid->viewport()->update();
}

void MenuMatrix::focusRemembered() {
    auto* grid = string_schools_menu;
    grid->setFocus();
    // Clamping moves a remembered day 31 onto the last day of a shorter month: 31 columns give
    // min(31, 30) = 30.
    const int r = std::min(focus_->row, grid->rowCount() - 1);
    const int c = std::min(focus_->column, grid->columnCount() - 1);
    // A grid with no buildings or no days gives 0 here, and nothing is focused.
    if (r < 1 || c < 1) return;
    // Setting the same cell again emits no currentCellChanged, so the building is named here by
    // hand.
    if (grid->currentRow() == r && grid->currentColumn() == c) {
        showCurrentBuilding();
        return;
    }
    // The currentCellChanged handler then stores the focus, repaints and names the building.
    grid->setCurrentCell(r, c);
}

void MenuMatrix::showCurrentBuilding() {
    const int row = string_schools_menu->currentRow();
    // With no current row (-1) or the title row current, the first building is named.
    const QString text = label(row < 1 ? 1 : row);
    // An empty label, as when the grid has no buildings, leaves the label and chosen untouched.
    if (text.isEmpty()) return;
    const SchoolBuilding school = schoolOfLabel(text);
    lbl_school_name_menu->setText(Tapi_dm::get_school_corpus_name(school.schema, school.note));
    if (chosen) chosen(text, school.schema, school.note);
}

void MenuMatrix::openMenu(int row, int column) {
    if (row < 1 || column < 1) return;
    auto* day = string_schools_menu->item(0, column);
    // The year is passed as the field's raw text, untrimmed, unlike the statement parameters.
    openMenuPage(label(row), day ? day->text() : QString(), period->month(), period->yearField->text());
}

}  // namespace api
