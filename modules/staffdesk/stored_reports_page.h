#pragma once
// "Отчеты": the organisation's stored reports (report group 1). "Построить отчет" or a
// double click runs the current one:
//   901 with is_csv = 1   the parents' fund file: one line per row, "edu_org account_id  ammount",
//                         saved as doc/report_parent_fund_<date>.txt (Windows-1251, CRLF) and
//                         opened with the desktop;
//   1332, 1333, 1334      the export of the sheet "Счет-справка", "Счет-перевод" or "РКО"
//                         with that sheet's period;
//   any other             the template report protocol, the parameter dialog shown when
//                         the statement has parameters, an account parameter checked among
//                         the accounts.
// The parameter dialog (901's too) opens with every parameter the workstation knows preset:
// year_id, month_id of the working day; beg_date, end_date, status_id, status_all of the
// refund sheet (its period and status, RefundRequestPage::reportPresets).
// A report without rows is refused with a message. "Отладка" runs the same way, but a
// failure is neither logged nor wrapped: it reaches the application's handler as raised.

#include "staff_page.h"

class QAction;
class QMenu;
class QPushButton;

namespace api { class DbGrid; struct TemplateReportRequest; }
namespace db { class Query; }

namespace staffdesk {

class StoredReportsPage : public StaffPage {
public:
    explicit StoredReportsPage(QWidget* parent = nullptr);

    void activate() override;

    // The name of the parents' fund file of a day.
    static QString parentFundFileName(const QDate& day);

private:
    void btn_run_dorv_reportClick();
    void N_debug_reportClick();
    void runCurrent(bool debug);
    void exportParentFund(api::TemplateReportRequest& request);
    void selectReport(int reportId);

    db::Query* z_group_dorv_report = nullptr;
    api::DbGrid* grid_dorv_reports = nullptr;
    QPushButton* btn_run_dorv_report = nullptr;
    QMenu* popup_dorv_reports = nullptr;
    QAction* N_debug_report = nullptr;
};

}  // namespace staffdesk
