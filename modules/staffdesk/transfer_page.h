#pragma once
// The sheet "Счет-перевод": transfers of an amount from one personal account to another.
// Context menu "Создать документ счет-перевод" / "Открыть документ счет-перевод"; a double
// click opens the current transfer (creates one when the list is empty). A posted transfer
// prints its form ("Печать" of its dialog).

#include <QString>

#include "money_document_sheet.h"

namespace api { class Tfrm_account_transfer; }

namespace staffdesk {

class TransferPage : public MoneyDocumentSheet {
public:
    explicit TransferPage(QWidget* parent = nullptr);

    // "Счет-перевод" of the account list: a new transfer from that account, the applicant
    // preset from the duty administrator.
    void createFromAccount(int accountId, const QString& fullName);

    void create();        // "Создать документ счет-перевод"
    void openDocument();  // "Открыть документ счет-перевод"

protected:
    void layoutGrid() override;
    void openCurrent() override { openDocument(); }

private:
    // A new transfer: the dialog prepared by the caller's preset, then saved when "Сохранить".
    void createWith(const std::function<void(api::Tfrm_account_transfer&)>& preset);
    void attachLookups(api::Tfrm_account_transfer& dialog);
    void bindFields(db::Query& q, const api::Tfrm_account_transfer& dialog) const;
};

}  // namespace staffdesk
