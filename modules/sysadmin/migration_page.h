#pragma once
// "Активные схемы": the migration script between two schemas. "Список объектов" lists the
// tables and functions the source has and the target lacks or holds differently; "Получить
// скрипт" writes, for each of them in order, its text in the target's names, then the
// columns and keys of the tables both have, the sequences and the template's grants;
// "Копировать в буфер" puts the script on the clipboard.

#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace api { class DbGrid; }
namespace db { class Query; }

class MigrationPage : public QWidget {
    Q_OBJECT
public:
    explicit MigrationPage(QWidget* parent = nullptr);

    // Both fields cleared, then offered the schemas, each showing the first one.
    void setSchemas(const QStringList& schemas);

    void btn_list_objClick();
    void btn_get_scriptClick();
    void btn_copy_bufferClick();

    QComboBox* ed_src_schema;
    QComboBox* ed_dst_schema;
    QPushButton* btn_list_obj;
    QPushButton* btn_get_script;
    QPushButton* btn_copy_buffer;
    db::Query* z_list_obj;
    api::DbGrid* grid_obj;
    QPlainTextEdit* memo_text;
    QSplitter* splitter;

private:
    QString source() const;
    QString target() const;
    // Appends to the script every text of that column the statement returns.
    void appendColumn(db::Query& query, const QString& field);
    // One object of the list: a table's text, keys and triggers, or a function's text.
    void appendTable(const QString& table);
    void appendFunction(const QString& function);
    // The columns and keys of the tables both schemas have, the sequences, the grants.
    void appendSchemaWide();
};
