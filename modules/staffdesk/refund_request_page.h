#pragma once
// The sheet "Заявления на возврат средств" (tab_refund_request): parents' requests to have
// the money left on a pupil's account paid back to a bank card, entered in the pickers'
// period, of the status chosen in db_request_status (its first entry, key -999, stands for
// every status). Context menu: "Создать" (a new request, after the account's balance was
// looked up), "Редактировать" (corrections and the status; the server decides what a status
// means: "Выплачено" pays the request out), "Печать заявления" (the printed form),
// "Детализация счета". "Экспорт в Excel" runs the stored report 1336 for the period and
// status. Search: "Установить" applies the box's text to the search column, "Снять" takes it
// off and returns to "№ счета".

#include "period_list_page.h"
#include "reports/dm_api_reports.h"

class QDateEdit;

namespace api { class DbLookupCombo; class Tfrm_add_refund_request; }

namespace staffdesk {

class RefundRequestPage : public PeriodListPage {
public:
    // The status list's entry for every status.
    static constexpr int kAllStatuses = -999;

    explicit RefundRequestPage(QWidget* parent = nullptr);

    void prepare() override;
    void activate() override;

    void create();        // "Создать"
    void edit();          // "Редактировать"
    void print();         // "Печать заявления"
    void accountDetail(); // "Детализация счета"
    void exportList();    // "Экспорт в Excel"
    void setFilter();     // "Установить"
    void clearFilter();   // "Снять"

    // The sheet's period and status as a stored report's parameters (beg_date, end_date as
    // date-time text; status_id, and status_all 0 for every status): the export's and the
    // presets of the reports page's parameter dialog.
    api::NamedValues reportPresets();

    db::Query* z_request_status;
    api::DbLookupCombo* db_request_status;

protected:
    void reload() override;
    void openCurrent() override { edit(); }

private:
    void loadStatuses();
    // Reads the list again and returns to the default search column.
    void reloadAndResetSearch();
    // The look-up button of the new-request dialog: the pupil and the balance of the account.
    void lookUpAccount(api::Tfrm_add_refund_request& dialog);
    int chosenStatus() const;
};

}  // namespace staffdesk
