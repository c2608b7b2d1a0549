/*
 * Loads a spreadsheet of pupils into a work table, checks and flags its rows, and adds chosen
 * groups of them to the card file. btn_importClick hands the file to loadFile, which first runs
 * analyze (name checks, birth dates and a journal of the run) and only then loadRows. loadRows
 * empties the work table, sends every row in one statement and sets the flags. btn_analyzeClick
 * then reports copies and counts per flag, while listByFlag and N6Click show subsets and switch
 * the import actions, which add whole groups through addAll. err_ carries the count of date errors
 * from analyze to loadFile.
 */
#include "import_page.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "abort.h"
#include "app_error.h"
#include "dates.h"
#include "db/query.h"
#include "flag_columns.h"
#include "messages.h"
#include "name_checks.h"
#include "named.h"
#include "ooxml/cell_value.h"
#include "ooxml/error.h"
#include "ooxml/sheet_reader.h"
#include "pupilfile_db.h"
#include "today.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"

namespace pupilfile {

namespace {

// Wraps text as an SQL string and doubles each apostrophe, so a'b becomes 'a''b'.
QString quoted(const QString& text) {
    QString t = text;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Rows and columns are counted from 1 here: columns 1 to 3 hold the names and column 4 the birth
// date.
QString cellText(const ooxml::SheetGrid& sheet, int row, int column) {
    return QString::fromStdString(sheet.at(row, column).text);
}

// The birth date of a row: a date cell, a number of days, or a text in the short date
// format; an empty cell is no date (null); anything else is unreadable.
std::optional<QDate> birthDayOf(const ooxml::SheetValue& cell, bool& readable) {
    // readable starts true so that an empty cell gives no date without counting as an error.
    readable = true;
    switch (cell.type) {
    case ooxml::CellType::Empty: return std::nullopt;
    case ooxml::CellType::Date:
    case ooxml::CellType::Number: {
        // Date and number cells are both taken as a serial day count and turned into a calendar
        // date.
        const auto d = ooxml::dateFromSerial(cell.number);
        return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
    }
    case ooxml::CellType::Text: {
        const QString text = QString::fromStdString(cell.text).trimmed();
        // Blank text is treated the same as an empty cell.
        if (text.isEmpty()) return std::nullopt;
        const QDate d = api::fromShortDate(text);
        if (d.isValid()) return d;
        break;
    }
    case ooxml::CellType::Bool: break;
    }
    // Bool cells and text not in the short date format end here as unreadable.
    readable = false;
    return std::nullopt;
}

// The birth date as the load sends it: the short date of a date, the text as it is, null
// for an empty cell.
QString birthDayLiteral(const ooxml::SheetValue& cell) {
    // Readability is not checked here. A cell that is not a date is sent as its quoted text, and
    // an empty or blank one as the bare word null.
    bool readable = false;
    const auto d = birthDayOf(cell, readable);
    if (d) return quoted(api::toShortDate(*d));
    const QString text = QString::fromStdString(cell.text).trimmed();
    return text.isEmpty() ? QStringLiteral("null") : quoted(text);
}

// Timestamp for the start and end lines of the load in the log.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

// The first line of a statement whose rows the page writes after it.
QString headerOf(const QString& statement) {
    // Only the first line of the stored statement is kept. The callers append one value row per
    // line and end the last row with a semicolon.
    return database.statement(statement)->sqlLines().value(0);
}

}  // namespace

ImportPage::ImportPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_import"));
    z_list_people = named(new db::Query(this), "z_list_people");
    grid_import = named(new api::DbGrid(this), "grid_import");
    grid_import->setQuery(z_list_people);
    grid_import->setReadOnly(true);
    log = named(new QPlainTextEdit(this), "log");
    log->setReadOnly(true);
    progress = named(new QProgressBar(this), "progress");
    progress->setRange(0, 1);
    progress->setValue(0);
    btn_import = named(new QPushButton(QStringLiteral("Загрузить"), this), "btn_import");
    btn_analyze = named(new QPushButton(QStringLiteral("Анализ"), this), "btn_analyze");
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Новые"));
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("Совпадающие"));
    // The partial-match button starts off; btn_analyzeClick enables it when the counts show
    // partial matches.
    SpeedButton2->setEnabled(false);
    SpeedButton3 = named(new QToolButton(this), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("Дубликаты"));
    btn_show = named(new QPushButton(QStringLiteral("Показать.."), this), "btn_show");
    btn_load = named(new QPushButton(QStringLiteral("Импорт"), this), "btn_load");

