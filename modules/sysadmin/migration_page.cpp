/*
 * Builds a migration script from a source schema to a target schema. "Список объектов" opens
 * get_list_obj for the two schema names. "Получить скрипт" then walks that list in order and
 * appends DDL text to the memo: three statements for each table, one for each function, then
 * schema-wide columns, keys, sequences and the grants text. "Копировать в буфер" puts the whole
 * script on the clipboard. Editing either schema name closes the list, so a script can only be
 * built from a list read for the names now shown.
 */
#include "migration_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

#include "abort.h"
#include "db/query.h"
#include "messages.h"
#include "sysadmin_db.h"
#include "user_action.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "widgets/grid_columns.h"
#include "widgets/named.h"

using sysadmin::database;

namespace {

// The combo is editable so any schema name can be typed; NoInsert keeps typed names out of its
// item list.
QComboBox* schemaField(const QString& name, QWidget* parent) {
    auto* field = api::named<QComboBox>(name, parent);
    field->setEditable(true);
    field->setMinimumWidth(160);
    field->setInsertPolicy(QComboBox::NoInsert);
    return field;
}

}  // namespace

MigrationPage::MigrationPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tab_schema"));
    ed_src_schema = schemaField(QStringLiteral("ed_src_schema"), this);
    ed_dst_schema = schemaField(QStringLiteral("ed_dst_schema"), this);
    btn_list_obj = api::named<QPushButton>(QStringLiteral("btn_list_obj"), QStringLiteral("Список объектов"), this);
    btn_get_script = api::named<QPushButton>(QStringLiteral("btn_get_script"), QStringLiteral("Получить скрипт"), this);
    btn_copy_buffer = api::named<QPushButton>(QStringLiteral("btn_copy_buffer"), QStringLiteral("Копировать в буфер"), this);
    api::connectAction(btn_list_obj, &QPushButton::clicked, this, &MigrationPage::btn_list_objClick);
    api::connectAction(btn_get_script, &QPushButton::clicked, this, &MigrationPage::btn_get_scriptClick);
    api::connectAction(btn_copy_buffer, &QPushButton::clicked, this, &MigrationPage::btn_copy_bufferClick);

    z_list_obj = new db::Query(QStringLiteral("z_list_obj"), this);
    grid_obj = new api::DbGrid(QStringLiteral("grid_obj"), z_list_obj, this);
    // a list read for other schemas would give a script that misses objects: it goes
    for (QComboBox* field : {ed_src_schema, ed_dst_schema})
        api::connectAction(field, &QComboBox::editTextChanged, this, [this] { z_list_obj->close(); });
    grid_obj->setReadOnly(true);
    grid_obj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    memo_text = api::named<QPlainTextEdit>(QStringLiteral("memo_text"), this);
    memo_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    splitter = api::named<QSplitter>(QStringLiteral("splitter"), Qt::Horizontal, this);
    splitter->addWidget(grid_obj);
    splitter->addWidget(memo_text);
    // Non-collapsible panes plus the 150-pixel minimums keep both the list and the script visible;
    // the pair of sizes is only the starting split.
    splitter->setChildrenCollapsible(false);
    grid_obj->setMinimumWidth(150);
    memo_text->setMinimumWidth(150);
    splitter->setSizes({280, 720});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Схема-источник"), this));
    top->addWidget(ed_src_schema);
    top->addWidget(new QLabel(QStringLiteral("Схема-получатель"), this));
    top->addWidget(ed_dst_schema);
    top->addWidget(btn_list_obj);
    top->addWidget(btn_get_script);
    top->addWidget(btn_copy_buffer);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
}

void MigrationPage::setSchemas(const QStringList& schemas) {
    for (QComboBox* field : {ed_src_schema, ed_dst_schema}) {
        field->clear();
        // Clearing both the items and the edit text makes each call replace the previous list;
        // with an empty list, value(0) leaves both fields blank.
        field->clearEditText();
        field->addItems(schemas);
        field->setCurrentText(schemas.value(0));
    }
}

// Both names are trimmed, so a name of only spaces counts as missing.
QString MigrationPage::source() const { return ed_src_schema->currentText().trimmed(); }
QString MigrationPage::target() const { return ed_dst_schema->currentText().trimmed(); }

