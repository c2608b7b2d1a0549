#pragma once
// "Консоль ошибок": the month's messages of the message log not yet marked read, and
// "Действие" to mark the current one or all of them read.

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace api {
class DbGrid;
class MonthYearChoice;
}  // namespace api
namespace db { class Query; }

class ErrorConsolePage : public QWidget {
    Q_OBJECT
public:
    explicit ErrorConsolePage(QWidget* parent = nullptr);

    void prepare();  // the months of the current year
    void btn_refresh_errClick();
    void btn_action_errClick();
    void N_mark_errClick();
    void N_mark_all_errClick();

    QPushButton* btn_refresh_err;
    QPushButton* btn_action_err;
    QMenu* popup_err;
    QAction* N_mark_err;
    QAction* N_mark_all_err;
    db::Query* z_err_log;
    api::DbGrid* grid_err_log;
    api::MonthYearChoice* period;  // db_months_err_log, z_months_err_log, ed_year_err_log

private:
    void markRead(int row);
};
