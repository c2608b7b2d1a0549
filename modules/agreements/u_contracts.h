#pragma once
// Tfrm_contracts "Договора": the contracts with parents of every personal account in a
// window of its own (the staff's): the shared contract list (search row, empty contracts,
// export) with "Добавить договор" and "Редактировать договор" in the grid's popup. A date
// typed wrongly or left empty is refused before anything is sent.

#include <QWidget>

class QAction;

namespace api { class ContractList; }

class Tfrm_contracts : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_contracts(QWidget* parent = nullptr);

    api::ContractList* list() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void N_add_contractClick();
    void N_edit_contractClick();

    api::ContractList* list_ = nullptr;
    QAction* N_add_contract = nullptr;
    QAction* N_edit_contract = nullptr;
    bool opened_ = false;
};
