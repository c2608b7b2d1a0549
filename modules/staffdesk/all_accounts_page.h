#pragma once
// The page "Все счета": every personal account with its school and whether it is open, the
// radio filter by lock, the recalculation of the list, its export, and from the current row
// a transfer, the personal card, a new account, the movement history and the account detail.
//
// The list (some 200,000 accounts) is read in the background (read_all_accounts) while the
// page answers, progress_all_accounts running; a visit reads it again only when the accounts'
// stamp (their number and a sum of their rows' hashes) differs from that of the rows shown.
// "Обновить список" and the page's own changes always read it; a new request replaces the one
// under way, a visit leaves a read under way alone.

#include "staff_page.h"

class QProgressBar;
class QRadioButton;
namespace db {
class BackgroundRead;
class Query;
}  // namespace db

namespace staffdesk {

class ListControls;

class AllAccountsPage : public StaffPage {
public:
    explicit AllAccountsPage(QWidget* parent = nullptr);

    void activate() override;

private:
    void get_all_accounts();  // read again after a change made on the page
    // The stamp read, then the rows when it differs from that of the rows shown.
    void readIfChanged();
    void readRows(const QString& stamp);
    void layoutGrid();
    void btn_all_accounts_refreshClick();
    void N_transferClick();

    QRadioButton* radio_open_accounts = nullptr;
    QRadioButton* radio_blocked_accounts = nullptr;
    QRadioButton* radio_all_accounts = nullptr;
    QProgressBar* progress_all_accounts = nullptr;
    ListControls* list_ = nullptr;  // z_all_accounts, grid_all_accounts, popup_all_accounts
    db::BackgroundRead* read_all_accounts = nullptr;
    db::Query* z_all_accounts_stamp = nullptr;
    db::Query* z_calc_all_accounts = nullptr;
    QString stamp_;  // of the rows shown; empty before the first read and after a change
};

}  // namespace staffdesk
