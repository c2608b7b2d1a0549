#pragma once
// Tfrm_contracts_action "Работа с договорами": the contract of a personal account, created
// or edited: the account number (digits only), the parent who signed it, its date (a masked
// day.month.year field; empty it reads "  .  .    ") and a note. "Сохранить" sets its tag to
// 666 and closes the dialog; the caller fills the fields, reads them and sends the contract.

#include <QDate>
#include <QDialog>
#include <optional>

#include "api_export.h"

class QLineEdit;
class QPushButton;

namespace api {

class API_EXPORT Tfrm_contracts_action : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_contracts_action(QWidget* parent = nullptr);

    // The contract's date as typed: a real date, or nothing for an empty or impossible one
    // ("31.02.2025", "  .  .    ").
    std::optional<QDate> contractDate() const;
    // Whether the date field was left empty ("  .  .    ").
    bool contractDateIsEmpty() const;
    // The date, or the error "Неверная дата заключения договора: ..." (the dialog's callers
    // send no contract then).
    QDate requireContractDate() const;
    // The account field shown but not editable (an existing contract's account).
    void lockAccount(const QString& accountId);

    QLineEdit* ed_account_id = nullptr;
    QLineEdit* ed_parent_fio = nullptr;
    QLineEdit* mask_date_contract = nullptr;
    QLineEdit* ed_note = nullptr;
    QPushButton* btn_go = nullptr;
};

}  // namespace api