void MigrationPage::btn_list_objClick() {
    // The memo is cleared before the checks, so even a refused click removes an old script.
    memo_text->clear();
    if (source().isEmpty()) {
        api::warning(QStringLiteral("Для построения списка объектов необходимо указать схему-источник. "));
        api::abortSilently();
    }
    if (target().isEmpty()) {
        api::warning(QStringLiteral("Для построения списка объектов необходимо указать схему-получателя. "));
        api::abortSilently();
    }
    const api::WaitCursor wait;
    database.prepare(*z_list_obj, QStringLiteral("get_list_obj"));
    z_list_obj->param(QStringLiteral("src")).setText(source());
    z_list_obj->param(QStringLiteral("dst")).setText(target());
    // When the open fails and openOrWarn reports it, the method returns without setting the
    // columns.
    if (!sysadmin::openOrWarn(*z_list_obj)) return;
    api::setColumns(*grid_obj, {{"x_name_obj", "Имя объекта", 150}, {"descr_obj", "Тип объекта", 100}});
    // t_obj is hidden but still read during script generation to tell tables from functions.
    grid_obj->setColumnHiddenByName(QStringLiteral("t_obj"), true);
}

void MigrationPage::appendColumn(db::Query& query, const QString& field) {
    // Appends one memo line for each row's value of that field, in row order.
    for (const QString& text : sysadmin::columnTexts(query, field)) memo_text->appendPlainText(text);
}

void MigrationPage::appendTable(const QString& table) {
    // The three parts for a table are appended in this order, each complete before the next, all
    // with the same schema and table names.
    for (const char* piece : {"get_ddl_for_tbl#1", "get_ddl_for_tbl#2", "get_ddl_for_tbl#3"}) {
        auto query = database.statement(QString::fromLatin1(piece));
        query->param(QStringLiteral("s_src")).setText(source());
        query->param(QStringLiteral("s_dst")).setText(target());
        query->param(QStringLiteral("t_name")).setText(table);
        database.open(*query);
        appendColumn(*query, QStringLiteral("x_ddl"));
    }
}

void MigrationPage::appendFunction(const QString& function) {
    auto query = database.statement(QStringLiteral("get_ddl_for_function"));
    query->param(QStringLiteral("schema_src")).setText(source());
    query->param(QStringLiteral("schema_dst")).setText(target());
    query->param(QStringLiteral("func_name")).setText(function);
    // When the function's DDL cannot be read, nothing is appended for it and the caller's loop
    // goes on with the next object.
    if (sysadmin::openOrWarn(*query)) appendColumn(*query, QStringLiteral("x_ddl"));
}

void MigrationPage::appendSchemaWide() {
    // the columns (every row's x_ddl) come before the keys (every row's x_ddl_keys)
    auto columns = database.statement(QStringLiteral("run_once"));
    columns->param(QStringLiteral("s_src")).setText(source());
    columns->param(QStringLiteral("s_dst")).setText(target());
    database.open(*columns);
    appendColumn(*columns, QStringLiteral("x_ddl"));
    appendColumn(*columns, QStringLiteral("x_ddl_keys"));

    auto sequences = database.statement(QStringLiteral("get_sequence_text"));
    sequences->param(QStringLiteral("s_src")).setText(source());
    sequences->param(QStringLiteral("s_dst")).setText(target());
    database.open(*sequences);
    appendColumn(*sequences, QStringLiteral("x_seq"));

    // A blank line separates the grants from the DDL before them.
    memo_text->appendPlainText(QStringLiteral(" "));
    // The text of get_grants, prepared for the target schema, is appended as it stands and is not
    // executed.
    memo_text->appendPlainText(database.statement(QStringLiteral("get_grants"), target())->sql());
}

void MigrationPage::btn_get_scriptClick() {
    memo_text->clear();
    // The list is closed whenever a schema name changes, so this also refuses a list read for
    // other names.
    if (!z_list_obj->isOpen()) {
        api::warning(QStringLiteral("Для корректной генерации скрипта сначала необходимо получить список объектов. "));
        api::abortSilently();
    }
    {
        const api::WaitCursor wait;
        const int name = z_list_obj->fieldIndex(QStringLiteral("x_name_obj"));
        const int kind = z_list_obj->fieldIndex(QStringLiteral("t_obj"));
        for (int row = 0; row < z_list_obj->recordCount(); ++row) {
            const QString object = z_list_obj->valueAt(row, name).toString();
            // t_obj equal to 1 marks a table; any other value is treated as a function.
            if (z_list_obj->valueAt(row, kind).toInt() == 1) appendTable(object);
            else appendFunction(object);
        }
        appendSchemaWide();
    }
    // Moving the cursor to the start shows the top of the script.
    memo_text->moveCursor(QTextCursor::Start);
    api::info(QStringLiteral("Создание скрипта миграции завершено. "));
    // After generation the list's cursor goes back to its first record, when the list has any.
    if (z_list_obj->recordCount() > 0) z_list_obj->first();
}

void MigrationPage::btn_copy_bufferClick() {
    // the clipboard holds Unicode text: the script is copied whatever the keyboard layout
    memo_text->selectAll();
    QApplication::clipboard()->setText(memo_text->toPlainText());
}
