// The import page as the operator uses it: a workbook chosen in the file dialog is analysed
// (the server's journal), loaded into the work table and flagged, matched against the
// general card file, listed by flag, and its new or known pupils added to the school's card
// file; faulty files are refused before anything reaches the work table, and an addition
// that fails adds nobody.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <variant>

#include "db/query.h"
#include "pupil_fixture.h"
#include "fixtures.h"
#include "ooxml/workbook.h"

namespace {

// The fixture puts one person into the general card file and makes them available in school_002
// with attr 0. A file row with the same surname, first name, patronymic and the birth date
// 2015-02-01 is therefore a full match, and the same name with another birth date is a partial
// one.
const char* kFixture =
    "insert into public.human (account_id, last_name, first_name, middle_name, birth_day, is_locked) values"
    " (990300001, 'Импортов', 'Глеб', 'Петрович', '2015-02-01', 0);"
    "insert into school_002.human_available (account_id, attr) values (990300001, 0);";
// Removes everything in the account range 990300001 to 990300099 from both schools' availability
// tables and then from public.human. The availability rows are deleted before the person rows.
const char* kCleanUp =
    "delete from school_002.human_available where account_id between 990300001 and 990300099;"
    "delete from school_001.human_available where account_id between 990300001 and 990300099;"
    "delete from public.human where account_id between 990300001 and 990300099;";

// A row of the file: surname, first name, patronymic and the birth date (a date cell, or a
// text cell when `text` is set; nothing at all for an empty row).
struct Row {
    const char* last = nullptr;
    const char* first = nullptr;
    const char* middle = nullptr;
    // Left default-initialised when a row sets no date. workbook() writes it only for a row that
    // has a surname and no `text`.
    std::chrono::year_month_day birthDay{};
    // When set, this is written as a text cell in the date column in place of birthDay. The
    // header-row cases use it to put a non-date into column 4.
    const char* text = nullptr;
};

// Builds a calendar date from plain numbers; for example, ymd(2016, 3, 4) is 4 March 2016.
std::chrono::year_month_day ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

class ImportWindowTest : public pupilfile_test::PupilFileWindowTest {
protected:
    // Hands the insert and delete scripts above to the shared pupil-file window fixture.
    ImportWindowTest() : PupilFileWindowTest(kFixture, kCleanUp) {}

    // Every test calls this first. It opens the window and switches the page_card_stu tab widget
    // to its second tab, where the import controls are.
    void openImport() {
        open();
        child<QTabWidget>(QStringLiteral("page_card_stu")).setCurrentIndex(1);
    }

    // Writes the rows into sheet "Лист1" from sheet row 1, columns 1 to 4, skipping any null
    // field. A default Row therefore leaves a wholly blank row. Each call saves under a new name
    // (pupils1.xlsx, pupils2.xlsx, …) in the fixture's temporary directory, so a test can keep
    // several files side by side.
    QString workbook(const QList<Row>& rows) {
        auto book = ooxml::Workbook::create("Лист1");
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            // `r` counts from 0 and sheet rows count from 1, hence r + 1.
            const auto put = [&](int column, const ooxml::CellValue& v) { book.setCell({"Лист1", {r + 1, column}}, v); };
            if (row.last) put(1, std::string(row.last));
            if (row.first) put(2, std::string(row.first));
            if (row.middle) put(3, std::string(row.middle));
            // The text takes precedence over the date. A row without a surname gets no date cell
            // even if birthDay is set.
            if (row.text) put(4, std::string(row.text));
            else if (row.last) put(4, row.birthDay);
        }
        // Pre-incrementing makes the first file pupils1.xlsx and keeps every name in one fixture
        // distinct.
        const QString path = dir_.filePath(QStringLiteral("pupils%1.xlsx").arg(++files_));
        book.save(path.toStdString());
        return path;
    }

