/*
 * Shows the accounting periods in a read-only grid and lets the user change a period's state or
 * add a new period, all through dayJournalDb statements. A double click toggles the current
 * period's state after a confirmation and a typed reason. The context menu opens the period
 * dialog. Both paths end by calling get_periods, which reads the list again and reapplies titles,
 * widths and the check-mark delegate. activate also calls get_periods, so the list is read each
 * time the page is shown.
 */
#include "periods_page.h"

#include <QAction>
#include <QDateEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <memory>

#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "generic_dialogs/Unit_period.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "registry.h"
#include "staffdesk_db.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/check_mark_delegate.h"
#include "widgets/named.h"

namespace staffdesk {

PeriodsPage::PeriodsPage(QWidget* parent) : StaffPage(parent) {
    setObjectName(QStringLiteral("tab_period"));
    z_period = new db::Query(QStringLiteral("z_period"), this);
    grid_period = new api::DbGrid(QStringLiteral("grid_period"), z_period, this);
    grid_period->setReadOnly(true);
    grid_period->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double clicks anywhere go to grid_periodDblClick, which itself ignores every column except
    // attr.
    api::connectAction(grid_period, &QAbstractItemView::doubleClicked, this, &PeriodsPage::grid_periodDblClick);

    popup_period = api::named<QMenu>(QStringLiteral("popup_period"), this);
    N_add_period = api::addMenuAction(popup_period, QStringLiteral("Добавить период"), this, &PeriodsPage::N_add_periodClick);
    N_add_period->setObjectName(QStringLiteral("N_add_period"));
    grid_period->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_period, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& pos) { popup_period->popup(grid_period->viewport()->mapToGlobal(pos)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_period);
}

void PeriodsPage::activate() { get_periods(); }

void PeriodsPage::get_periods() {
    // Titles, widths and the delegate are set after each open of z_period, so every call reapplies
    // them.
    dayJournalDb.open(*z_period, QStringLiteral("get_periods"));
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    static const Column kColumns[] = {{"period_id", "№", 70},
                                      {"name", "Период", 150},
                                      {"begin_date", "Начальная дата", 95},
                                      {"end_date", "Конечная дата", 90},
                                      {"attr", "Период открыт", 100}};
    for (const Column& column : kColumns) {
        grid_period->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
        grid_period->setColumnWidthByName(QString::fromLatin1(column.field), column.width);
    }
    const int state = grid_period->columnOf(QStringLiteral("attr"));
    // attr holds 1 for a closed period, so the check mark stands for 0, an open period, which
    // matches the title "Период открыт".
    if (state >= 0) grid_period->setItemDelegateForColumn(state, new api::CheckMarkDelegate([](const QVariant& value) { return value.toInt() == 0; }, grid_period));
}

void PeriodsPage::grid_periodDblClick() {
    if (z_period->recordCount() == 0) return;
    // Only a double click on the state column acts; clicks on the number, name or dates do
    // nothing.
    if (z_period->fieldName(grid_period->currentIndex().column()) != QLatin1String("attr")) return;
    // The period's number, state and name are taken from the current row before any dialog opens.
    const int period = int(z_period->field(QStringLiteral("period_id")).asInteger());
    const bool closed = z_period->field(QStringLiteral("attr")).asInteger() == 1;
    const QString name = z_period->field(QStringLiteral("name")).asString();
    if (!api::ask(QStringLiteral("Вы действительно хотите изменить статус периода \n") + name + QStringLiteral(" ?")))
        return;
    // The reason goes into the periods' journal with the login and the time; the server
    // refuses an empty one, so whatever is typed is sent and the server's message shown.
    QInputDialog reasonDialog(this);
    reasonDialog.setObjectName(QStringLiteral("dlg_period_reason"));
    reasonDialog.setWindowTitle(closed ? QStringLiteral("Открытие периода") : QStringLiteral("Закрытие периода"));
    reasonDialog.setLabelText((closed ? QStringLiteral("Причина открытия периода ") : QStringLiteral("Причина закрытия периода ")) +
                              name + QStringLiteral(":"));
    reasonDialog.setInputMode(QInputDialog::TextInput);
    if (reasonDialog.exec() != QDialog::Accepted) return;
    auto update = dayJournalDb.statement(QStringLiteral("set_period_status"));
    // The new status is the opposite of the old one: a closed period (attr 1) is sent 0, and an
    // open one (attr 0) is sent 1.
    update->param(QStringLiteral("status")).setInteger(closed ? 0 : 1);
    update->param(QStringLiteral("period_id")).setInteger(period);
    update->param(QStringLiteral("reason")).setText(reasonDialog.textValue());
    dayJournalDb.exec(*update);
    get_periods();
    // Walks the reread list to the same period and stops there, leaving the cursor on the toggled
    // period; when that period is no longer listed, the walk ends at eof.
    for (z_period->first(); !z_period->eof(); z_period->next())
        if (z_period->field(QStringLiteral("period_id")).asInteger() == period) return;
}

void PeriodsPage::N_add_periodClick() {
    // The registered dialog is owned here and destroyed when the method returns.
    std::unique_ptr<api::Tfrm_period> dialog(api::createRegistered<api::Tfrm_period>(QStringLiteral("tfrm_period"), this));
    dialog->setWindowTitle(QStringLiteral("Создать период"));
    QLineEdit year;
    api::Tapi_dm_lookups::get_list_months(&year, *dialog->z_period_month);
    // Fills the name and the date range from the month chosen in the combo: the server gives the
    // period name for that month, and get_range_date_for_current_month sets the two date editors.
    const auto fillMonth = [this, d = dialog.get()] {
        const int month = d->db_period_months->keyValue().toInt();
        auto name = dayJournalDb.statement(QStringLiteral("get_period_name"));
        name->param(QStringLiteral("n_month")).setInteger(month);
        d->ed_period_name->setText(dayJournalDb.scalar(*name).toString());
        api::Tapi_dm::get_range_date_for_current_month(month, d->date_beg_period, d->date_end_period);
    };
    // The combo starts on the current month and is filled once before the dialog is shown, so it
    // opens complete; later choices refill it through activated.
    dialog->db_period_months->setKeyValue(api::Tapi_dm::get_current_month());
    fillMonth();
    api::connectAction(dialog->db_period_months, &QComboBox::activated, this, fillMonth);
    dialog->exec();
    // Only the confirmed tag on the create button counts as acceptance; any other way of closing
    // the dialog writes nothing.
    if (api::tagOf(dialog->btn_create) == api::kTagConfirmed) {
        auto exists = dayJournalDb.statement(QStringLiteral("period_exists"));
        exists->param(QStringLiteral("beg_date")).setDate(dialog->date_beg_period->date());
        exists->param(QStringLiteral("end_date")).setDate(dialog->date_end_period->date());
        dayJournalDb.open(*exists);
        // A period already stored with the same begin and end dates blocks the insert, and the
        // user is warned instead.
        if (exists->recordCount() > 0) {
            api::warning(QStringLiteral("Указанный период уже существует"));
        } else {
            auto insert = dayJournalDb.statement(QStringLiteral("insert_manual_period"));
            insert->param(QStringLiteral("x_name_period")).setText(dialog->ed_period_name->text());
            insert->param(QStringLiteral("x_beg_period")).setDate(dialog->date_beg_period->date());
            insert->param(QStringLiteral("x_end_period")).setDate(dialog->date_end_period->date());
            dayJournalDb.exec(*insert);
        }
    }
    // The list is read again whether or not a period was added.
    get_periods();
}

}  // namespace staffdesk
