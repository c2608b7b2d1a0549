// The month report "Отчет о питании за месяц (Все)" (report 10) for the demo school's first
// building and last month: the whole protocol (definition, statement, template, save) as
// the meal accounting menu runs it, against the report's statement alone.
// Usage: bench_month_report "<libpq connection string of school_001>"

#include <QApplication>

#include "report_bench.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ReportSession session(argc, argv);

    const QDate month = QDate::currentDate().addMonths(-1);
    api::TemplateReportRequest request;
    request.reportId = 10;
    request.presets = {{QStringLiteral("year_id"), month.toString(QStringLiteral("yyyy"))},
                       {QStringLiteral("month_id"), month.toString(QStringLiteral("MM"))},
                       {QStringLiteral("corpus_id"), QStringLiteral("1")},
                       {QStringLiteral("invalid"), QStringLiteral("3")}};
    request.cells = {{QStringLiteral("Organization_name"), QStringLiteral("Основное здание")}};

    db::Query definition(&session.conn);
    definition.addSql(QStringLiteral("select sql_text from sys_report where report_id = 10"));
    definition.open();
    const QString sql = definition.field(QStringLiteral("sql_text")).asString();
    session.compare("month_report_all", sql, request);
    return 0;
}
