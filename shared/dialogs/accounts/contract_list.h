#pragma once
// The list of contracts with parents, one row per personal account, as the staff
// workstation's page "Договора" and the contracts window show it (made on their widget):
//   z_contracts, grid_contracts          the list (`load` reads it) and its read-only grid
//   lbl_filter_contracts, ed_contracts,  the search row: the search column's title, the box,
//   btn_contracts_filter/_unfilter       "Установить" (an empty box is refused) and "Снять";
//                                        a click on a title makes it the search column
//   radio_all_contracts,                 "Все договора" / "Пустые договора" (x_is_empty = 1)
//   radio_empty_contracts
//   btn_contracts_excel                  the rows shown into "dorv_contracts.xlt"
//   lbl_contract_count                   "Всего договоров - " + the rows shown
//   popup_contracts                      the grid's context menu (the owner adds its items)
// The account column (`accountField`) is the default search column ("№ счета").
// editContract() is "Редактировать договор" of both: the contract dialog filled from the
// current row, the contract sent with the owner's "edit_contract", the list read again and
// the edited account made current.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "api_export.h"

class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QWidget;

namespace db { class Query; }

namespace api {

class DbGrid;
class ModuleDb;
class SearchColumn;
class Tfrm_contracts_action;

class API_EXPORT ContractList : public QObject {
    Q_OBJECT
public:
    ContractList(const QString& accountField, QWidget* owner);

    // Reads the list into the query (the owner's statement).
    std::function<void(db::Query&)> load;

    db::Query* query() const { return z_contracts; }
    DbGrid* grid() const { return grid_contracts; }
    QMenu* popup() const { return popup_contracts; }
    QString currentAccount() const;

    // The owner's layout: its own controls before the search row, the grid below.
    void layOut(const QList<QWidget*>& ownControls);

    // Reads the list, makes the account the search column, shows the labels and the count.
    void reload();
    // The account column the search column again, its title the label, the count shown.
    void resetSearch();
    void btn_contracts_filterClick();    // "Установить"
    void btn_contracts_unfilterClick();  // "Снять"
    void btn_contracts_excelClick();

    // How the contract's date is read from the dialog.
    enum class EmptyDate { SendNull, Refuse };
    // "Редактировать договор" for the current row; returns whether the contract was sent.
    bool editContract(const ModuleDb& database, EmptyDate emptyDate);
    // The dialog of a new contract ("Создание нового договора"); returns whether one was sent.
    bool addContract(const ModuleDb& database);

    // "Все договора" chosen (as its click: no filter of empty contracts, the first row).
    void selectAllContracts();
    // Makes the account's row current; returns whether it is in the list.
    bool goToAccount(const QString& accountId);

private:
    void refilter();
    void showCount();

    QWidget* owner_;
    QString accountField_;
    db::Query* z_contracts;
    DbGrid* grid_contracts;
    QLabel* lbl_filter_contracts;
    QLineEdit* ed_contracts;
    QList<QWidget*> buttons_;
    QRadioButton* radio_all_contracts;
    QRadioButton* radio_empty_contracts;
    QLabel* lbl_contract_count;
    QMenu* popup_contracts;
    SearchColumn* search_;
};

}  // namespace api
