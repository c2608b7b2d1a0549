/*
 * Applies one text template to many schemas. The page holds a template editor, a search text, a
 * checkable schema list and two actions. "Получить скрипт" substitutes each chosen schema's name
 * into the template locally. "Выполнить" sends the template, the search text and the schema to
 * apply_template once per schema, collecting the failures and any cancellation into one report.
 * Both handlers call readSchemasAgain() before requireTemplate(), so the checks and the loops see
 * the server's current schema list.
 */
#include "template_page.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "abort.h"
#include "db/db_error.h"
#include "db/query.h"
#include "messages.h"
#include "sysadmin_db.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/named.h"

using sysadmin::database;

TemplatePage::TemplatePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab_template"));
    memo_ddl_template = api::named<QPlainTextEdit>(QStringLiteral("memo_ddl_template"), this);
    memo_ddl_template->setLineWrapMode(QPlainTextEdit::NoWrap);
    ed_source = api::named<QLineEdit>(QStringLiteral("ed_source"), this);
    list_schemas = api::named<QListWidget>(QStringLiteral("list_schemas"), this);
    list_schemas->setMaximumWidth(220);
    btn_all_schemas = api::named<QPushButton>(QStringLiteral("btn_all_schemas"), QStringLiteral("Все"), this);
    btn_no_schemas = api::named<QPushButton>(QStringLiteral("btn_no_schemas"), QStringLiteral("Ни одной"), this);
    btn_template_script = api::named<QPushButton>(QStringLiteral("btn_template_script"), QStringLiteral("Получить скрипт"), this);
    btn_run_template =
        api::named<QPushButton>(QStringLiteral("btn_run_template"), QStringLiteral("Выполнить в выбранных схемах"), this);
    memo_ddl_result = api::named<QPlainTextEdit>(QStringLiteral("memo_ddl_result"), this);
    memo_ddl_result->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both buttons share chooseAll(), differing only in the state they set.
    api::connectAction(btn_all_schemas, &QPushButton::clicked, this, [this] { chooseAll(true); });
    api::connectAction(btn_no_schemas, &QPushButton::clicked, this, [this] { chooseAll(false); });
    api::connectAction(btn_template_script, &QPushButton::clicked, this, &TemplatePage::btn_template_scriptClick);
    api::connectAction(btn_run_template, &QPushButton::clicked, this, &TemplatePage::btn_run_templateClick);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Искомая строка:"), this));
    search->addWidget(ed_source, 1);
    search->addWidget(btn_template_script);
    search->addWidget(btn_run_template);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Шаблон:"), this));
    texts->addWidget(memo_ddl_template, 1);
    texts->addLayout(search);
    texts->addWidget(new QLabel(QStringLiteral("Результат:"), this));
    texts->addWidget(memo_ddl_result, 1);
    auto* choice = new QHBoxLayout;
    choice->addWidget(btn_all_schemas);
    choice->addWidget(btn_no_schemas);
    auto* schemas = new QVBoxLayout;
    schemas->addWidget(new QLabel(QStringLiteral("Схемы:"), this));
    schemas->addWidget(list_schemas, 1);
    schemas->addLayout(choice);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addLayout(schemas);
}

