// Bad input gives a clear ooxml::Error and leaves nothing half-written behind.

#include "fixtures.h"

#include "ooxml/error.h"
#include "ooxml/package.h"
#include "ooxml/sheet_reader.h"
#include "ooxml/workbook.h"
#include "ooxml/xls_parse.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace ooxml {
namespace {

using test::TempDir;

// The message of the Error `action` throws ("" when it throws nothing).
template <typename Action>
std::string errorOf(Action&& action)
{
    // Only ooxml::Error is caught, so any other exception escapes and fails the test on its own;
    // when the action returns normally the result is "", which never equals an expected message.
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare covers only as much text as exists, so a text shorter than the prefix, including "",
    // compares unequal and gives false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Produces the bytes of a genuinely saved workbook, the base that later cases cut short or
// corrupt. The row callback is called until it returns false: i goes 0, 1, 2, ... and the 21st
// call returns false, since ++i then yields 21.
std::string validXlsx(const TempDir& dir)
{
    const std::string path = dir.file("valid.xlsx");
    test::makeTemplate(path);
    auto book = Workbook::openTemplate(path);
    book.writeBlock(book.dataBlockOrigin(), 2, [i = 0](std::vector<CellValue>& row) mutable {
        // Cyrillic text makes the saved strings non-ASCII.
        row[0] = std::string("текст");
        row[1] = 1.5 * i;
        return ++i <= 20;
    });
    const std::string result = dir.file("filled.xlsx");
    book.save(result);
    return test::readFile(result);
}

TEST(BadInput, TemplatesThatCannotBeOpened)
{
    TempDir dir;
    const std::string zipBytes = validXlsx(dir);
    struct Case {
        std::string name;
        std::string bytes;  // "" = the file does not exist
        std::string message;
    };
    // The loop writes a file only for non-empty bytes, so "empty.xlsx" is never created and
    // expects the same not-found message as "missing.xlsx"; "truncated.xlsx" keeps the first half
    // of a real zip, and "ole.xlsx" is an .xls-style compound file.
    const Case cases[] = {
        {"missing.xlsx", "", "Файл шаблона не найден: "},
        {"text.xlsx", "это не книга", "Файл не является книгой Excel: "},
        {"empty.xlsx", std::string(), "Файл шаблона не найден: "},
        {"truncated.xlsx", zipBytes.substr(0, zipBytes.size() / 2), "Файл не является книгой Excel: "},
        {"ole.xlsx", test::makeXls({}), "Файл не является книгой Excel: "},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        if (!c.bytes.empty())
            test::writeFile(path, c.bytes);
        const std::string message = errorOf([&] { Workbook::openTemplate(path); });
        // Each message is the fixed prefix followed by the full path; the case name is printed on
        // failure.
        EXPECT_EQ(message, c.message + path) << c.name;
    }
    // A Word document is a package too, but not a workbook.
    const std::string docx = dir.file("letter.xlsx");
    {
        // Editing the package in memory keeps a well-formed zip in which only the main part's
        // content type changes, so the refusal can only come from that type.
        Package package = Package::openMemory(zipBytes, "x");
        std::string types = package.read("[Content_Types].xml");
        const std::string main = "spreadsheetml.sheet.main+xml";
        types.replace(types.find(main), main.size(), "wordprocessingml.document.main+xml");
        package.write("[Content_Types].xml", types);
        package.save(docx);
    }
    EXPECT_EQ(errorOf([&] { Workbook::openTemplate(docx); }), "Файл не является книгой Excel: " + docx);
}

TEST(BadInput, DefinedNameToMissingSheet)
{
    TempDir dir;
    const std::string path = dir.file("t.xlsx");
    // The template gets no DataBeg of its own; a name of that spelling is added instead, pointing
    // at a sheet the book does not have.
    test::makeTemplate(path, {.dataBeg = false, .extraName = "DataBeg", .extraReference = "=Missing!$C$5"});
    auto book = Workbook::openTemplate(path);
    // The name itself exists; only resolving it to a cell fails.
    EXPECT_TRUE(book.hasName("DataBeg"));
    EXPECT_TRUE(startsWith(errorOf([&] { book.namedCell("DataBeg"); }),
                           "Имя \"DataBeg\" ссылается на отсутствующий лист \"Missing\""));
    EXPECT_TRUE(startsWith(errorOf([&] { book.setNamedCell("DataBeg", 1.0); }), "Имя \"DataBeg\""));
    // The report protocol falls back to A1 of "Data".
    EXPECT_EQ(book.dataBlockOrigin().cell, (CellRef{1, 1}));
    // Addressing a sheet the book lacks fails with its own message, separate from the broken name.
    EXPECT_TRUE(startsWith(errorOf([&] { book.setCell({"Отсутствует", {1, 1}}, 1.0); }), "В книге нет листа"));
}

TEST(BadInput, FailedSaveLeavesNoFileAtTarget)
{
    TempDir dir;
    const std::string templatePath = dir.file("t.xlsx");
    test::makeTemplate(templatePath);
    // Root writes into read-only folders anyway; /proc refuses new files to everyone.
    const std::filesystem::path folder = geteuid() == 0 ? std::filesystem::path("/proc") : dir.path() / "readonly";
    // Without root the folder is left readable and searchable but not writable, so creating the
    // report in it fails.
    if (geteuid() != 0) {
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // The second target fails because its parent folder does not exist.
    const std::string targets[] = {(folder / "report.xlsx").string(), dir.file("no-such-folder/report.xlsx")};
    for (const auto& target : targets) {
        // A fresh book for each target, so every save attempt starts from the same unsaved state.
        auto book = Workbook::openTemplate(templatePath);
        book.writeBlock(book.dataBlockOrigin(), 1, [i = 0](std::vector<CellValue>& row) mutable {
            row[0] = 1.0;
            return ++i <= 10;
        });
        EXPECT_TRUE(startsWith(errorOf([&] { book.save(target); }), "Не удалось сохранить файл " + target)) << target;
        // A failed save must leave nothing at the target path, not even a partial file.
        EXPECT_FALSE(std::filesystem::exists(target)) << target;
    }
    if (geteuid() != 0) {
        // The folder also stays empty, so no temporary file is left beside the target; skipped
        // under root, where the folder is /proc.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }

    // A row source that fails stops the export before anything is written.
    auto book = Workbook::openTemplate(templatePath);
    // The callback's own exception type comes out of writeBlock, not an ooxml::Error.
    EXPECT_THROW(book.writeBlock(book.dataBlockOrigin(), 1,
                                 [](std::vector<CellValue>&) -> bool { throw std::runtime_error("query failed"); }),
                 std::runtime_error);
}

TEST(BadInput, ImportFilesThatCannotBeRead)
{
    TempDir dir;
    const std::string zipBytes = validXlsx(dir);
    test::XlsShape xls;
    xls.rows = {{1.0, std::string("a")}, {2.0, std::string("b")}};
    const std::string xlsBytes = test::makeXls(xls);
    // Set only after xlsBytes is built, so xlsBytes is a plain .xls and the later makeXls(xls)
    // call yields the password-protected one.
    xls.obfuscated = true;
    // A fixed seed gives the same 3000 bytes of noise on every run.
    std::mt19937 random(42);
    std::string noise(3000, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random());
    std::string brokenSheet;
    {
        // The sheet part is replaced by unclosed XML inside an otherwise valid zip, so the file is
        // recognised as a workbook and then reported as damaged.
        Package package = Package::openMemory(zipBytes, "x");
        package.write("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>");
        const std::string path = dir.file("broken.xlsx");
        package.save(path);
        brokenSheet = test::readFile(path);
    }
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    // Dropping the last 200 bytes of the zip removes its end records, so the file is not
    // recognised as a workbook at all, whereas the .xls cut at 1500 bytes is still recognised and
    // reported as damaged. A compound file with an "EncryptionInfo" stream counts as
    // password-protected; one with a "WordDocument" stream as no workbook.
    const Case cases[] = {
        {"noise.xlsx", noise, "Файл не является книгой Excel: "},
        {"empty.xls", "", "Файл не является книгой Excel: "},
        {"truncated.xlsx", zipBytes.substr(0, zipBytes.size() - 200), "Файл не является книгой Excel: "},
        {"truncated.xls", xlsBytes.substr(0, 1500), "Файл повреждён: "},
        {"password.xls", test::makeXls(xls), "Файл защищён паролем: "},
        {"encrypted.xlsx", test::makeOleFile("EncryptionInfo", std::string(200, 'x')), "Файл защищён паролем: "},
        {"other.doc", test::makeOleFile("WordDocument", std::string(200, 'x')), "Файл не является книгой Excel: "},
        {"broken.xlsx", brokenSheet, "Файл повреждён: "},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        test::writeFile(path, c.bytes);
        EXPECT_EQ(errorOf([&] { readSheet(path); }), c.message + path) << c.name;
    }
    // A missing file read for import gets a message of its own, worded differently from the
    // missing-template one.
    EXPECT_EQ(errorOf([&] { readSheet(dir.file("absent.xlsx")); }), "Файл не найден: " + dir.file("absent.xlsx"));
}

TEST(BadInput, DamagedBytesNeverCrashTheReaders)
{
    TempDir dir;
    test::XlsShape xls;
    xls.rows = {{1.0, std::string("текст")}, {std::chrono::year_month_day{std::chrono::year{2023} / 1 / 9}}};
    // Both formats are mutated the same way; the .xls one carries a date cell besides a number and
    // a text.
    for (const std::string& original : {validXlsx(dir), test::makeXls(xls)}) {
        std::mt19937 random(7);
        for (int round = 0; round < 300; ++round) {
            std::string bytes = original;
            // Round r changes 1 + r % 8 bytes, so 1 to 8, each at a random position to a random
            // value, reproducibly from seed 7.
            for (int k = 0; k < 1 + round % 8; ++k)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            try {
                // Only ooxml::Error may come out; a crash or any other exception ends the test.
                readSheetFromMemory(bytes);
            } catch (const Error&) {
            }
        }
    }
}

// The helper that reads .xls files is trusted with nothing: a reply beyond the bound ends it,
// and it inherits no descriptor of the program. Stand-in helpers play the runaway and report
// what they got.
TEST(BadInput, XlsHelperIsBoundedAndInheritsNothing)
{
    TempDir dir;
    test::XlsShape xls;
    xls.rows = {{1.0, std::string("текст")}};
    const std::string path = dir.file("sheet.xls");
    test::writeFile(path, test::makeXls(xls));
    // Kept to be restored at the end, so later tests read .xls with the built helper.
    const XlsReaderLimits real = xlsReaderLimits();
    ASSERT_EQ(readSheet(path).cells.size(), 2u) << "the built helper reads the file";

    // a helper that never stops writing
    XlsReaderLimits runaway = real;
    runaway.program = "/usr/bin/yes";
    // 1 << 20 is 1048576 bytes, which yes exceeds quickly.
    runaway.maxReplyBytes = 1 << 20;
    setXlsReaderLimits(runaway);
    EXPECT_EQ(errorOf([&] { readSheet(path); }), "Лист слишком велик для загрузки: " + path);

    // a helper that tells whether the program's descriptor 57 (not close-on-exec) reached it;
    // the file's name is its second argument
    const std::string probe = dir.file("probe.sh");
    // The expected result "clean" shows that a reply starting with E is raised as an Error whose
    // message is the rest of the reply.
    test::writeFile(probe, "#!/bin/sh\nif [ -e /proc/$$/fd/57 ]; then printf Einherited; else printf Eclean; fi\n");
    ASSERT_EQ(::chmod(probe.c_str(), 0700), 0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    // dup2 always clears close-on-exec on the new descriptor, so 57 survives exec unless the
    // launcher closes it.
    ASSERT_EQ(::dup2(fd, 57), 57);
    XlsReaderLimits probing = real;
    probing.program = probe;
    setXlsReaderLimits(probing);
    EXPECT_EQ(errorOf([&] { readSheet(path); }), "clean");
    ::close(57);
    ::close(fd);
    setXlsReaderLimits(real);
}

}  // namespace
}  // namespace ooxml
