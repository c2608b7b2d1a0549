// The import page as the operator uses it: a workbook chosen in the file dialog is analysed
// (the server's journal), loaded into the work table and flagged, matched against the
// general card file, listed by flag, and its new or known pupils added to the school's card
// file; faulty files are refused before anything reaches the work table, and an addition
// that fails adds nobody.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <variant>

#include "db/query.h"
#include "pupil_fixture.h"
#include "fixtures.h"
#include "ooxml/workbook.h"

namespace {

const char* kFixture =
    "insert into public.human (account_id, last_name, first_name, middle_name, birth_day, is_locked) values"
    " (990300001, 'Импортов', 'Глеб', 'Петрович', '2015-02-01', 0);"
    "insert into school_002.human_available (account_id, attr) values (990300001, 0);";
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
    std::chrono::year_month_day birthDay{};
    const char* text = nullptr;
};

std::chrono::year_month_day ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

class ImportWindowTest : public pupilfile_test::PupilFileWindowTest {
protected:
    ImportWindowTest() : PupilFileWindowTest(kFixture, kCleanUp) {}

    void openImport() {
        open();
        child<QTabWidget>(QStringLiteral("page_card_stu")).setCurrentIndex(1);
    }

    QString workbook(const QList<Row>& rows) {
        auto book = ooxml::Workbook::create("Лист1");
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const auto put = [&](int column, const ooxml::CellValue& v) { book.setCell({"Лист1", {r + 1, column}}, v); };
            if (row.last) put(1, std::string(row.last));
            if (row.first) put(2, std::string(row.first));
            if (row.middle) put(3, std::string(row.middle));
            if (row.text) put(4, std::string(row.text));
            else if (row.last) put(4, row.birthDay);
        }
        const QString path = dir_.filePath(QStringLiteral("pupils%1.xlsx").arg(++files_));
        book.save(path.toStdString());
        return path;
    }

    void load(const QString& path) {
        messages->answerFile(path);
        click(QStringLiteral("btn_import"));
    }
    void importMenu(const QString& item) {
        click(QStringLiteral("btn_load"));
        choose(QStringLiteral("popup_import"), item);
    }
    QString flags() {
        return scalar(QStringLiteral("select string_agg(id || ':' || last_name || ':' || coalesce(attr::text, '-'), ',' order by id) from human_tmp"));
    }

private:
    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(ImportWindowTest, AWorkbookIsJournalledLoadedFlaggedMatchedAndItsPupilsAdded) {
    openImport();
    const QString path = workbook({{"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)},
                                   {"Импортов", "Глеб", "Петрович", ymd(2015, 2, 1)},
                                   {"Импортов", "Глеб", "Петрович", ymd(2013, 9, 9)},
                                   {"Новосёлов", "Артём", "Ильич", ymd(2016, 3, 4)}});
    load(path);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    EXPECT_EQ(flags(), QStringLiteral("1:Новосёлов:1,2:Импортов:0,3:Импортов:2,4:Новосёлов:1"));
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(b.value, '|' order by b.id) from human_import_log_header h "
                                    "join human_import_log_body b on b.id_import_head = h.id where h.file_path = '%1'").arg(path)),
              QStringLiteral("Начало анализа|Завершение анализа"));

    messages->clear();
    click(QStringLiteral("btn_analyze"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Анализ данных завершен: \nВсего учащихся извлечено: 4\n"
                                                            "Новых учащихся 2\nЧастично совпадающих 1\nПолностью совпадающих 1")});
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id || ':' || coalesce(account_id::text, '-'), ',' order by id) from human_tmp")),
              QStringLiteral("1:0,2:990300001,3:-,4:0"));

    click(QStringLiteral("SpeedButton1"));  // "Новые"
    EXPECT_EQ(child<db::Query>(QStringLiteral("z_list_people")).recordCount(), 2);
    messages->clear();
    importMenu(QStringLiteral("btn_import_new"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Записи успешно добавлены.")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from public.human h join human_available a using (account_id) "
                                    "where h.last_name = 'Новосёлов' and h.birth_day = '2016-03-04' and a.attr = 0")),
              QStringLiteral("1"))
        << "a person written twice in the file gets one account";

    click(QStringLiteral("SpeedButton3"));  // "Дубликаты": the full matches, the new accounts among them
    messages->clear();
    importMenu(QStringLiteral("N5"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Записи успешно добавлены.")});
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = 990300001")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0"));
}

