/*
 * Holds the module table as a constant array and answers lookups on it. moduleRow maps a 1-based
 * position to its row. moduleServes tests the signed-in user's login kind against the row's login
 * list. moduleIcon builds the tool button's icon from the resource folder. Because a row's place
 * in the array is its position, inserting or moving a row renumbers every module after it.
 */
#include "module_table.h"

#include <QStringList>

#include "db/statement_catalogue.h"

namespace {

// The array is sized by kModuleCount, so an extra row fails to compile. Fields follow ModuleRow's
// order. Among the shown rows, only ToolButton2 lives in the admin folder and only ToolButton5 is
// not gated.
constexpr ModuleRow kModules[kModuleCount] = {
    {"mealref", "Типы питания", "Справочник типов питания", "C1", "Справочник типов питания", "F1",
     "mealref", false, "tfrm_mealref", true, "dorv"},
    {"card_stud", "Картотека", "Картотека учащихся", "N8", "Картотека учащихся", "F4",
     "pkg_pupilfile", false, "tfrm_card_stu", true, "school"},
    {"ToolButton3", "Учетные модели", "Навигатор учетных моделей", "Y1", "Навигатор учетных моделей", nullptr,
     "pkg_ledgermodel", false, "tfrm_model", true, "admin"},
    {"move_people", "Движение", "Движение учащихся", "N7", "Движение учащихся", "F6",
     "pkg_pupilflow", false, "tfrm_move", true, "school"},
    {"pay_list", "Учет питания", "Учет питания", "N9", "Учет питания", "F9",
     "mealbook", false, "tfrm_mealbook", true, "school"},
    {"analyst", "АРМ КШП", "Рабочее место сотрудника КШП", "N10", "Рабочее место сотрудника КШП", "F2",
     "pkg_staffdesk", false, "tfrm_analyst", true, "dorv"},
    {"ToolButton1", "Доп. услуги", "Платные дополнительные образовательные услуги", "N15", "Платные дополнительные услуги",
     nullptr, "pkg_extraedu", false, "tfrm_adv_services", true, "school"},
    {"ref_property", "Свойства", "Свойства организации", "C2", "Свойства организации", nullptr,
     "pkg_orgprops", false, "tfrm_ref_property", true, "school dorv admin"},
    {"ToolButton2", "АРМ администратора", "Рабочее место администратора ИС", "N11", "Рабочее место администратора ИС",
     nullptr, "pkg_sysadmin", true, "tfrm_admin_panel", true, "admin"},
    {"account_messages", "Новости", "Управление новостями", "N12", "Управление сообщениями", nullptr,
     "pkg_newsdesk", false, "tfrm_account_messages", true, "school dorv dorv_technolog admin"},
    {"ToolButton5", "АРМ технолога", "Рабочее место технолога", "N13", "Рабочее место технолога", nullptr,
     "pkg_menuplan", false, "tfrm_technolog", false, "dorv_technolog dorv"},
    {"ToolButton4", "Договоры", "Работа с договорами", "N14", "Работа с договорами", nullptr,
     "pkg_agreements", false, "tfrm_contracts", true, "dorv"},
};

}  // namespace

// There is no bounds check, so position must be 1..kModuleCount: 1 gives the mealref row, and 12
// gives the ToolButton4 row.
const ModuleRow& moduleRow(int position) { return kModules[position - 1]; }

bool moduleServes(const ModuleRow& row, const QString& user) {
    // Splitting on spaces and dropping empties gives "school dorv admin" three kinds. A login of
    // kind "dorv" is served there, while "dorv_technolog" matches only rows that list it. The
    // match is exact and case-sensitive.
    return QString::fromLatin1(row.logins).split(u' ', Qt::SkipEmptyParts).contains(db::loginKind(user));
}

QIcon moduleIcon(const ModuleRow& row) {
    // For example, the row "pay_list" gives ":/icons/pay_list.png".
    return QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(row.button) + QStringLiteral(".png"));
}
