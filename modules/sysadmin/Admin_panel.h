#pragma once
// Tfrm_admin_panel "Рабочее место администратора ИС": the administrator's five tools on one
// page control: the migration script between two schemas, the sign-in journal, the error
// console, the template multiplier and the feature switches of the schools. Every page owns
// its widgets and queries; the window fills them when it is first shown.

#include <QWidget>

class QTabWidget;
class ErrorConsolePage;
class FeatureSwitchesPage;
class MigrationPage;
class SignInJournalPage;
class TemplatePage;

class Tfrm_admin_panel : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_admin_panel(QWidget* parent = nullptr);

    void FormShow();

    QTabWidget* page_admin;
    MigrationPage* tab_schema;
    SignInJournalPage* tab_auth;
    ErrorConsolePage* tab_err_log;
    TemplatePage* tab_template;
    FeatureSwitchesPage* tab_acl;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
};