    popup_filter = named(new QMenu(this), "popup_filter");
    N1 = api::addMenuAction(popup_filter, QStringLiteral("Всех с зеленым флагом"), this, [this] { listByFlag(1); });
    N2 = api::addMenuAction(popup_filter, QStringLiteral("Всех с желтым флагом"), this, [this] { listByFlag(2); });
    N3 = api::addMenuAction(popup_filter, QStringLiteral("Всех с красным флагом"), this, [this] { listByFlag(0); });
    N6 = api::addMenuAction(popup_filter, QStringLiteral("Показать всех с зеленым и красным флагом"), this, &ImportPage::N6Click);
    N1->setObjectName(QStringLiteral("N1"));
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    N6->setObjectName(QStringLiteral("N6"));
    // The yellow list and, below, the personal import stay in the menus but are hidden and
    // disabled.
    N2->setVisible(false);
    N2->setEnabled(false);
    popup_import = named(new QMenu(this), "popup_import");
    btn_import_new = api::addMenuAction(popup_import, QStringLiteral("Импорт всех с зеленым флагом"), this,
                                        &ImportPage::btn_import_newClick);
    btn_personal = popup_import->addAction(QStringLiteral("Импорт персоны"));
    N5 = api::addMenuAction(popup_import, QStringLiteral("Импорт всех с красным флагом"), this, &ImportPage::N5Click);
    btn_import_new->setObjectName(QStringLiteral("btn_import_new"));
    btn_personal->setObjectName(QStringLiteral("btn_personal"));
    N5->setObjectName(QStringLiteral("N5"));
    btn_personal->setVisible(false);
    btn_personal->setEnabled(false);

    api::connectAction(btn_import, &QPushButton::clicked, this, &ImportPage::btn_importClick);
    api::connectAction(btn_analyze, &QPushButton::clicked, this, &ImportPage::btn_analyzeClick);
    api::connectAction(SpeedButton1, &QToolButton::clicked, this, [this] { listByFlag(1); });
    api::connectAction(SpeedButton2, &QToolButton::clicked, this, [this] { listByFlag(2); });
    api::connectAction(SpeedButton3, &QToolButton::clicked, this, [this] { listByFlag(0); });
    // Both buttons open their menu at the mouse position when released.
    api::connectAction(btn_show, &QPushButton::released, this, [this] { popup_filter->popup(QCursor::pos()); });
    api::connectAction(btn_load, &QPushButton::released, this, [this] { popup_import->popup(QCursor::pos()); });

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_import, btn_analyze, SpeedButton1, SpeedButton2, SpeedButton3,
                                                      btn_show, btn_load})
        buttons->addWidget(w);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_import, 2);
    body->addWidget(log, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(body, 1);
    layout->addWidget(progress);
}

// Each opening clears the log and turns the import actions off; only an analysis or a non-empty
// flag list turns them on again.
void ImportPage::FormShow() {
    log->clear();
    btn_load->setEnabled(false);
    btn_import_new->setEnabled(false);
    btn_personal->setEnabled(false);
}

