#pragma once
// "DDL по шаблону": one template written for every school. "Получить скрипт" writes the
// template once per chosen schema with the search text (any case) replaced by the schema's
// name; "Выполнить в выбранных схемах" runs it on the server in each chosen schema, each
// schema in a transaction of its own: a schema that fails keeps nothing of it and is
// reported, the others keep theirs. Both read the schools again first: a school made
// since the window opened joins the list ticked, one gone leaves it, the others keep
// their ticks.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TemplatePage : public QWidget {
    Q_OBJECT
public:
    explicit TemplatePage(QWidget* parent = nullptr);

    // The schemas of the window's list, every one chosen.
    void prepare(const QStringList& schemas);
    // The schools as the server lists them now, the ticks of those listed before kept.
    void readSchemasAgain();
    void btn_template_scriptClick();
    void btn_run_templateClick();

    QPlainTextEdit* memo_ddl_template;
    QLineEdit* ed_source;
    QListWidget* list_schemas;
    QPushButton* btn_all_schemas;
    QPushButton* btn_no_schemas;
    QPushButton* btn_template_script;
    QPushButton* btn_run_template;
    QPlainTextEdit* memo_ddl_result;

private:
    void requireTemplate() const;
    QStringList chosenSchemas() const;
    void chooseAll(bool chosen);
};
