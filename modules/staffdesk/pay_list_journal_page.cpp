/*
 * Fills and drives a month matrix of school buildings by days. fillMatrix prepares four catalogue
 * statements (building rows, day columns, cell states, refused days) and opens them in one run. It
 * writes the building labels into column 0, the day titles into row 0 and a state code into each
 * body cell, then puts the cursor back on the remembered cell. The delegate turns those codes into
 * colours. Choosing a cell resolves its row label to a school schema and building note, which the
 * context menu's lock actions and the double click use. The remembered cell lives in focus_, which
 * can be shared with another view so that it survives refills.
 */
#include "pay_list_journal_page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "abort.h"
#include "app_error.h"
#include "db/query.h"
#include "dm_api.h"
#include "duty_administrator.h"
#include "keyboard_layout.h"
#include "meals/Unit_refused_pay_list_date.h"
#include "messages.h"
#include "registry.h"
#include "school_label.h"
#include "session.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/month_year_choice.h"
#include "widgets/named.h"

namespace staffdesk {

namespace {

// Both lock actions show this message to any login other than the one it names, and change
// nothing.
const QString kStaffLoginOnly = QStringLiteral(
    "Для того чтобы совершить операцию необходимо авторизоваться как работник комбината, войдя в систему как пользователь dorv");

// The day cells show their state as a colour over the code; the focused cell is white with
// its code, its row label and day number orange.
class MatrixCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The table's current body cell, copied here by the currentCellChanged handler; -1 before any
    // body cell is chosen, so no cell is painted as focused.
    int focusRow = -1;
    int focusColumn = -1;

    // Row 0 and column 0 act as headers because the table's own headers are hidden. The focused
    // cell is white, the header cells of its row and column are orange, and the other header cells
    // use the button colour. Body cells take the colour of their code. For example, an unfocused
    // "4" cell is filled light green with no text, while the same cell with the focus is white and
    // shows "4".
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool header = index.row() == 0 || index.column() == 0;
        const bool focused = index.row() == focusRow && index.column() == focusColumn;
        const bool crossing = (index.row() == 0 && index.column() == focusColumn) ||
                              (index.column() == 0 && index.row() == focusRow);
        QColor fill;
        if (focused)
            fill = Qt::white;
        else if (crossing)
            fill = QColor(240, 170, 80);
        else if (header)
            fill = option.palette.color(QPalette::Button);
        else
            fill = stateColour(index.data().toString(), option);
        // A code without a colour keeps the default background; every cell still gets the grey
        // border.
        if (fill.isValid()) painter->fillRect(option.rect, fill);
        painter->setPen(QColor(192, 192, 192));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        // The colour is looked up again so that a coloured body cell shows its colour alone;
        // header cells, the focused cell and cells with an unknown or empty code show their text.
        const bool coloured = !header && !focused && stateColour(index.data().toString(), option).isValid();
        if (!coloured) {
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        }
    }

    // The colours for "4", "0", "667" and "600" follow the codes listed in the page's header
    // comment, and "666" takes the palette's highlight colour. Any other text, an empty cell
    // included, gives an invalid colour, so its text is drawn instead.
    static QColor stateColour(const QString& code, const QStyleOptionViewItem& option) {
        if (code == QLatin1String("4")) return QColor(192, 220, 192);
        if (code == QLatin1String("0")) return Qt::red;
        if (code == QLatin1String("667")) return QColor(128, 128, 128);
        if (code == QLatin1String("600")) return QColor(120, 70, 150);
        if (code == QLatin1String("666")) return option.palette.color(QPalette::Highlight);
        return {};
    }
};

}  // namespace

