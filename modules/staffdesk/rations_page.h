#pragma once
// The page "Доступные рационы": the rations available in a building of a school, ordered by
// the column whose title was clicked; a double click shows the ration's meal types and prices
// (Tfrm_ration_sp_info).

#include <QString>

#include "staff_page.h"

namespace api { class DbGrid; class DbLookupCombo; }
namespace db { class Query; }

namespace staffdesk {

class RationsPage : public StaffPage {
public:
    explicit RationsPage(QWidget* parent = nullptr);

    void activate() override;
    // The school whose buildings the page offers (the journal's chosen school); until one is
    // chosen, the first school.
    void setSchool(const QString& schema) { school_ = schema; }

private:
    void fillBuildings();
    void get_avallible_ration();
    void grid_avallible_rationsDblClick();

    db::Query* z_rations_corpus = nullptr;
    api::DbLookupCombo* db_rations_corpus = nullptr;
    db::Query* z_avallible_rations = nullptr;
    api::DbGrid* grid_avallible_rations = nullptr;
    QString school_;
    QString order_ = QStringLiteral("daily_ration_id");
};

}  // namespace staffdesk
