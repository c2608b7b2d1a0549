/*
 * Lists the pupils on the roll per school through a ListControls, which holds the query, grid,
 * popup and search. This page adds a filter submenu and three account actions to that popup, and
 * supplies the read statement through the reload hook. Every account action works on the account
 * in the list's current row.
 */
#include "pupils_on_roll_page.h"

#include <QAction>
#include <QMenu>

#include "account_actions.h"
#include "db/query.h"
#include "frm_analyst.h"
#include "list_controls.h"
#include "personal_card.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"

namespace staffdesk {

PupilsOnRollPage::PupilsOnRollPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_school_struct"));
    list_ = new ListControls(QStringLiteral("school_struct"), QStringLiteral("last_name"),
                             QStringLiteral("dorvpupillistondate.xlt"), this);
    // The controls reload through get_school_struct, so their own refreshes read the same
    // statement.
    list_->reload = [this] { get_school_struct(); };
    QMenu* popup = list_->popup();
    QMenu* filter = popup->addMenu(QStringLiteral("Фильтр"));
    api::connectAction(menuItem(filter, "N_struct_filter_set", QStringLiteral("Установить")), &QAction::triggered, list_,
                       &ListControls::setFilter);
    api::connectAction(menuItem(filter, "N_struct_filter_undo", QStringLiteral("Снять")), &QAction::triggered, list_,
                       &ListControls::clearFilter);
    api::connectAction(menuItem(popup, "N_struct_detail", QStringLiteral("Детализация счета")), &QAction::triggered, this,
                       [this] { Tfrm_analyst::of(this)->showAccountDetail(currentAccountOf(*list_->query())); });
    api::connectAction(menuItem(popup, "N_struct_history", QStringLiteral("История движения")), &QAction::triggered, this,
                       [this] { showMovementHistory(this, currentAccountOf(*list_->query())); });
    api::connectAction(menuItem(popup, "N_struct_card", QStringLiteral("Личная карточка")), &QAction::triggered, this, [this] {
        // The list is read again only when the card was saved.
        if (showPersonalCard(this, currentAccountOf(*list_->query()))) get_school_struct();
    });
    list_->layOut({});
}

void PupilsOnRollPage::activate() {
    // The list is read first, and the search is reset afterwards.
    get_school_struct();
    list_->resetSearch();
}

void PupilsOnRollPage::get_school_struct() {
    database.open(*list_->query(), QStringLiteral("get_avallible_people_per_school"));
    const char* titles[][2] = {{"edu_org", "Код ОУ"},      {"corpus", "Корпус"},   {"paralel", "Параллель"},
                               {"class", "Класс"},         {"account_id", "№ счета"}, {"last_name", "Фамилия"},
                               {"first_name", "Имя"},      {"middle_name", "Отчество"}, {"x_birth_day", "Дата рождения"}};
    for (const auto& t : titles) list_->grid()->setColumnTitle(QString::fromLatin1(t[0]), QString::fromUtf8(t[1]));
    // After each read, the controls' filter is applied again through refilter.
    list_->refilter();
}

}  // namespace staffdesk