    // Queues the path as the answer of the next file dialog, then presses the import button that
    // opens it. The answer has to be queued before the click.
    void load(const QString& path) {
        messages->answerFile(path);
        click(QStringLiteral("btn_import"));
    }
    // Opens btn_load's popup and picks an item by its object name. The tests use btn_import_new
    // for new pupils and N5 for the duplicates list.
    void importMenu(const QString& item) {
        click(QStringLiteral("btn_load"));
        choose(QStringLiteral("popup_import"), item);
    }
    // Joins every work-table row as id:surname:attr in id order, with "-" for a null attr. Going
    // by the tests, 1 marks a new pupil, 0 a full match and 2 a partial match.
    QString flags() {
        return scalar(QStringLiteral("select string_agg(id || ':' || last_name || ':' || coalesce(attr::text, '-'), ',' order by id) from human_tmp"));
    }

private:
    // Lives as long as the fixture, so every file written by workbook() stays on disk for the
    // whole test.
    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(ImportWindowTest, AWorkbookIsJournalledLoadedFlaggedMatchedAndItsPupilsAdded) {
    openImport();
    // Rows 1 and 4 are the same new pupil, row 2 is the fixture person exactly, and row 3 is the
    // fixture's name with another birth date.
    const QString path = workbook({{"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)},
                                   {"Импортов", "Глеб", "Петрович", ymd(2015, 2, 1)},
                                   {"Импортов", "Глеб", "Петрович", ymd(2013, 9, 9)},
                                   {"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)}});
    load(path);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    // The repeated new pupil is flagged on both of its rows, so the flags run 1, 0, 2, 1.
    EXPECT_EQ(flags(), QStringLiteral("1:Новосёлов:1,2:Импортов:0,3:Импортов:2,4:Новосёлов:1"));
    // The journal keys its header by file path. Its body entries, in id order, are the start and
    // end of the analysis.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(b.value, '|' order by b.id) from human_import_log_header h "
                                    "join human_import_log_body b on b.id_import_head = h.id where h.file_path = '%1'").arg(path)),
              QStringLiteral("Начало анализа|Завершение анализа"));

    messages->clear();
    click(QStringLiteral("btn_analyze"));
    // Counting is per row: 4 rows extracted, 2 new (rows 1 and 4), 1 partial (row 3) and 1 full
    // (row 2).
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Анализ данных завершен: \nВсего учащихся извлечено: 4\n"
                                                            "Новых учащихся 2\nЧастично совпадающих 1\nПолностью совпадающих 1")});
    // After the analysis, the full match carries the fixture's account, the new rows carry 0 and
    // the partial row stays null.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id || ':' || coalesce(account_id::text, '-'), ',' order by id) from human_tmp")),
              QStringLiteral("1:0,2:990300001,3:-,4:0"));

    click(QStringLiteral("SpeedButton1"));  // "Новые"
    // Both rows of the repeated new pupil are listed.
    EXPECT_EQ(child<db::Query>(QStringLiteral("z_list_people")).recordCount(), 2);
    messages->clear();
    importMenu(QStringLiteral("btn_import_new"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Записи успешно добавлены.")});
    // Two identical rows still give one person in the general file, made available here with attr
    // 0.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from public.human h join human_available a using (account_id) "
                                    "where h.last_name = 'Новосёлов' and h.birth_day = '2016-03-04' and a.attr = 0")),
              QStringLiteral("1"))
        << "a person written twice in the file gets one account";

    click(QStringLiteral("SpeedButton3"));  // "Дубликаты": the full matches, the new accounts among them
    messages->clear();
    importMenu(QStringLiteral("N5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Записи успешно добавлены.")});
    // Adding the duplicates leaves the fixture person's availability attr at 0.
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = 990300001")), QStringLiteral("0"));
    // The work table is empty after this addition.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
}