PayListJournalPage::PayListJournalPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_list"));

    // period_ owns the month combo, its query and the year field; the public members only point at
    // them.
    period_ = new api::MonthYearChoice(this, QStringLiteral("db_months"), QStringLiteral("z_months"), QStringLiteral("ed_year"));
    db_months = period_->months;
    z_months = period_->query;
    ed_year = period_->yearField;
    btn_refresh_matrix = api::named<QPushButton>(QStringLiteral("btn_refresh_matrix"), QStringLiteral("Обновить"), this);
    api::connectAction(btn_refresh_matrix, &QPushButton::clicked, this, &PayListJournalPage::btn_refresh_matrixClick);
    lbl_school_name = api::named<QLabel>(QStringLiteral("lbl_school_name"), this);

    string_schools = api::named<QTableWidget>(QStringLiteral("string_schools"), this);
    // The table's headers are hidden because row 0 and column 0 hold the labels. Selection is off,
    // so the delegate's focus painting is the only mark on the current cell.
    string_schools->horizontalHeader()->hide();
    string_schools->verticalHeader()->hide();
    string_schools->horizontalHeader()->setDefaultSectionSize(47);
    string_schools->verticalHeader()->setDefaultSectionSize(18);
    string_schools->setEditTriggers(QAbstractItemView::NoEditTriggers);
    string_schools->setSelectionMode(QAbstractItemView::NoSelection);
    string_schools->setShowGrid(false);
    string_schools->setItemDelegate(new MatrixCellDelegate(string_schools));
    // Only body cells are remembered, so focus_ never points at a header. The delegate keeps its
    // own copy of the cell outside the model, which is why the viewport is repainted by hand here;
    // without that the old focus colours would stay until the next repaint.
    api::connectAction(string_schools, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (row < 1 || column < 1) return;
        focus_->row = row;
        focus_->column = column;
        auto* delegate = static_cast<MatrixCellDelegate*>(string_schools->itemDelegate());
        delegate->focusRow = row;
        delegate->focusColumn = column;
        string_schools->viewport()->update();
        string_schoolsClick();
    });

    api::connectAction(string_schools, &QTableWidget::cellDoubleClicked, this, &PayListJournalPage::string_schoolsDblClick);

    popup_matrix = api::named<QMenu>(QStringLiteral("popup_matrix"), this);
    QMenu* lock = popup_matrix->addMenu(QStringLiteral("Запрет на операции с ведомостями"));
    lock->setObjectName(QStringLiteral("N_block"));
    N_block_set = api::addMenuAction(lock, QStringLiteral("Установить"), this, &PayListJournalPage::N_block_setClick);
    N_block_set->setObjectName(QStringLiteral("N_block_set"));
    N_block_undo = api::addMenuAction(lock, QStringLiteral("Снять"), this, &PayListJournalPage::N_block_undoClick);
    N_block_undo->setObjectName(QStringLiteral("N_block_undo"));
    N_refused_date = api::addMenuAction(popup_matrix,
                                        QStringLiteral("Запрет на операции с ведомостями на выбранную дату для всех "),
                                        this, &PayListJournalPage::N_refused_dateClick);
    N_refused_date->setObjectName(QStringLiteral("N_refused_date"));
    string_schools->setContextMenuPolicy(Qt::CustomContextMenu);
    // Moving the current cell first runs the currentCellChanged handler, so the menu's actions use
    // the building under the mouse. A right click on a header keeps the previous cell.
    api::connectAction(string_schools, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // a right click first moves the focus to the cell under the mouse
        const QModelIndex index = string_schools->indexAt(pos);
        if (index.isValid() && index.row() > 0 && index.column() > 0)
            string_schools->setCurrentCell(index.row(), index.column());
        popup_matrix->popup(string_schools->viewport()->mapToGlobal(pos));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Месяц"), this));
    top->addWidget(db_months);
    top->addWidget(new QLabel(QStringLiteral("Год"), this));
    top->addWidget(ed_year);
    top->addWidget(btn_refresh_matrix);
    top->addSpacing(12);
    top->addWidget(lbl_school_name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(string_schools, 1);
}

void PayListJournalPage::prepare() {
    // The period must be filled first because fillMatrix reads the month and year from it. The
    // click handler then names the building of the restored cell.
    period_->fill();
    fillMatrix();
    string_schoolsClick();
}

void PayListJournalPage::activate() { fillMatrix(); }

void PayListJournalPage::btn_refresh_matrixClick() {
    // The year is checked by the period choice before the matrix is read again.
    period_->requireYear();
    fillMatrix();
}

// The day statement takes month_id and year_id, while the cell and refused-day statements take m
// and y. All four are opened together inside one dayJournalDb.run.
void PayListJournalPage::fillMatrix() {
    const int month = period_->month();
    const int year = period_->year();
    auto rows = dayJournalDb.statement(QStringLiteral("matrix_rows"));
    auto days = dayJournalDb.statement(QStringLiteral("matrix_days"));
    days->param(QStringLiteral("month_id")).setInteger(month);
    days->param(QStringLiteral("year_id")).setInteger(year);
    auto cells = dayJournalDb.statement(QStringLiteral("matrix_cells"));
    cells->param(QStringLiteral("m")).setInteger(month);
    cells->param(QStringLiteral("y")).setInteger(year);
    auto refused = dayJournalDb.statement(QStringLiteral("matrix_refused_days"));
    refused->param(QStringLiteral("y")).setInteger(year);
    refused->param(QStringLiteral("m")).setInteger(month);
    dayJournalDb.run([&] {
        rows->open();
        days->open();
        cells->open();
        refused->open();
    });

    // One extra row and one extra column hold the labels. For example, 12 buildings and 30 days
    // give a table of 13 rows by 31 columns.
    string_schools->clearContents();
    string_schools->setRowCount(rows->recordCount() + 1);
    string_schools->setColumnCount(days->recordCount() + 1);
    // clearContents removes the items, so put creates each cell's item the first time it is
    // written after a refill.
    auto put = [this](int row, int column, const QString& text) {
        auto* item = string_schools->item(row, column);
        if (!item) string_schools->setItem(row, column, item = new QTableWidgetItem);
        item->setText(text);
    };
    string_schools->setColumnWidth(0, 90);
    for (int r = 0; r < rows->recordCount(); ++r) put(r + 1, 0, rows->fieldAt(r, 0).asString());
    for (int d = 0; d < days->recordCount(); ++d) put(0, d + 1, days->fieldAt(d, 0).asString());
    const int status = cells->fieldIndex(QStringLiteral("x_status"));
    const int row = cells->fieldIndex(QStringLiteral("x_row"));
    const int column = cells->fieldIndex(QStringLiteral("x_col"));
    const int blocked = cells->fieldIndex(QStringLiteral("x_is_blocked"));
    for (int i = 0; i < cells->recordCount(); ++i) {
        const int r = int(cells->fieldAt(i, row).asInteger());
        const int c = int(cells->fieldAt(i, column).asInteger());
        // Server coordinates are already 1-based table positions. A cell outside the current rows
        // or days, or in the label row or column, is dropped.
        if (r < 1 || c < 1 || r >= string_schools->rowCount() || c >= string_schools->columnCount()) continue;
        QString code = cells->fieldAt(i, status).asString();
        // A not-posted code "0" in a building whose x_is_blocked is 1 is shown as "667".
        if (code == QLatin1String("0") && cells->fieldAt(i, blocked).asInteger() == 1) code = QStringLiteral("667");
        put(r, c, code);
    }
    // refused days last: they show over any state
    for (int i = 0; i < refused->recordCount(); ++i) {
        // Field 0 of a refused day is its column. Every body row in that column becomes "600",
        // overwriting the state written above.
        const int c = int(refused->fieldAt(i, 0).asInteger());
        if (c < 1 || c >= string_schools->columnCount()) continue;
        for (int r = 1; r < string_schools->rowCount(); ++r) put(r, c, QStringLiteral("600"));
    }
    string_schools->setFocus();
    // The remembered cell is clamped to the new table. For example, column 31 remembered from a
    // 31-day month becomes column 28 in a 28-day month, where the column count is 29. If the table
    // has no body rows or columns, no cell is set.
    const int r = std::min(focus_->row, string_schools->rowCount() - 1);
    const int c = std::min(focus_->column, string_schools->columnCount() - 1);
    if (r >= 1 && c >= 1) string_schools->setCurrentCell(r, c);
}

// The rows are read again rather than taken from the table, so the answer reflects the server's
// current order. The first matching label gives its 1-based table row.
int PayListJournalPage::currentRowOf(const QString& label) {
    auto rows = dayJournalDb.statement(QStringLiteral("matrix_rows"));
    dayJournalDb.open(*rows);
    for (int r = 0; r < rows->recordCount(); ++r)
        if (rows->fieldAt(r, 0).asString() == label) return r + 1;
    return 0;
}

// An empty label returns before the lookup, which leaves schema_ and note_ as they were while
// label_ becomes empty.
void PayListJournalPage::chooseRow(int row) {
    auto* item = string_schools->item(row, 0);
    label_ = item ? item->text() : QString();
    if (label_.isEmpty()) return;
    const SchoolBuilding school = existingSchoolOfLabel(label_);
    schema_ = school.schema;
    note_ = school.note;
}

// Changes only the remembered building and its name line; the table's current cell is not moved.
void PayListJournalPage::chooseBuilding(const QString& label, const QString& schema, const QString& note) {
    label_ = label;
    schema_ = schema;
    note_ = note;
    lbl_school_name->setText(api::Tapi_dm::get_school_corpus_name(schema_, note_));
}

void PayListJournalPage::string_schoolsClick() {
    const int row = string_schools->currentRow();
    // Header row 0, or no current row, leaves the name line unchanged.
    if (row < 1) return;
    chooseRow(row);
    if (label_.isEmpty()) return;
    lbl_school_name->setText(api::Tapi_dm::get_school_corpus_name(schema_, note_));
}

void PayListJournalPage::lockBuilding(bool lock) {
    const int row = string_schools->currentRow();
    if (row < 1) return;
    chooseRow(row);
    const QString name = api::Tapi_dm::get_school_corpus_name(schema_, note_);
    const QString question = lock ? QStringLiteral("Вы действительно хотите заблокировать операции с ведомостями в корпусе ")
                                  : QStringLiteral("Вы действительно хотите снять блокировку операций с ведомостями в корпусе ");
    // The user is asked first; the login is checked only after a yes, and abortSilently then stops
    // the action after the warning.
    if (!api::ask(question + u'\n' + name + QStringLiteral(" ?"))) return;
    if (api::userName() != QLatin1String("dorv")) {
        api::warning(kStaffLoginOnly);
        api::abortSilently();
    }
    // The statement runs in the school's schema and finds the building by its row label. Locking
    // sets id 1 and the duty administrator's full name; unlocking sets both to null.
    auto update = dayJournalDb.statement(QStringLiteral("building_lock"), schema_);
    if (lock) {
        update->param(QStringLiteral("id")).setInteger(1);
        update->param(QStringLiteral("user")).setText(api::dutyAdministrator().fullName);
    } else {
        update->param(QStringLiteral("id")).setNull();
        update->param(QStringLiteral("user")).setNull();
    }
    update->param(QStringLiteral("note")).setText(label_);
    dayJournalDb.exec(*update);
    // The matrix is refilled so that the building's "0" cells turn to or from "667" before the
    // success message.
    fillMatrix();
    api::info(lock ? QStringLiteral("Операция установки блокировки успешно выполнена")
                   : QStringLiteral("Операция снятия блокировки успешно выполнена"));
}

PayListJournalPage::CellDay PayListJournalPage::focusedCellDay() {
    const int row = string_schools->currentRow();
    const int column = string_schools->currentColumn();
    if (row < 1 || column < 1) return {};
    chooseRow(row);
    // the server numbers the buildings it has now: a school added or gone since the matrix
    // was filled moves the rows, so the cell is asked for by the row its label has now
    const int serverRow = currentRowOf(label_);
    // The matrix is refilled before the error so that the user sees the buildings as they now are.
    if (serverRow < 1) {
        fillMatrix();
        throw api::AppError(QStringLiteral("Корпус %1 не найден").arg(label_));
    }
    auto cell = dayJournalDb.statement(QStringLiteral("matrix_cell_building"));
    cell->param(QStringLiteral("m")).setInteger(month());
    cell->param(QStringLiteral("y")).setInteger(year());
    cell->param(QStringLiteral("x_col")).setInteger(column);
    cell->param(QStringLiteral("x_row")).setInteger(serverRow);
    dayJournalDb.open(*cell);
    CellDay chosen;
    // When no record comes back, corpus stays 0, which callers treat as no pay list for that day.
    chosen.corpus = cell->recordCount() == 0 ? 0 : int(cell->field(QStringLiteral("x_corpus_id")).asInteger());
    // The day is built from the column's title, the month padded to two digits and the year. For
    // example, title "05", month 3 and year 2024 give "05.03.2024", which is 5 March 2024.
    chosen.day = QDate::fromString(
        QStringLiteral("%1.%2.%3").arg(string_schools->item(0, column)->text()).arg(month(), 2, 10, QLatin1Char('0')).arg(year()),
        QStringLiteral("dd.MM.yyyy"));
    return chosen;
}

int PayListJournalPage::month() const { return period_->month(); }
int PayListJournalPage::year() const { return period_->year(); }

void PayListJournalPage::openChosenDay() {
    // Clicks on header cells do nothing.
    if (string_schools->currentRow() < 1 || string_schools->currentColumn() < 1) return;
    const CellDay chosen = focusedCellDay();
    // The warning comes before abortSilently, and showPayList is not called.
    if (chosen.corpus == 0) {
        api::warning(QStringLiteral("Ведомость на эту дату еще не была создана."));
        api::abortSilently();
    }
    // If no receiver is set, a found pay list is simply not shown.
    if (showPayList) showPayList(schema_, chosen.corpus, chosen.day);
}

void PayListJournalPage::string_schoolsDblClick() { openChosenDay(); }

void PayListJournalPage::N_block_setClick() { lockBuilding(true); }
void PayListJournalPage::N_block_undoClick() { lockBuilding(false); }

void PayListJournalPage::N_refused_dateClick() {
    // The dialog is owned by the unique_ptr and deleted when the handler returns.
    std::unique_ptr<api::Tfrm_refused_pay_list_days> dialog(
        api::createRegistered<api::Tfrm_refused_pay_list_days>(QStringLiteral("Tfrm_refused_pay_list_days"), this));
    dialog->setWindowTitle(QStringLiteral("Установка / снятие запрета на создание ведомости на дату "));
    // The calendar opens on the server's current date, and the keyboard is switched to the Russian
    // layout before the modal dialog runs.
    dialog->MonthCalendar1->setSelectedDate(api::Tapi_dm::get_curr_date());
    api::switchToRussianLayout();
    dialog->exec();
    // The matrix is read again after the dialog because the refused days may have changed.
    fillMatrix();
}

}  // namespace staffdesk
