#pragma once
// The page "Состав учащихся": the pupils on the roll of every school today.

#include "staff_page.h"

namespace staffdesk {

class PupilsOnRollPage : public StaffPage {
public:
    explicit PupilsOnRollPage(QWidget* parent = nullptr);
};

}  // namespace staffdesk
