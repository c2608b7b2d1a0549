#pragma once
// "Договора": the contracts with parents of every school or of one (the choice "ОУ",
// db_contracts_corpus; "Все" is every school), the shared contract list with its search
// row, the filter of empty contracts and the export, and the row's popup: the account's
// detail, its movement history, the personal card and "Редактировать договор" (an empty
// date clears the contract's date, a date typed wrongly is refused).

#include "staff_page.h"

class QLabel;

namespace api { class ContractList; class DbLookupCombo; }
namespace db { class Query; }

namespace staffdesk {

class ContractsPage : public StaffPage {
public:
    explicit ContractsPage(QWidget* parent = nullptr);

    void activate() override;

    api::ContractList* list() const { return list_; }

private:
    void db_contracts_corpusCloseUp();
    void get_contracts(db::Query& list);
    int currentAccount() const;

    api::ContractList* list_ = nullptr;
    db::Query* z_contracts_corpus = nullptr;
    api::DbLookupCombo* db_contracts_corpus = nullptr;
    QLabel* lbl_contracts_corpus = nullptr;
};

}  // namespace staffdesk
