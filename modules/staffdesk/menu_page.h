#pragma once
// The page "Меню": the menu matrix of every school building by the days of a month (the
// shared api::MenuMatrix over this page's statements, menus.sql). The cells are read the
// first time the page opens; "Обновить" reads rows, days and cells again.

#include "staff_page.h"

namespace api { class MenuMatrix; }

namespace staffdesk {

class MenuPage : public StaffPage {
public:
    explicit MenuPage(QWidget* parent = nullptr);
    ~MenuPage() override;

    void prepare() override;   // the month list on the current month, the rows and days
    void activate() override;  // the cells the first time; the remembered cell and its building

    api::MenuMatrix& matrix() { return *matrix_; }

private:
    api::MenuMatrix* matrix_;
    bool cellsRead_ = false;
};

}  // namespace staffdesk
