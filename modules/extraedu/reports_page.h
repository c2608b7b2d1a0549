#pragma once
// "Отчеты": the stored reports of group 3, each run with its parameters asked in a dialog.

#include "ae_page.h"

class QPushButton;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace extraedu {

class ReportsPage : public AePage {
public:
    explicit ReportsPage(QWidget* parent = nullptr);
    void activate() override;

private:
    void btn_run_reportClick();

    db::Query* z_ae_report = nullptr;
    api::DbGrid* grid_ae_report = nullptr;
    QPushButton* btn_run_report = nullptr;
};

}  // namespace extraedu
