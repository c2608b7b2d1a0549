// The client's part of a pupil import of 2,000 rows: reading the workbook's active sheet
// (the card file's import reads it once for the analysis and the load). The server's part
// (load, flags, match, additions) is card_file_bench.sql.
//   bench_pupil_import CONNINFO_SCHOOL CONNINFO_DORV   (the connections are not used)

#include <QTemporaryDir>

#include "bench_support.h"
#include "ooxml/sheet_reader.h"
#include "ooxml/workbook.h"

int main() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("pupils.xlsx")).toStdString();
    {
        auto book = ooxml::Workbook::create("Лист1");
        const char* names[] = {"Иванов", "Петров", "Сидоров", "Кузнецов"};
        for (int r = 1; r <= 2000; ++r) {
            book.setCell({"Лист1", {r, 1}}, std::string(names[r % 4]));
            book.setCell({"Лист1", {r, 2}}, std::string("Иван"));
            book.setCell({"Лист1", {r, 3}}, std::string("Иванович"));
            book.setCell({"Лист1", {r, 4}}, ooxml::Date{std::chrono::year{2010 + r % 8} / std::chrono::month{1u + unsigned(r % 12)} /
                                                        std::chrono::day{1u + unsigned(r % 28)}});
        }
        book.save(path);
    }
    std::size_t rows = 0;
    const double ms = bench::medianMs(7, [&] { rows = std::size_t(ooxml::readSheet(path).rowCount); });
    if (rows != 2000) return 1;
    bench::report("pupil_import_read_2000_rows", ms, "ms");
    return 0;
}
