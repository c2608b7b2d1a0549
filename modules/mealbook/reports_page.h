#pragma once
// The reports tab of the meal accounting: the stored reports of the module's group, each
// run with its parameters asked in a dialog.

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace mealbook {

class DocumentsPage;

class ReportsPage : public QWidget {
public:
    // A report runs for the documents tab's building.
    explicit ReportsPage(DocumentsPage& documents, QWidget* parent = nullptr);

    // The tab became the active one: the list of reports is read again.
    void run_report_of_list();

private:
    void btn_run_reportClick();
    void N69Click();

    DocumentsPage& documents_;
    db::Query* z_template_report = nullptr;
    api::DbGrid* grid_template_report = nullptr;
    QPushButton* btn_run_report = nullptr;
    QMenu* popup_template_report = nullptr;
    QAction* N69 = nullptr;
};

}  // namespace mealbook