void TemplatePage::prepare(const QStringList& schemas) {
    list_schemas->clear();
    for (const QString& schema : schemas) {
        auto* item = new QListWidgetItem(schema, list_schemas);
        // The checkable flag is added to the item's existing flags, so the item stays enabled and
        // selectable.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TemplatePage::readSchemasAgain() {
    const std::optional<QStringList> schemas = sysadmin::schemaList();
    if (!schemas) return;  // the reading failure was shown: the list stays as it was
    // The unticked names are remembered rather than the ticked ones, because prepare() ticks every
    // item. For example, a list of a (ticked) and b (unticked), read again as a, b, c, becomes a
    // and c ticked and b unticked.
    const QStringList unticked = [this] {
        QStringList names;
        for (int row = 0; row < list_schemas->count(); ++row)
            if (list_schemas->item(row)->checkState() != Qt::Checked) names << list_schemas->item(row)->text();
        return names;
    }();
    prepare(*schemas);
    // Names are matched by exact text; a schema that is gone has nothing to match and simply
    // disappears.
    for (int row = 0; row < list_schemas->count(); ++row)
        if (unticked.contains(list_schemas->item(row)->text())) list_schemas->item(row)->setCheckState(Qt::Unchecked);
}

void TemplatePage::chooseAll(bool chosen) {
    for (int row = 0; row < list_schemas->count(); ++row)
        list_schemas->item(row)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
}

QStringList TemplatePage::chosenSchemas() const {
    QStringList schemas;
    for (int row = 0; row < list_schemas->count(); ++row)
        if (list_schemas->item(row)->checkState() == Qt::Checked) schemas << list_schemas->item(row)->text();
    return schemas;
}

// The checks run in order and the first to fail shows its message and stops the action.
// Whitespace-only text counts as empty.
void TemplatePage::requireTemplate() const {
    if (ed_source->text().trimmed().isEmpty()) {
        api::error(QStringLiteral("Не указан искомый текст"));
        api::abortSilently();
    }
    if (memo_ddl_template->toPlainText().trimmed().isEmpty()) {
        api::warning(QStringLiteral("Не указан текст шаблона"));
        api::abortSilently();
    }
    if (chosenSchemas().isEmpty()) {
        api::warning(QStringLiteral("Не выбрана ни одна схема"));
        api::abortSilently();
    }
}

void TemplatePage::btn_template_scriptClick() {
    readSchemasAgain();
    requireTemplate();
    memo_ddl_result->clear();
    const QString search = ed_source->text();
    const QString text = memo_ddl_template->toPlainText();
    // Each schema gets a fresh copy of the template, so one schema's replacement never feeds into
    // the next. For example, "grant on SCH.t" with search "sch" and schema school_1 gives "grant
    // on school_1.t".
    for (const QString& schema : chosenSchemas())
        memo_ddl_result->appendPlainText(QString(text).replace(search, schema, Qt::CaseInsensitive));
    api::info(QStringLiteral("Создание скрипта миграции завершено. "));
}

void TemplatePage::btn_run_templateClick() {
    readSchemasAgain();
    requireTemplate();
    const QStringList schemas = chosenSchemas();
    // Declining returns before the result is cleared, so the previous result stays on screen.
    if (!api::ask(QStringLiteral("Выполнить шаблон в выбранных схемах (%1)?").arg(schemas.size()))) return;
    memo_ddl_result->clear();
    QStringList failures;
    QStringList skipped;  // left when the administrator stops the run
    {
        const api::WaitCursor wait;
        // The range runs from 0 to the number of schemas. The value is set to i before each schema
        // and to the maximum at the end.
        QProgressDialog progress(QStringLiteral("Выполнение шаблона..."), QStringLiteral("Прервать"), 0, int(schemas.size()), this);
        progress.setObjectName(QStringLiteral("progress_template"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);  // on screen at once: the window takes no clicks while it runs
        for (int i = 0; i < schemas.size(); ++i) {
            progress.setValue(i);
            // Pending events are handled first, so a click on "Прервать" is seen by wasCanceled()
            // before the next schema starts.
            QCoreApplication::processEvents();
            if (progress.wasCanceled()) {  // the schemas done so far keep the template
                // The skipped list starts with the schema that was not yet begun. For example,
                // cancelling at i = 2 of 5 skips 3 schemas.
                skipped = schemas.mid(i);
                break;
            }
            // each schema in a statement of its own: a failure keeps nothing of it there
            auto run = database.statement(QStringLiteral("apply_template"));
            // The template and the search text are sent as they are. The substitution for p_schema
            // is done by the server, not by this loop.
            run->param(QStringLiteral("p_template")).setText(memo_ddl_template->toPlainText());
            run->param(QStringLiteral("p_search")).setText(ed_source->text());
            run->param(QStringLiteral("p_schema")).setText(schemas[i]);
            try {
                database.open(*run);
                // A header line marks which schema the following DDL texts belong to. It is
                // written only after the open succeeded.
                memo_ddl_result->appendPlainText(QStringLiteral("-- ") + schemas[i]);
                for (const QString& text : sysadmin::columnTexts(*run, QStringLiteral("x_ddl")))
                    memo_ddl_result->appendPlainText(text);
            } catch (const db::DbError& e) {
                // Only a lost connection ends the whole run. Any other database error is recorded
                // and the loop goes on with the next schema.
                if (e.isConnectionFailure()) throw;  // nothing more can run: the handler says why
                // the server names the schema itself ("Схема school_X: ...")
                QString failure = QString::fromUtf8(e.what()).trimmed();
                // The schema name is prefixed only when the server's text does not already start
                // with it. For example, "permission denied" for school_2 becomes "Схема school_2:
                // permission denied (<sqlstate>)".
                if (!failure.startsWith(QStringLiteral("Схема ") + schemas[i]))
                    failure = QStringLiteral("Схема %1: %2").arg(schemas[i], failure);
                failures << failure + QStringLiteral(" (") + e.sqlstate() + u')';
            }
        }
        // Reaching the maximum lets QProgressDialog, with its default auto-close, hide itself
        // before the report is shown.
        progress.setValue(int(schemas.size()));
    }
    // The success count is the total minus the failed and skipped schemas. For example, 5 schemas
    // with 1 failure and 2 skipped give "2 из 5".
    QString done = QStringLiteral("Шаблон выполнен в схемах: %1 из %2.")
                       .arg(schemas.size() - failures.size() - skipped.size())
                       .arg(schemas.size());
    if (!skipped.isEmpty()) {
        done += QStringLiteral("\nВыполнение прервано, не обработаны схемы: ") + skipped.join(QStringLiteral(", "));
        memo_ddl_result->appendPlainText(QStringLiteral("-- Не обработаны: ") + skipped.join(QStringLiteral(", ")));
    }
    // Only a run with no failure and no skip is reported as information. Every other outcome ends
    // in the warning below.
    if (failures.isEmpty() && skipped.isEmpty()) {
        api::info(done);
        return;
    }
    if (!failures.isEmpty()) {
        memo_ddl_result->appendPlainText(QStringLiteral("-- Ошибки:"));
        for (const QString& failure : failures) memo_ddl_result->appendPlainText(QStringLiteral("-- ") + failure);
        done += QStringLiteral("\nНе выполнен в схемах:\n") + failures.join(u'\n');
    }
    api::warning(done);
}