// Files the analysis refuses: the message, and nothing in the work table.
TEST_F(ImportWindowTest, FaultyFilesAreRefusedBeforeAnythingIsLoaded) {
    openImport();
    const QString tail = contactTail();
    const QString disputed = QStringLiteral("\nДля импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");
    // A semicolon-separated text file in the system temp directory, which the load must refuse as
    // not a workbook.
    QFile text(QDir::temp().filePath(QStringLiteral("pupilfile-not-a-workbook.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Иванов;Иван;Иванович;01.09.2015\n");
    text.close();
    struct Case {
        const char* what;
        QString path;
        QStringList messages;
    };
    // Each case carries the exact messages expected. The surname and patronymic refusals end with
    // the shared contact text.
    const QList<Case> cases = {
        {"a Latin letter in a surname",
         workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Hовиков", "Олег", "Ильич", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле фамилия обнаружены недопустимые символы. (строка 2: «Hовиков»)") + disputed + tail}},
        {"a hyphen in a surname", workbook({{"Новиков-Прибой", "Олег", "Ильич", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле фамилия обнаружены недопустимые символы. (строка 1: «Новиков-Прибой»)") + disputed + tail}},
        {"a digit in a patronymic", workbook({{"Новиков", "Олег", "Ильич2", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле отчество обнаружены недопустимые символы. (строка 1: «Ильич2»)") + disputed + tail}},
        {"birth dates of today and later, all counted",
         workbook({{"Новиков", "Олег", "Ильич", ymd(2026, 11, 2)}, {"Новиков", "Иван", "Ильич", ymd(2016, 3, 4)},
                   {"Новиков", "Лев", "Ильич", ymd(2027, 1, 1)}}),
         {QStringLiteral("Импорт невозможен. В файле обнаружено 2 ошибок")}},
        {"a header row", workbook({{"Фамилия", "Имя", "Отчество", {}, "Дата рождения"}, {"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}}),
         {QStringLiteral("Строка 1: дата рождения \"Дата рождения\" не распознана. Импорт невозможен.")}},
        {"a file that is not a workbook", text.fileName(),
         {QStringLiteral("Файл не является книгой Excel: ") + QFileInfo(text.fileName()).absoluteFilePath()}},
    };
    for (const Case& c : cases) {
        messages->clear();
        load(c.path);
        EXPECT_EQ(messages->texts(), c.messages) << c.what;
        // Whatever the refusal, nothing reaches the work table.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0")) << c.what;
    }
    // cases[3] has two rows whose birth dates are refused and one that is accepted. The journal
    // holds one entry per refused row, matching the count of 2 in the message.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_import_log_body b join human_import_log_header h on h.id = b.id_import_head "
                                    "where h.file_path = '%1' and b.value = 'Дата рождение не может быть больше либо равна текущей'")
                         .arg(cases[3].path)),
              QStringLiteral("2"));

    messages->clear();
    // An empty answer stands for a cancelled dialog. Nothing may then be shown at all, not even an
    // error.
    messages->answerFile(QString());  // the file dialog cancelled
    click(QStringLiteral("btn_import"));
    EXPECT_TRUE(messages->shown().isEmpty());
}

// Every faulty name of a file is found before it is refused: the message names the rows and
// texts of each field (five at most, then how many there are), the memo lists them all, and a
// faulty name hides no later one of another field.
TEST_F(ImportWindowTest, TheRefusalOfFaultyNamesNamesTheirRowsAndTexts) {
    openImport();
    // Row 3 is faulty in all three fields, but only its surname is reported.
    QList<Row> rows = {{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)},
                       {"Новиков", "Oлег", "Ильич", ymd(2016, 3, 4)},   // a Latin O
                       {"Hовиков", "Oлег", "Ильич2", ymd(2016, 3, 4)}};  // the surname is named, not the rest
    // Rows 4 to 9 are six Latin surnames, so seven surnames are faulty in all.
    for (int i = 0; i < 6; ++i) rows << Row{"Smith", "Олег", "Ильич", ymd(2016, 3, 4)};
    rows << Row{"Новиков", "Олег", "Ильич.", ymd(2016, 3, 4)};
    load(workbook(rows));
    const QString disputed = QStringLiteral("\nДля импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");
    // The message groups errors by field in the order surname, first name, patronymic, whatever
    // the row order. The surname group names five rows and then gives the total of 7.
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("В поле фамилия обнаружены недопустимые символы. (строка 3: «Hовиков»; строка 4: «Smith»; "
                                         "строка 5: «Smith»; строка 6: «Smith»; строка 7: «Smith»; всего строк: 7)\n"
                                         "В поле имя обнаружены недопустимые символы. (строка 2: «Oлег»)\n"
                                         "В поле отчество обнаружены недопустимые символы. (строка 10: «Ильич.»)") +
                          disputed + contactTail()});
    // The memo lists every faulty field, one per line, in row order.
    const QStringList memo = child<QPlainTextEdit>(QStringLiteral("log")).toPlainText().split(u'\n');
    EXPECT_EQ(memo.value(0), QStringLiteral("Строка 2: в поле имя «Oлег»"));
    EXPECT_EQ(memo.value(1), QStringLiteral("Строка 3: в поле фамилия «Hовиков»"));
    EXPECT_EQ(memo.filter(QStringLiteral("в поле фамилия «Smith»")).size(), 6);
    EXPECT_EQ(memo.value(8), QStringLiteral("Строка 10: в поле отчество «Ильич.»"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
}

// A refused file leaves nothing of the file before it: its rows neither on screen nor in the
// work table (a list by flag finds none), "Импорт" and "Совпадающие" off, the progress bar back
// at its start. A corrected file then loads as usual.
TEST_F(ImportWindowTest, ARefusedFileLeavesNothingOfTheFileBefore) {
    openImport();
    // One new pupil and one namesake of the fixture person with another birth date, which gives a
    // partial match.
    const QList<Row> good = {{"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)},
                             {"Импортов", "Глеб", "Петрович", ymd(2013, 9, 9)}};
    load(workbook(good));
    click(QStringLiteral("btn_analyze"));
    auto& list = child<db::Query>(QStringLiteral("z_list_people"));
    ASSERT_EQ(list.recordCount(), 1) << "the new pupil shown";
    ASSERT_TRUE(child<QWidget>(QStringLiteral("btn_load")).isEnabled());
    ASSERT_TRUE(child<QWidget>(QStringLiteral("SpeedButton2")).isEnabled());

    // Four valid rows and then a Latin H in row 5. The refusal comes only after valid rows have
    // been read.
    const QString faulty = workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)},
                                     {"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)},
                                     {"Hовиков", "Олег", "Ильич", ymd(2016, 3, 4)}});
    const QString future = workbook({{"Новиков", "Олег", "Ильич", ymd(2027, 3, 4)}});
    const QString header = workbook({{"Фамилия", "Имя", "Отчество", {}, "Дата рождения"}});
    // Each round first loads and analyses the good file again, so that the refusal has state on
    // screen and in the table to clear.
    for (const QString& refused : {faulty, future, header}) {
        SCOPED_TRACE(refused.toStdString());
        load(workbook(good));
        click(QStringLiteral("btn_analyze"));
        messages->clear();
        load(refused);
        // Exactly one message per refusal, printed in full if the count differs.
        EXPECT_EQ(messages->texts().size(), 1) << messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(list.recordCount(), 0) << "the grid is empty";
        EXPECT_FALSE(child<QWidget>(QStringLiteral("btn_load")).isEnabled());
        EXPECT_FALSE(child<QWidget>(QStringLiteral("SpeedButton2")).isEnabled());
        const auto& bar = child<QProgressBar>(QStringLiteral("progress"));
        // The progress bar is back at its minimum, not left where the refused load stopped.
        EXPECT_EQ(bar.value(), bar.minimum());
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
        click(QStringLiteral("SpeedButton1"));  // "Новые"
        EXPECT_EQ(list.recordCount(), 0) << "no list by flag brings the earlier file back";
    }

    messages->clear();
    load(workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}}));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    // The corrected file's single row gets id 1 again.
    EXPECT_EQ(flags(), QStringLiteral("1:Новиков:1"));
}

// "Совпадающие" lists the partial matches (the same name, another birth date) once the
// analysis has counted some, and stays off when there are none.
TEST_F(ImportWindowTest, ThePartialMatchesAreListedWhenThereAreSome) {
    openImport();
    struct Case {
        const char* what;
        QList<Row> rows;
        QStringList partial;  // the surnames "Совпадающие" lists; none: the button stays off
    };
    // The first case holds a namesake of the fixture person with another birth date. The second
    // holds only a new pupil and a full match, so "Совпадающие" stays off.
    const QList<Case> cases = {
        {"a namesake of another birth date",
         {{"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)}, {"Импортов", "Глеб", "Петрович", ymd(2013, 9, 9)}},
         {QStringLiteral("Импортов")}},
        {"new pupils and a full match only",
         {{"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)}, {"Импортов", "Глеб", "Петрович", ymd(2015, 2, 1)}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(workbook(c.rows));
        click(QStringLiteral("btn_analyze"));
        auto& partial = child<QWidget>(QStringLiteral("SpeedButton2"));
        EXPECT_EQ(partial.isEnabled(), !c.partial.isEmpty());
        // With no partial matches there is nothing to list.
        if (c.partial.isEmpty()) continue;
        click(QStringLiteral("SpeedButton2"));
        auto& list = child<db::Query>(QStringLiteral("z_list_people"));
        QStringList shown;
        // Collects surname:attr for every listed row. Each one must be a partial match with flag
        // 2.
        for (int r = 0; r < list.recordCount(); ++r)
            shown << list.fieldAt(r, list.fieldIndex(QStringLiteral("last_name"))).asString() + u':' +
                         list.fieldAt(r, list.fieldIndex(QStringLiteral("attr"))).asString();
        QStringList expected;
        for (const QString& surname : c.partial) expected << surname + QStringLiteral(":2");
        EXPECT_EQ(shown, expected);
        // The add menu stays enabled with the partial list shown.
        EXPECT_TRUE(child<QWidget>(QStringLiteral("btn_load")).isEnabled());
    }
}

// A legacy .xls is read by the program's own reader as well; a password-protected one is
// refused with the reader's message.
TEST_F(ImportWindowTest, LegacyXlsFilesAreReadAndAProtectedOneIsRefused) {
    openImport();
    using ooxml::test::XlsCell;
    ooxml::test::XlsShape shape;
    // The second row's birth date is a text cell. It still reads as the fixture's date 2015-02-01,
    // so that row is flagged 0 as a full match.
    shape.rows = {{XlsCell{std::string("Новиков")}, XlsCell{std::string("Олег")}, XlsCell{std::string("Ильич")},
                   XlsCell{ymd(2016, 3, 4)}},
                  {XlsCell{std::string("Импортов")}, XlsCell{std::string("Глеб")}, XlsCell{std::string("Петрович")},
                   XlsCell{std::string("01.02.2015")}}};
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("pupils.xls"));
    // Writes the generated bytes as-is to a file named .xls.
    ooxml::test::writeFile(plain.toStdString(), ooxml::test::makeXls(shape));
    load(plain);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    EXPECT_EQ(flags(), QStringLiteral("1:Новиков:1,2:Импортов:0"));

    // The second file has the same rows with this flag set. Its load must be refused with a
    // message that names its path.
    shape.obfuscated = true;
    const QString locked = dir.filePath(QStringLiteral("locked.xls"));
    ooxml::test::writeFile(locked.toStdString(), ooxml::test::makeXls(shape));
    messages->clear();
    load(locked);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Файл защищён паролем: ") + locked});
}

// Row 3 is blank, so only rows 1 and 2 reach the work table and row 4 is never read.
TEST_F(ImportWindowTest, TheLoadStopsAtTheFirstEmptyRow) {
    openImport();
    load(workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Новиков", "Лев", "Ильич", ymd(2016, 3, 5)},
                   {}, {"Новиков", "Иван", "Ильич", ymd(2016, 3, 6)}}));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    EXPECT_EQ(column(QStringLiteral("select first_name from human_tmp order by id")),
              (QStringList{QStringLiteral("Олег"), QStringLiteral("Лев")}));
}

// A pupil the general card file must not take (no first name) makes the whole addition fail:
// the card files get none of the file's pupils.
TEST_F(ImportWindowTest, AFailingAdditionAddsNobody) {
    openImport();
    // The row without a first name passes the load. The failure shows up only on addition.
    load(workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Новиков", nullptr, "Ильич", ymd(2016, 3, 5)}}));
    ASSERT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    // Lists the new pupils, both rows of the file, before adding them.
    click(QStringLiteral("SpeedButton1"));
    messages->clear();
    // Counts taken before the addition, to show afterwards that neither card file changed.
    const QString humans = scalar(QStringLiteral("select count(*) from public.human"));
    const QString kept = scalar(QStringLiteral("select count(*) from human_available"));
    importMenu(QStringLiteral("btn_import_new"));
    // The message must name the failing row and state that no records were added.
    EXPECT_TRUE(messages->texts().join(u'\n').contains(QStringLiteral("(строка 2)")) &&
                messages->texts().join(u'\n').contains(QStringLiteral("Записи не добавлены.")))
        << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from public.human")), humans);
    // The valid first row is not added either, because the whole addition fails together.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_available")), kept);
}

}  // namespace
