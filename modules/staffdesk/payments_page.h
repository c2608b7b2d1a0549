#pragma once
// The sheet "Платежи" (tab_payments): the payments through terminals and agents of a period
// (z_payments), the search column of the list, the manual registration (Tfrm_reg_payment),
// the receipts by agent (Tfrm_report) and the import of a payment file. The import reads the
// whole workbook, then the validation pass sends every row to the server in one call and the
// import pass writes the whole file in one call: a file is imported whole or not at all, and
// a file imported before is refused by the server. After a registration or an import the
// list is read again and the message tells what was written (an import: the payments and
// their sum); a refused file leaves the progress bar empty.

#include <functional>

#include "payment_row.h"
#include "staff_page.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace api { class DbGrid; }
namespace db { class Query; }

namespace staffdesk {

class ListSheet;

class PaymentsPage : public StaffPage {
public:
    explicit PaymentsPage(QWidget* parent = nullptr);

    void prepare() override;   // the period of get_range_date_v2
    void activate() override;  // the list read again, the search column account_id

    // The payment of the current row (empty when the list has none).
    PaymentRow currentPayment() const;

    void btn_refreshClick();        // "Обновить"
    void btn_set_filterClick();     // "Установить"
    void btn_clear_filterClick();   // "Снять"
    void btn_reg_paymentClick();    // "Зарегистрировать платеж" (the button and the menu item)
    void btn_agent_receiptsClick(); // "Поступления от платежных агентов"
    void N_referenceClick();        // "Счет-справка"
    void N_account_detailClick();   // "Детализация счета"

    QDateEdit* date_beg_payment;
    QDateEdit* date_end_payment;
    QToolButton* btn_refresh;
    QLabel* lbl_search;
    QLineEdit* edit_acc_id;
    QPushButton* btn_set_filter;
    QPushButton* btn_clear_filter;
    QPushButton* btn_reg_payment;
    QPushButton* btn_agent_receipts;
    db::Query* z_payments;
    api::DbGrid* grid_payments;
    QMenu* popup_payments;
    QAction* N_reference;
    QAction* N_account_detail;
    QAction* N_reg_payment;
    QProgressBar* pb_import;

private:
    void reload();
    void layoutGrid();
    void registerByHand();
    void importFile();
    // One pass of the import with the progress bar busy (a single server call); the bar shows
    // the rows read again afterwards. A lost connection ends the import with its message.
    void busy(const std::function<void()>& work);
    // After a payment or a file was written: the list read again, then what was written told.
    void reloadAndTell(const QString& written);

    ListSheet* sheet_;
};

}  // namespace staffdesk
