#pragma once
// The page "Период": the accounting periods with their open or closed state. A double click
// on the state opens a closed period or closes an open one, asking for the reason
// (dlg_period_reason) that the server journals with the login and the time; "Добавить
// период" adds a month's period unless one with the same dates exists. A closed period
// refuses every posting, rollback and correction dated inside it (on the server).

#include "staff_page.h"

class QAction;
class QMenu;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace staffdesk {

class PeriodsPage : public StaffPage {
public:
    explicit PeriodsPage(QWidget* parent = nullptr);

    void activate() override;  // the periods read again

    void grid_periodDblClick();  // on "Период открыт": the state toggled
    void N_add_periodClick();    // "Добавить период"

    db::Query* z_period = nullptr;
    api::DbGrid* grid_period = nullptr;
    QMenu* popup_period = nullptr;
    QAction* N_add_period = nullptr;

private:
    void get_periods();
};

}  // namespace staffdesk
