#pragma once
// The main window's modules, one row each in tool bar order: row n is tool button n, the
// n-th item of "Модули" and `module_indx` n of user_rights. A row names the package and the
// window class it opens, and the kinds of login whose statements the module holds: a login
// of another kind would only meet the server's refusal of every statement, so its rights
// row does not show the module.

#include <QIcon>
#include <QString>

struct ModuleRow {
    const char* button;       // tool button's component name; its icon is :/icons/<button>.png
    const char* caption;      // the text under the icon
    const char* hint;         // the tool tip
    const char* menuItem;     // component name of its "Модули" item
    const char* menuCaption;
    const char* shortcut;     // of the menu item; nullptr: none
    const char* package;
    bool adminFolder;         // lib/admin/
    const char* className;
    bool gated;               // refuses to open when the program is outdated
    const char* logins;       // the login kinds that use it (db::loginKind), separated by spaces
};

constexpr int kModuleCount = 12;

// Row n (1-based).
const ModuleRow& moduleRow(int position);

// Whether the signed-in user's kind of login is one the module serves.
bool moduleServes(const ModuleRow& row, const QString& user);

QIcon moduleIcon(const ModuleRow& row);