// Files the analysis refuses: the message, and nothing in the work table.
TEST_F(ImportWindowTest, FaultyFilesAreRefusedBeforeAnythingIsLoaded) {
    openImport();
    const QString tail = contactTail();
    const QString disputed = QStringLiteral("\nДля импорта по спорным сведеньям свяжитесь с работником комбината по телефону ");
    QFile text(QDir::temp().filePath(QStringLiteral("pupilfile-not-a-workbook.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Иванов;Иван;Иванович;01.09.2015\n");
    text.close();
    struct Case {
        const char* what;
        QString path;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"a Latin letter in a surname",
         workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Hовиков", "Олег", "Ильич", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле фамилия обнаружены недопустимые символы.") + disputed + tail}},
        {"a hyphen in a surname", workbook({{"Новиков-Прибой", "Олег", "Ильич", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле фамилия обнаружены недопустимые символы.") + disputed + tail}},
        {"a digit in a patronymic", workbook({{"Новиков", "Олег", "Ильич2", ymd(2016, 3, 4)}}),
         {QStringLiteral("В поле отчество обнаружены недопустимые символы.") + disputed + tail}},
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
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_tmp")), QStringLiteral("0")) << c.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_import_log_body b join human_import_log_header h on h.id = b.id_import_head "
                                    "where h.file_path = '%1' and b.value = 'Дата рождение не может быть больше либо равна текущей'")
                         .arg(cases[3].path)),
              QStringLiteral("2"));

    messages->clear();
    messages->answerFile(QString());  // the file dialog cancelled
    click(QStringLiteral("btn_import"));
    EXPECT_TRUE(messages->shown().isEmpty());
}

// A legacy .xls is read by the program's own reader as well; a password-protected one is
// refused with the reader's message.
TEST_F(ImportWindowTest, LegacyXlsFilesAreReadAndAProtectedOneIsRefused) {
    openImport();
    using ooxml::test::XlsCell;
    ooxml::test::XlsShape shape;
    shape.rows = {{XlsCell{std::string("Новиков")}, XlsCell{std::string("Олег")}, XlsCell{std::string("Ильич")},
                   XlsCell{ymd(2016, 3, 4)}},
                  {XlsCell{std::string("Импортов")}, XlsCell{std::string("Глеб")}, XlsCell{std::string("Петрович")},
                   XlsCell{std::string("01.02.2015")}}};
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("pupils.xls"));
    ooxml::test::writeFile(plain.toStdString(), ooxml::test::makeXls(shape));
    load(plain);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    EXPECT_EQ(flags(), QStringLiteral("1:Новиков:1,2:Импортов:0"));

    shape.obfuscated = true;
    const QString locked = dir.filePath(QStringLiteral("locked.xls"));
    ooxml::test::writeFile(locked.toStdString(), ooxml::test::makeXls(shape));
    messages->clear();
    load(locked);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Файл защищён паролем: ") + locked});
}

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
    load(workbook({{"Новиков", "Олег", "Ильич", ymd(2016, 3, 4)}, {"Новиков", nullptr, "Ильич", ymd(2016, 3, 5)}}));
    ASSERT_EQ(messages->texts(), QStringList{QStringLiteral("Импорт завершен")});
    click(QStringLiteral("SpeedButton1"));
    messages->clear();
    const QString humans = scalar(QStringLiteral("select count(*) from public.human"));
    const QString kept = scalar(QStringLiteral("select count(*) from human_available"));
    importMenu(QStringLiteral("btn_import_new"));
    EXPECT_TRUE(messages->texts().join(u'\n').contains(QStringLiteral("(строка 2)")) &&
                messages->texts().join(u'\n').contains(QStringLiteral("Записи не добавлены.")))
        << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from public.human")), humans);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from human_available")), kept);
}

}  // namespace
