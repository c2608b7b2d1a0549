#pragma once
// The page "Состав учащихся": the pupils on the roll of every school today, with the search
// row, the export, the account detail, the movement history and the personal card.

#include "staff_page.h"

namespace staffdesk {

class ListControls;

class PupilsOnRollPage : public StaffPage {
public:
    explicit PupilsOnRollPage(QWidget* parent = nullptr);

    void activate() override;

private:
    void get_school_struct();

    ListControls* list_ = nullptr;  // z_school_struct, grid_school_struct, popup_school_struct
};

}  // namespace staffdesk
