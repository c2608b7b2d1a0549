#pragma once
// The texts every spreadsheet export and report shows, kept in one place.

#include <QString>

namespace api::report_messages {

inline const QString kNoSpreadsheet = QStringLiteral(
    "На компьютере не установлен MS Excel, для корректной работы необходимо установить как минимум MS Excel 2003 ");
// A produced file no program took: what is missing, then where the file is saved.
inline const QString kNoWordProcessor = QStringLiteral(
    "На компьютере не установлена программа для работы с документами Word (.docx): документ не открыт");
inline const QString kNoProgramFor = QStringLiteral("На компьютере не найдена программа, открывающая файлы «%1»: файл не открыт");
inline const QString kNotHandedOver = QStringLiteral("Не удалось передать файл программе %1: файл не открыт");
inline const QString kSavedAt = QStringLiteral(
    "Файл сохранен: %1\nПапка doc очищается при каждом запуске программы: скопируйте файл, если он нужен.");
inline const QString kOpenFolder = QStringLiteral("Открыть папку");
inline const QString kFolderNotOpened = QStringLiteral("Не удалось открыть папку %1");

inline const QString kEmptyList =
    QStringLiteral("Список пуст. Попробуйте изменить критерии поиска и повторите попытку.");
inline const QString kTooManyRows = QStringLiteral(
    "Excel не удалось построить отчет, содержащий более 65536 строк. Попробуйте изменить критерии поиска и повторите попытку.");
inline const QString kNoData = QStringLiteral("Нет данных для передачи в Excel");
inline const QString kNoTemplate = QStringLiteral("Не задан шаблон XLT");
inline const QString kNoReportText = QStringLiteral("Текст запроса для отчета не задан");
inline const QString kGetDataFirst = QStringLiteral(
    "Прежде чем построить отчет необходимо получить данные. Укажите необходимые параметры поиска, нажмите кнопку \"Найти\" и повторите попытку открыть отчет. ");

inline const QString kReportEmpty = QStringLiteral("По указанным параметрам нет данных для отчета");

// A stored report text runs read-only and as one statement.
inline const QString kReportWrites = QStringLiteral(
    "Запрос отчета пытается изменить данные. Отчет может только читать данные: обратитесь к администратору системы");
inline const QString kReportChained = QStringLiteral(
    "Запрос отчета должен состоять из одной команды: несколько команд, разделенных «;», не выполняются. Обратитесь к администратору системы");

// The most rows a list may send to a sheet (the message names the sheet's 65536).
inline constexpr int kMaxExportRows = 65500;

}  // namespace api::report_messages
