#pragma once
// The page "Отчеты": the stored reports of group 2, run with a dialog of their parameters
// (the year and month of the working day preset).

#include <QWidget>

class QPushButton;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace pupilflow {

class ReportsPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPage(QWidget* parent = nullptr);

    // Reads the list (when the page is opened).
    void get_report_list();
    void btn_run_reportClick();

    api::DbGrid* grid_template_people_report;
    db::Query* z_group_people_report;
    QPushButton* btn_run_report;
};

}  // namespace pupilflow
