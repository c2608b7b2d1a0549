/*
 * Runs a stored report and turns its rows into a workbook. TemplateReport::run and withRows each
 * build one Run per call, going through settings.database->run unless the request is unlogged. The
 * Run reads the report's definition by report id or by the building's pay list. It fills the
 * statement's parameters from presets or from a parameter dialog, opens the statement in a
 * read-only scope and may refuse an empty result. execute then writes the rows, either into the
 * resolved template after its named cells or into a new captioned sheet, and hands the saved file
 * over; withRows passes the open query to a caller instead.
 */
#include "template_report.h"

#include <QDate>
#include <libpq-fe.h>
#include <memory>

#include "abort.h"
#include "app_error.h"
#include "db/connection.h"
#include "dataset_block.h"
#include "dates.h"
#include "db/db_error.h"
#include "dialog_tag.h"
#include "generic_dialogs/Paramedit.h"
#include "dm_api.h"
#include "logged_action.h"
#include "messages.h"
#include "ooxml/error.h"
#include "ooxml/workbook.h"
#include "db/query.h"
#include "report_files.h"
#include "report_messages.h"
#include "today.h"
#include "session.h"
#include "wait_cursor.h"

namespace api {

namespace {

using namespace report_messages;

// One line of params or column_list: the name comes before the first '=', the caption after it.
struct Line {
    QString name, caption;
};

// "name=caption" lines of params and column_list; blank lines are skipped.
QList<Line> splitLines(const QString& text) {
    QList<Line> lines;
    for (QString line : text.split(u'\n')) {
        // A line ending in CR LF loses the CR. The name is trimmed but the caption is kept as
        // written, so "a = b=c" gives name "a" and caption " b=c".
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const int eq = line.indexOf(u'=');
        lines.append(eq < 0 ? Line{line.trimmed(), QString()} : Line{line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    return lines;
}

// The first case-insensitive key wins; nullopt tells a missing key apart from one whose value is
// empty.
std::optional<QString> lookup(const NamedValues& values, const QString& name) {
    for (const auto& [key, value] : values)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// A stored report text runs with the rights of the one who opens the report but was
// written by someone else (the administrator, the loader): it runs read-only, in a
// read-only transaction of its own that is rolled back afterwards (under a savepoint
// made read-only when the session is already inside a transaction).
class ReadOnlyRun {
public:
    explicit ReadOnlyRun(db::Connection& connection)
        : connection_(connection), nested_(PQtransactionStatus(connection.handle()) != PQTRANS_IDLE) {
        connection_.execute(nested_ ? QStringLiteral("savepoint stored_report; set local transaction_read_only = on")
                                    : QStringLiteral("begin read only"));
    }
    // Errors are swallowed because this destructor may run during exception unwinding, where a
    // throw would terminate the program. Either branch discards whatever the statement did.
    ~ReadOnlyRun() {
        try {
            connection_.execute(nested_ ? QStringLiteral("rollback to savepoint stored_report; release savepoint stored_report")
                                        : QStringLiteral("rollback"));
        } catch (...) {
        }
    }
    ReadOnlyRun(const ReadOnlyRun&) = delete;
    ReadOnlyRun& operator=(const ReadOnlyRun&) = delete;

private:
    db::Connection& connection_;
    bool nested_;
};

// Opens the stored report text: one statement (extended protocol), read-only; a text that
// writes or chains statements is refused with a clear message.
void openStoredReport(db::Query& report) {
    report.setSingleStatement(true);
    // The read-only scope covers only the open call and is rolled back when this function returns
    // or throws.
    ReadOnlyRun readOnly(*report.connection());
    try {
        report.open();
    } catch (const db::DbError& e) {
        // In PostgreSQL, 25006 is the read-only transaction violation and 42601 the syntax error;
        // any other database error is rethrown as it is.
        if (e.sqlstate() == QLatin1String("25006")) throw AppError(kReportWrites);
        if (e.sqlstate() == QLatin1String("42601") && e.message().contains(QLatin1String("multiple commands")))
            throw AppError(kReportChained);
        throw;
    }
}

// The definition of the report the run reads.
struct Definition {
    QString sqlText, params, columnList;
    QString templateName;  // null: no template
    // Set for pay-list sources: their parameters come from presets, and their parameter lines are
    // not written to the workbook.
    bool fromPayList = false;
};

// One report run, used once per call. The steps go in order: read the definition, set the
// connection and SQL, fill the parameters, open the statement read-only and check for rows, then
// write the rows or hand them to a caller.
class Run {
public:
    Run(const TemplateReportSettings& settings, const TemplateReportRequest& request)
        : settings_(settings), request_(request) {}

    QString execute() {
        const Definition definition = readDefinition();
        report_.setConnection(&connection());
        report_.setSql(definition.sqlText);
        const QList<Line> columns = splitLines(definition.columnList);
        // Parameters must be set before openStoredReport below, since the statement is opened with
        // their values.
        NamedValues parameters = definition.fromPayList ? presetParameters() : askParameters(definition);

        {
            WaitCursor wait;
            openStoredReport(report_);
            refuseEmpty();
            // The request's template wins over the definition's. A non-empty name from
            // templateFromParameters, given the final values, wins over both.
            QString templateName = request_.templateName ? *request_.templateName : definition.templateName;
            if (request_.templateFromParameters)
                if (const QString chosen = request_.templateFromParameters(parameters); !chosen.isEmpty())
                    templateName = chosen;
            const bool templated = !templateName.trimmed().isEmpty();
            // Pay lists and reports without a column_list write every field; otherwise each
            // column_list line gives one column. For example, 3 lines over a 5-field result write
            // fields 0 to 2.
            const int columnCount = definition.fromPayList || columns.isEmpty() ? report_.fieldCount()
                                                                                : int(columns.size());
            try {
                if (templated) {
                    ooxml::Workbook book = ooxml::Workbook::openTemplate(utf8(resolveTemplate(templateName)));
                    fillNamedCells(book, parameters, !definition.fromPayList);
                    book.writeBlock(book.dataBlockOrigin(), columnCount, datasetRows(report_, columnCount));
                    return handOverWorkbook(book, reportBaseName(templateName)).path;
                }
                // Without a template, a plain sheet is built. Captions come from column_list and
                // are empty past its end; text, date-time, other and date columns are marked as
                // text, and fitColumnWidths is on.
                ooxml::Workbook book = ooxml::Workbook::create("Лист1");
                ooxml::BlockOptions options;
                const std::vector<CellKind> kinds = cellKinds(report_);
                for (int j = 0; j < columnCount; ++j) {
                    options.captions.push_back(j < columns.size() ? utf8(columns[j].caption) : std::string());
                    const bool text = j < int(kinds.size()) &&
                                      (writtenAsText(kinds[size_t(j)]) || kinds[size_t(j)] == CellKind::Date);
                    options.textColumns.push_back(text);
                }
                options.fitColumnWidths = true;
                book.writeBlock({"Лист1", {1, 1}}, columnCount, datasetRows(report_, columnCount), options);
                return handOverWorkbook(book, QStringLiteral("report_%1").arg(request_.reportId)).path;
            } catch (const ooxml::Error& e) {
                throw AppError(QString::fromUtf8(e.what()));
            }
        }
    }

    // Follows the same steps as execute up to the empty check, then passes the open query to `use`
    // instead of a workbook. The parameter values are applied only to the statement.
    void withRows(const std::function<void(db::Query&)>& use) {
        const Definition definition = readDefinition();
        report_.setConnection(&connection());
        report_.setSql(definition.sqlText);
        if (definition.fromPayList) presetParameters(); else askParameters(definition);
        WaitCursor wait;
        openStoredReport(report_);
        refuseEmpty();
        use(report_);
    }

private:
    void refuseEmpty() {
        // Only requests that ask for it refuse an empty result; otherwise the run goes on with no
        // rows.
        if (!request_.refuseEmpty || report_.recordCount() > 0) return;
        warning(kReportEmpty);
        abortSilently();
    }

    std::unique_ptr<db::Query> statement(const QString& name) const {
        return settings_.database->statement(name, settings_.schema);
    }

    Definition readDefinition() {
        Definition d;
        std::unique_ptr<db::Query> row;
        if (request_.source == TemplateReportRequest::Source::ReportId) {
            // A request may name its own row statement, which is opened without parameters; the
            // default report_row is looked up by reportId.
            if (request_.rowStatement.isEmpty()) {
                row = statement(QStringLiteral("report_row"));
                row->param(QStringLiteral("p_query_id")).setInteger(request_.reportId);
            } else {
                row = statement(request_.rowStatement);
            }
            row->open();
            if (row->recordCount() == 0)
                throw AppError(QStringLiteral("Отчет с номером %1 не найден").arg(request_.reportId));
            d.params = row->field(QStringLiteral("params")).asString();
            d.columnList = row->field(QStringLiteral("column_list")).asString();
        } else {
            row = statement(request_.source == TemplateReportRequest::Source::StaffPayList
                                ? QStringLiteral("report_of_staff_pay_list")
                                : QStringLiteral("report_of_pupils_pay_list"));
            row->param(QStringLiteral("corpus_id")).setInteger(request_.corpusId);
            row->open();
            // A building without a pay-list report text gets an error message and a silent abort,
            // not an AppError.
            if (row->recordCount() == 0) {
                error(kNoReportText);
                abortSilently();
            }
            d.fromPayList = true;
        }
        d.sqlText = row->field(QStringLiteral("sql_text")).asString();
        const db::Field tpl = row->field(QStringLiteral("template"));
        // A null template column leaves templateName null, which execute treats as no template
        // unless the request supplies one.
        if (!tpl.isNull()) d.templateName = tpl.asString();
        return d;
    }

    // Pay-list prints: the presets go straight to the statement's parameters of their names.
    NamedValues presetParameters() {
        NamedValues parameters;
        // Every statement parameter is set, and one without a preset gets empty text. For example,
        // presets {doc_no "17"} set doc_no to "17" and any other parameter to "".
        for (const QString& name : report_.paramNames()) {
            const QString value = lookup(request_.presets, name).value_or(QString());
            report_.param(name).setText(value);
            parameters.append({name, value});
        }
        return parameters;
    }

    // The parameter dialog: one row per parameter line, presets in column 1; shown when asked
    // for and the statement has parameters. Returns the final values by line.
    NamedValues askParameters(const Definition& definition) {
        const QList<Line> lines = splitLines(definition.params);
        auto dialog = std::make_unique<TParamEditForm>();
        const QStringList statementParams = report_.paramNames();
        for (int i = 0; i < lines.size(); ++i) {
            report_.param(lines[i].name).setText(lines[i].caption);  // provisional value
            dialog->setCell(0, i, lines[i].caption);
            // Presets are matched by position: line i takes the preset named like the statement's
            // i-th parameter, not like the line itself.
            if (i < statementParams.size())
                if (const auto preset = lookup(request_.presets, statementParams[i])) dialog->setCell(1, i, *preset);
        }
        // Without a dialog, the OK tag is set by hand, so the values read below are whatever
        // column 1 already holds.
        if (request_.showDialog && !statementParams.isEmpty()) {
            dialog->exec();
            // Closing the dialog in any way other than confirming ends the run silently.
            if (tagOf(dialog->OkButton) != kTagConfirmed) abortSilently();
        } else {
            setTag(dialog->OkButton, kTagConfirmed);
        }
        if (settings_.checkAccount) checkAccount(*dialog);
        NamedValues parameters;
        for (int i = 0; i < lines.size(); ++i) {
            const QString value = dialog->cell(1, i);
            report_.param(lines[i].name).setText(value);
            parameters.append({lines[i].name, value});
        }
        return parameters;
    }

    void checkAccount(const TParamEditForm& dialog) {
        bool hasAccount = false;
        // The check runs only when the statement has an ACCOUNT_ID parameter, compared ignoring
        // case. The number is taken from the value of the first parameter line.
        for (const QString& name : report_.paramNames())
            hasAccount = hasAccount || name.compare(QLatin1String("ACCOUNT_ID"), Qt::CaseInsensitive) == 0;
        if (!hasAccount) return;
        const QString number = dialog.cell(1, 0);
        const auto exists = statement(QStringLiteral("report_account_check"));
        // The text is trimmed and converted, so " 1234 " checks account 1234; text that is not a
        // number converts to 0.
        exists->param(QStringLiteral("x_account_id")).setInteger(number.trimmed().toLongLong());
        exists->open();
        if (exists->recordCount() == 0) {
            warning(QStringLiteral("Указаный номер счета ") + number + QStringLiteral(" не существует"));
            abortSilently();
        }
    }

    void setIgnoringErrors(ooxml::Workbook& book, const QString& name, const QString& value) {
        try {
            book.setNamedCell(utf8(name), utf8(value));
        } catch (const std::exception&) {
        }
    }

    void fillNamedCells(ooxml::Workbook& book, const NamedValues& parameters, bool writeParameters) {
        try {
            // The outer try also catches a std::exception raised while the organisation name or
            // the date is fetched, which leaves that cell unset.
            setIgnoringErrors(book, QStringLiteral("Name_org"), Tapi_dm::get_dorv_org_name());
        } catch (const std::exception&) {
        }
        try {
            setIgnoringErrors(book, QStringLiteral("CURRENT_DATE"), toShortDate(Tapi_dm::get_curr_date()));
        } catch (const std::exception&) {
        }
        // Parameter cells are not guarded: a parameter name with no named cell in the template
        // ends the run with the exception setNamedCell throws.
        if (writeParameters)
            for (const auto& [name, value] : parameters) book.setNamedCell(utf8(name), utf8(value));  // must exist

        // Properties come from a configurable statement, run in the module's schema only when
        // propertiesOfSchema is set. Each row's name and property_value fill a named cell when the
        // template has one.
        const auto properties = settings_.database->statement(settings_.propertiesStatement,
                                                              settings_.propertiesOfSchema ? settings_.schema : QString());
        properties->open();
        const int nameColumn = properties->fieldIndex(QStringLiteral("name"));
        const int valueColumn = properties->fieldIndex(QStringLiteral("property_value"));
        for (int r = 0; r < properties->recordCount(); ++r)
            setIgnoringErrors(book, properties->fieldAt(r, nameColumn).asString(),
                              properties->fieldAt(r, valueColumn).asString());

        NamedValues extra = request_.cells;
        if (request_.cellsFromParameters) extra += request_.cellsFromParameters(parameters);
        for (const auto& [name, value] : extra) {
            // With cellsTogether, the extra cells form a group: the first name that fails stops
            // the writing, so the cells after it stay unset.
            if (!request_.cellsTogether) {
                setIgnoringErrors(book, name, value);
                continue;
            }
            try {
                book.setNamedCell(utf8(name), utf8(value));
            } catch (const std::exception&) {
                break;  // the rest of the group is skipped
            }
        }
    }

    // These are held by reference, so the settings and request must outlive the Run; run and
    // withRows ensure this by building the Run inside the call.
    const TemplateReportSettings& settings_;
    const TemplateReportRequest& request_;
    db::Query report_;  // qrsysquery
};

}  // namespace

QString TemplateReport::run(const TemplateReportSettings& settings, const TemplateReportRequest& request) {
    if (!settings.database) throw AppError(QStringLiteral("Отчету не указан каталог запросов модуля"));
    if (request.unlogged) return Run(settings, request).execute();
    // Otherwise the run goes through settings.database->run, whose result is the saved path.
    return settings.database->run([&] { return Run(settings, request).execute(); });
}

void TemplateReport::withRows(const TemplateReportSettings& settings, const TemplateReportRequest& request,
                              const std::function<void(db::Query& rows)>& use) {
    if (!settings.database) throw AppError(QStringLiteral("Отчету не указан каталог запросов модуля"));
    if (request.unlogged) return Run(settings, request).withRows(use);
    settings.database->run([&] { Run(settings, request).withRows(use); });
}

// Gives today's year and month as zero-padded text: a day in March gives month_id "03", unlike the
// "3" that monthReportRequest produces.
NamedValues workingMonthPresets() {
    const QDate day = today();
    return {{QStringLiteral("year_id"), day.toString(QStringLiteral("yyyy"))},
            {QStringLiteral("month_id"), day.toString(QStringLiteral("MM"))}};
}

}  // namespace api
