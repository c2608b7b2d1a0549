#pragma once
// The sheet "РКО": cash return orders paying an amount out of a personal account. Context
// menu "Создать РКО" / "Открыть документ РКО"; a double click opens the current order
// (creates one when the list is empty). A posted order offers "Сторно" instead of rolling
// back: the reason typed into "Примечание", the amount credited back by a storno.

#include "money_document_sheet.h"

namespace api { class Tfrm_account_return; }

namespace staffdesk {

class CashReturnPage : public MoneyDocumentSheet {
public:
    explicit CashReturnPage(QWidget* parent = nullptr);

    void create();        // "Создать РКО"
    void openDocument();  // "Открыть документ РКО"

protected:
    void layoutGrid() override;
    void openCurrent() override { openDocument(); }

private:
    void reverse(int docNo, int status, const api::Tfrm_account_return& dialog, const QString& note);
    void attachLookups(api::Tfrm_account_return& dialog);
    void bindFields(db::Query& q, const api::Tfrm_account_return& dialog) const;
};

}  // namespace staffdesk