// Moves the bar to the row and lets the window repaint on every 100th row (100, 200, ...) without
// taking user input, so no other action can start during the loop.
void ImportPage::step(int row) {
    progress->setValue(row);
    if (row % 100 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ImportPage::analyze(const ooxml::SheetGrid& sheet, const QString& path) {
    // err_ counts only this file's future birth dates.
    err_ = 0;
    // The journal header row is made for the file path, and its returned id, quoted once, opens
    // every journal row.
    auto header = database.statement(QStringLiteral("import_journal_header"));
    header->param(QStringLiteral("file_path")).setText(path);
    const QString id = database.scalar(*header).toString();
    const QString journalId = quoted(id);
    // The journal is one insert built as text: the statement's first line, then one value row per
    // entry ending in a comma, until the closing row ends in a semicolon.
    QStringList journal = {headerOf(QStringLiteral("import_journal_lines")),
                           u'(' + journalId + u',' + quoted(QStringLiteral("Начало анализа")) + QStringLiteral("),")};
    const ContactsBuh contact = contacts_buh();
    const QString future = QStringLiteral("Дата рождение не может быть больше либо равна текущей");
    QList<FaultyName> faultyNames;
    progress->setRange(0, sheet.rowCount);
    for (int r = 1; r <= sheet.rowCount; ++r) {
        step(r);
        // Names are checked on every row, even after a fault, so the warning can list every faulty
        // row and not only the first.
        if (const auto fault = faultyName(r, cellText(sheet, r, 1), cellText(sheet, r, 2), cellText(sheet, r, 3))) {
            faultyNames << *fault;
            log->appendPlainText(faultyNameLine(*fault));
        }
        if (!faultyNames.isEmpty()) continue;  // the file is refused for its names: the rest only named
        // A sheet with fewer than four columns has no birth dates, and its rows skip this check.
        if (sheet.columnCount >= 4) {
            bool readable = false;
            const auto birthDay = birthDayOf(sheet.at(r, 4), readable);
            // An unreadable date stops the analysis at once. The exception leaves through loadFile
            // to btn_importClick, which empties the work table before passing it on.
            if (!readable)
                throw api::AppError(QStringLiteral("Строка ") + QString::number(r) + QStringLiteral(": дата рождения \"") +
                                    cellText(sheet, r, 4) + QStringLiteral("\" не распознана. Импорт невозможен."));
            // A birth date equal to today is an error too, while an empty date passes. Each error
            // is logged, journaled and counted, and the scan goes on, so every such row is listed.
            if (birthDay && *birthDay >= api::today()) {
                log->appendPlainText(QStringLiteral("Строка ") + QString::number(r) + u' ' + future);
                journal << u'(' + journalId + u',' + quoted(future) + QStringLiteral("),");
                ++err_;
            }
        }
    }
    // When a name is faulty, nothing is written to the journal, because its lines are sent only
    // below.
    if (!faultyNames.isEmpty()) {
        api::warning(faultyNamesMessage(faultyNames, contact));
        return false;
    }
    journal << u'(' + journalId + u',' + quoted(QStringLiteral("Завершение анализа")) + QStringLiteral(");");
    auto lines = database.statement(QStringLiteral("import_journal_lines"));
    lines->setSql(journal.join(u'\n'));
    database.exec(*lines);
    // Date errors do not make this return false; loadFile refuses the file by reading err_.
    if (err_ > 0) {
        log->appendPlainText(QStringLiteral(" "));
        log->appendPlainText(QStringLiteral("В файле для импорта найдены ошибки, исправьте ошибки, указанные в журнале и повторите попытку"));
        log->appendPlainText(QString());
    }
    return true;
}

void ImportPage::loadRows(const ooxml::SheetGrid& sheet) {
    // Emptying first leaves only this file's rows in the work table.
    database.exec(*database.statement(QStringLiteral("empty_human_tmp")));
    QStringList statement = {headerOf(QStringLiteral("load_rows"))};
    log->appendPlainText(QStringLiteral("Начало импорта: ") + now());
    for (int r = 1; r <= sheet.rowCount; ++r) {
        step(r);
        // The first row with an empty surname cell ends the load, and rows below it are not sent
        // even if they are filled.
        if (cellText(sheet, r, 1).isEmpty()) break;
        // Each value row holds the three names after latin_to_cyrilic, the birth date literal and
        // the sheet row number as quoted text (row 5 gives '5').
        statement << u'(' + quoted(latin_to_cyrilic(cellText(sheet, r, 1))) + QStringLiteral(", ") +
                         quoted(latin_to_cyrilic(cellText(sheet, r, 2))) + u',' +
                         quoted(latin_to_cyrilic(cellText(sheet, r, 3))) + QStringLiteral(", ") +
                         birthDayLiteral(sheet.at(r, 4)) + u',' + quoted(QString::number(r)) + QStringLiteral("),");
        log->appendPlainText(QStringLiteral("Импортируется строка № ") + QString::number(r));
    }
    if (statement.size() == 1) return;  // the first row is empty: nothing to load
    // The last row's trailing comma becomes the statement's closing semicolon: a row ending in
    // '3'), now ends in '3');.
    statement.last().chop(1);
    statement.last() += u';';
    auto load = database.statement(QStringLiteral("load_rows"));
    load->setSql(statement.join(u'\n'));
    database.exec(*load);
    log->appendPlainText(QStringLiteral("Импорт завершен: ") + now());
    // The flags are set only after the rows are in the work table, and not at all when nothing was
    // loaded.
    database.exec(*database.statement(QStringLiteral("set_flag_v2")));
}

void ImportPage::btn_importClick() {
    const QString path = api::messages().openFileName(QStringLiteral("Открыть"), QString(),
                                                      QStringLiteral("Файл Excel (*.xls *.xlsx);;Все файлы (*)"));
    // A cancelled dialog leaves the page and its last list as they were.
    if (path.isEmpty()) return;
    log->clear();
    // The old list and the import actions are cleared before reading, so nothing from a previous
    // file can be imported if this one fails.
    showNoFile();
    try {
        loadFile(path);
    } catch (...) {
        forgetRefusedFile();
        throw;
    }
}

void ImportPage::showNoFile() {
    z_list_people->close();
    btn_load->setEnabled(false);
    btn_import_new->setEnabled(false);
    btn_personal->setEnabled(false);
    SpeedButton2->setEnabled(false);
    progress->setRange(0, 1);
    progress->setValue(0);
}

// Resets the page the same way as showNoFile and empties the work table, so rows of a refused file
// cannot be listed or imported later.
void ImportPage::forgetRefusedFile() {
    showNoFile();
    try {
        database.exec(*database.statement(QStringLiteral("empty_human_tmp")));
    } catch (...) {
        // the refusal is what the user is told; a failure here is in the log
    }
}

void ImportPage::loadFile(const QString& path) {
    ooxml::SheetGrid sheet;
    try {
        api::WaitCursor wait;
        // The wait cursor lasts only for the read. A file the reader cannot parse is shown as a
        // warning, and the import then stops silently.
        sheet = ooxml::readSheet(QFileInfo(path).absoluteFilePath().toStdString());
    } catch (const ooxml::Error& e) {
        api::warning(QString::fromUtf8(e.what()));
        api::abortSilently();
    }
    api::WaitCursor wait;
    // The analysis and the load run as two separate database.run calls. False from the analysis
    // means faulty names, which have already been shown to the user.
    const bool analysed = database.run([&] { return analyze(sheet, QFileInfo(path).absoluteFilePath()); });
    if (!analysed) api::abortSilently();
    // Any future birth date found by analyze refuses the whole file; three such rows give the
    // message with 3 errors.
    if (err_ > 0) {
        api::warning(QStringLiteral("Импорт невозможен. В файле обнаружено ") + QString::number(err_) + QStringLiteral(" ошибок"));
        api::abortSilently();
    }
    database.run([&] { loadRows(sheet); });
    api::info(QStringLiteral("Импорт завершен"));
}

// Hides the id columns, gives the names and birth date a title and a width of 100, and gives the
// attr column a width of 45 with the coloured flag drawing.
void ImportPage::layoutGrid() {
    grid_import->setColumnHiddenByName(QStringLiteral("id"), true);
    grid_import->setColumnHiddenByName(QStringLiteral("account_id"), true);
    const QList<QPair<const char*, QString>> titles = {{"last_name", QStringLiteral("Фамилия")},
                                                       {"first_name", QStringLiteral("Имя")},
                                                       {"middle_name", QStringLiteral("Отчество")},
                                                       {"birth_day", QStringLiteral("Дата рождения")}};
    for (const auto& [field, title] : titles) {
        grid_import->setColumnTitle(QString::fromLatin1(field), title);
        grid_import->setColumnWidthByName(QString::fromLatin1(field), 100);
    }
    grid_import->setColumnTitle(QStringLiteral("attr"), QStringLiteral("Статус"));
    grid_import->setColumnWidthByName(QStringLiteral("attr"), 45);
    const int flag = z_list_people->fieldIndex(QStringLiteral("attr"));
    // The delegate is set only when the column exists and has none yet, so reopening the list does
    // not add a new one each time.
    if (flag >= 0 && !grid_import->itemDelegateForColumn(flag))
        grid_import->setItemDelegateForColumn(flag, new FlagDelegate(grid_import));
}

// Each list is opened from a stored statement, and the grid is laid out again after every open. A
// negative flag leaves the attr parameter unset.
void ImportPage::openList(const QString& statement, int flag) {
    database.prepare(*z_list_people, statement);
    if (flag >= 0) z_list_people->param(QStringLiteral("attr")).setInteger(flag);
    database.open(*z_list_people);
    layoutGrid();
}

// Opens the analysis list, logs each pupil that match_rows returns as having more than one copy,
// and then shows the counts per flag in one message.
void ImportPage::btn_analyzeClick() {
    openList(QStringLiteral("btn_analyzeClick"));
    api::WaitCursor wait;
    auto copies = database.statement(QStringLiteral("match_rows"));
    database.open(*copies);
    for (copies->first(); !copies->eof(); copies->next())
        log->appendPlainText(QStringLiteral(" Учащийся ") + copies->field(QStringLiteral("last_name")).asString() + u' ' +
                             copies->field(QStringLiteral("first_name")).asString() + u' ' +
                             copies->field(QStringLiteral("middle_name")).asString() + u' ' +
                             copies->field(QStringLiteral("birth_day")).asString() +
                             QStringLiteral(" имеет более 1 копии в базе. Для того чтобы импортировать его в картотеку воспользуйтесь единичным импортом "));
    // Puts the list's cursor back on its first row.
    z_list_people->first();
    auto counts = database.statement(QStringLiteral("counts_by_flag"));
    database.open(*counts);
    const auto n = [&](const char* column) { return QString::number(counts->field(QString::fromLatin1(column)).asInteger()); };
    // The partial-match button is usable only when the counts show at least one partial match.
    SpeedButton2->setEnabled(counts->field(QStringLiteral("partical_duplicate")).asInteger() > 0);
    api::info(QStringLiteral("Анализ данных завершен: ") + u'\n' + QStringLiteral("Всего учащихся извлечено: ") + n("total") +
              u'\n' + QStringLiteral("Новых учащихся ") + n("new") + u'\n' + QStringLiteral("Частично совпадающих ") +
              n("partical_duplicate") + u'\n' + QStringLiteral("Полностью совпадающих ") + n("duplicate"));
    // After an analysis the import menu opens, but both group imports stay off until a flag list
    // is chosen.
    btn_load->setEnabled(true);
    btn_import_new->setEnabled(false);
    btn_personal->setEnabled(false);
}

// An empty list leaves the buttons as the previous list set them. Green (1) enables the import of
// new pupils, yellow (2) the hidden personal import, and red (0) neither, though N5 stays in the
// menu.
void ImportPage::listByFlag(int flag) {
    openList(QStringLiteral("list_by_flag"), flag);
    if (z_list_people->recordCount() == 0) return;
    btn_load->setEnabled(true);
    btn_import_new->setEnabled(flag == 1);
    btn_personal->setEnabled(flag == 2);
}

// Shows green and red rows together for viewing only: when any rows are found, every import action
// is switched off.
void ImportPage::N6Click() {
    openList(QStringLiteral("list_green_and_red"));
    if (z_list_people->recordCount() == 0) return;
    btn_load->setEnabled(false);
    btn_import_new->setEnabled(false);
    btn_personal->setEnabled(false);
}

void ImportPage::addAll(const QString& statement) {
    progress->setRange(0, 0);  // busy: one statement adds them all, or none
    // Events are processed once so the busy bar is drawn before the statement blocks the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Done's destructor restores the 0..1 range when addAll returns, and also when the statement
    // throws.
    struct Done {
        QProgressBar* bar;
        ~Done() { bar->setRange(0, 1); }
    } done{progress};
    database.exec(*database.statement(statement));
    progress->setValue(1);
}

// New pupils are added in one statement only when the shown list has rows. In either case the page
// then shows the green and red list.
void ImportPage::btn_import_newClick() {
    if (z_list_people->recordCount() > 0) {
        addAll(QStringLiteral("insert_new_people"));
        api::info(QStringLiteral("Записи успешно добавлены."));
    }
    N6Click();
}

void ImportPage::N5Click() {
    if (z_list_people->recordCount() > 0) {
        // Known pupils are added only when the work table has red rows, but the message appears
        // whenever the shown list had rows.
        auto red = database.statement(QStringLiteral("red_flag_rows"));
        database.open(*red);
        if (red->recordCount() > 0) addAll(QStringLiteral("add_known_pupils"));
        api::info(QStringLiteral("Записи успешно добавлены."));
    }
    // After the red list is reopened, any rows still in it make the page empty the work table and
    // turn off the partial-match button.
    listByFlag(0);
    if (z_list_people->recordCount() == 0) return;
    database.exec(*database.statement(QStringLiteral("empty_human_tmp")));
    SpeedButton2->setEnabled(false);  // the work table is empty
}

}  // namespace pupilfile
