/*
 * Builds the fixed table of module windows that the parameterised smoke test walks. Each entry
 * gives the test name, the login, the package and class to open, whether its controls move money,
 * and the SmokeRules the walk judges it by. Small helpers build rule entries that recur across
 * windows, and joined concatenates their lists. The table is a function-local static, built on the
 * first call.
 */
#include "smoke_windows.h"

namespace smoke {

namespace {

using Skip = testsupport::SmokeRules::Skip;
using Message = testsupport::SmokeRules::Message;

// Answers every list of the system gives.
Message emptySearch(const char* control) {
    // Anchored at both ends, so only the exact message counts as the answer, not a longer text
    // that starts the same way.
    return {QString::fromLatin1(control), QStringLiteral("^Не указан текст, по которому будет проводиться поиск$"),
            QStringLiteral("a filter set with an empty search box")};
}
Message emptyList(const char* control) {
    // The alternation accepts either of two message openings, each anchored at the start.
    return {QString::fromLatin1(control),
            QStringLiteral("^(Список пуст|Невозможно построить отчет из пустого списка)"),
            QStringLiteral("a report of a list that is empty")};
}
Message rowLimit(const char* control) {
    // Unanchored, so the phrase matches anywhere in the message text.
    return {QString::fromLatin1(control), QStringLiteral("содержащий более 65536 строк"),
            QStringLiteral("an export of a list longer than a sheet takes")};
}
// An export of a list answers for an empty list and for one too long, whichever the demo's
// data makes it.
std::vector<Message> exportAnswers(const char* control) { return {emptyList(control), rowLimit(control)}; }

// Takes the first list by value and appends each further list in argument order through a fold
// over the comma operator, so joined({a}, {b, c}) gives {a, b, c}. For the staff workstation, a
// two-entry list plus three export pairs makes eight answers.
template <class... Lists>
std::vector<Message> joined(std::vector<Message> first, const Lists&... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}
// Pairs a control with the reason given in a window's quiet list.
Skip filterNotSet(const char* control) {
    return {QString::fromLatin1(control), QStringLiteral("clears a filter that is not set")};
}

}  // namespace

// Each window with each login whose main window offers it (the demo's rights and the login's
// kind, as the "Модули" menu decides); a known fault is a product fault the walk found, kept
// here until its fix lands (the test then prints that the entry can go).
const std::vector<SmokeWindow>& smokeWindows() {
    // Fields follow SmokeWindow's order, and the designated initializers .quiet and .answers must
    // keep SmokeRules' declaration order. Omitted members take their defaults, as {} does for a
    // whole rule set. In the food popup's pattern, "\\." reaches the regular expression as \., a
    // literal full stop.
    static const std::vector<SmokeWindow> windows = {
        {"agreements_dorv", "dorv", "pkg_agreements", "Tfrm_contracts", false,
         {.answers = joined({emptySearch("btn_contracts_filter")}, exportAnswers("btn_contracts_excel"))}},

        {"extraedu_school_001", "school_001", "pkg_extraedu", "Tfrm_adv_services", true,
         {.quiet = {filterNotSet("btn_group_unfilter"), filterNotSet("btn_undo_filter")},
          .answers = {emptySearch("*"),
                      {"nav_groups/nav_delete", "^В группе присутствуют ученики", "a group with pupils is not disbanded"},
                      {"PopupMenu1/N7", "^В группе присутствуют ученики", "a group with pupils is not disbanded"},
                      {"popup_change_ae_status/N_delete", "^Невозможно удалить документ для не расформированной группы",
                       "the document of a group that goes on stays"}}}},

        {"ledgermodel_admin", "admin", "pkg_ledgermodel", "Tfrm_model", false,
         {.answers = {{"nav_node/nav_delete", "входит в несколько представлений", "a node class other views hold stays"}}}},

        {"mealbook_school_001", "school_001", "mealbook", "Tfrm_mealbook", true,
         {.answers = {emptySearch("*"),
                      {"popup_food/*", "в проведенной ведомости\\. Отмените проводку",
                       "the working day's pay list is posted"}}}},

        {"mealref_dorv", "dorv", "mealref", "Tfrm_mealref", false,
         {.answers = {{"nav_price/nav_insert", "^Отсутствует тип питания",
                       "the walk's \"−\" of the ration's make-up above left it without a meal type"}}}},

        {"menuplan_dorv_technolog", "dorv_technolog", "pkg_menuplan", "Tfrm_technolog", false, {}},

        {"newsdesk_school_001", "school_001", "pkg_newsdesk", "Tfrm_account_messages", false, {}},
        {"newsdesk_dorv", "dorv", "pkg_newsdesk", "Tfrm_account_messages", false, {}},
        {"newsdesk_admin", "admin", "pkg_newsdesk", "Tfrm_account_messages", false, {}},

        {"orgprops_school_001", "school_001", "pkg_orgprops", "Tfrm_ref_property", false, {}},
        {"orgprops_dorv", "dorv", "pkg_orgprops", "Tfrm_ref_property", false, {}},
        {"orgprops_admin", "admin", "pkg_orgprops", "Tfrm_ref_property", false, {}},

        {"pupilfile_school_001", "school_001", "pkg_pupilfile", "Tfrm_card_stu", false,
         {.quiet = {{"Button2", "clears search fields that are empty"}},
          .answers = {{"btn_find_by_id", "^Не заполнено поле № счета", "a search by an account not typed"},
                      {"Button1", "^Не заполнено одно из обязательных полей", "a search by a name not typed"}}}},
        {"pupilflow_school_001", "school_001", "pkg_pupilflow", "Tfrm_move", true, {}},

        {"staffdesk_dorv", "dorv", "pkg_staffdesk", "Tfrm_analyst", true,
         {.quiet = {filterNotSet("btn_clear_filter"), filterNotSet("btn_clear_refund_request"),
                    filterNotSet("btn_all_accounts_unfilter")},
          .answers = joined({emptySearch("*"),
                             {"popup_reference/N_open_reference", "^Не найдено ни одного документа", "an empty list"}},
                            exportAnswers("btn_contracts_excel"), exportAnswers("btn_all_accounts_excel"),
                            exportAnswers("popup_all_accounts/*"))}},

        {"sysadmin_admin", "admin", "pkg_sysadmin", "Tfrm_admin_panel", false,
         {.quiet = {{"btn_all_schemas", "ticks every schema, and the window opens with all ticked"}},
          .answers = {{"btn_template_script", "^Не указан искомый текст", "a template's search text not typed"},
                      {"btn_run_template", "^Не указан искомый текст", "a template's search text not typed"}}}},
    };
    // The same table object is returned on every call, so a reference into it stays valid for the
    // whole run.
    return windows;
}

}  // namespace smoke
