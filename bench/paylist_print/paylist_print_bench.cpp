// The pupils' pay-list print "Ведомость питания учащихся" (the building's pay_list_report,
// report 8) of the demo school's largest posted pay list of its first building (about 1,368
// lines): the whole protocol (the building's report row, statement, template, save) as the
// documents tab's print menu runs it, against the print's statement alone.
// Usage: bench_paylist_print "<libpq connection string of school_001>"

#include <QApplication>

#include "report_bench.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ReportSession session(argc, argv);

    // the largest posted pay list of the first building, and its building's print
    db::Query document(&session.conn);
    document.setSql(QStringLiteral(
        "select p.doc_no, p.entry_date, k.name, r.sql_text, (select count(*) from pay_list_sp s where s.doc_no = p.doc_no) as lines "
        "from pay_list p join ref_corpus k on k.corpus_id = p.corpus join sys_report r on r.report_id = k.pay_list_report_id "
        "where p.corpus = 1 and p.status = 4 order by lines desc, p.entry_date desc limit 1"));
    document.open();
    const QString number = document.field(QStringLiteral("doc_no")).asString();
    api::TemplateReportRequest request;
    request.source = api::TemplateReportRequest::Source::PupilsPayList;
    request.corpusId = 1;
    request.presets = {{QStringLiteral("doc_no"), number}};
    request.cells = {{QStringLiteral("CORPUS_NAME"), document.field(QStringLiteral("name")).asString()},
                     {QStringLiteral("ON_DATE"), document.field(QStringLiteral("entry_date")).asString()},
                     {QStringLiteral("DOC_NO"), number}};
    const QString sql = document.field(QStringLiteral("sql_text")).asString();
    bench::report("paylist_print_lines", document.field(QStringLiteral("lines")).asFloat(), "lines");
    session.compare("paylist_print", sql, request);
    return 0;
}
