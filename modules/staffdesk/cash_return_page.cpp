#include "cash_return_page.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "accounts/unit_account_return.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "keyboard_layout.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/fixed_decimals_delegate.h"

namespace staffdesk {

namespace {

const MoneySheetSetup kReturns{"tab_account_return", "account_return", "z_account_return", "get_account_return",
                               "beg_date_return", "end_date_return", "account_id", "№ Счета", 63, 1334,
                               "return_export", "beg_date_return", "end_date_return"};

std::unique_ptr<api::Tfrm_account_return> newDialog(QWidget* parent) {
    return std::unique_ptr<api::Tfrm_account_return>(
        api::createRegistered<api::Tfrm_account_return>(QStringLiteral("Tfrm_account_return"), parent->window()));
}

}  // namespace

CashReturnPage::CashReturnPage(QWidget* parent) : MoneyDocumentSheet(kReturns, parent) {
    addMenuItem("N_create_return", QStringLiteral("Создать РКО"), [this] { create(); });
    addMenuItem("N_open_return", QStringLiteral("Открыть документ РКО"), [this] { openDocument(); });
}

void CashReturnPage::layoutGrid() {
    grid->setColumnTitle(QStringLiteral("doc_no"), QStringLiteral("№ документа"));
    grid->setColumnTitle(QStringLiteral("status_name"), QStringLiteral("Статус"));
    grid->setColumnWidthByName(QStringLiteral("status_name"), 100);
    grid->setColumnTitle(QStringLiteral("entry_date"), QStringLiteral("Дата"));
    grid->setColumnTitle(QStringLiteral("account_id"), QStringLiteral("Счет"));
    grid->setColumnTitle(QStringLiteral("full_name"), QStringLiteral("Заявитель"));
    grid->setColumnWidthByName(QStringLiteral("full_name"), 180);
    grid->setColumnTitle(QStringLiteral("document_name"), QStringLiteral("Документ"));
    grid->setColumnWidthByName(QStringLiteral("document_name"), 250);
    grid->setColumnTitle(QStringLiteral("ammount"), QStringLiteral("Сумма"));
    grid->setColumnWidthByName(QStringLiteral("ammount"), 90);
    for (const char* hidden : {"ser_doc", "num_doc", "giveout_date", "giveout_org", "note", "status"})
        grid->setColumnHiddenByName(QString::fromLatin1(hidden), true);
}

void CashReturnPage::attachLookups(api::Tfrm_account_return& d) {
    api::connectAction(d.btn_find, &QPushButton::clicked, &d, [&d] {
        if (auto id = accountToRead(d.edit_acc_from, QStringLiteral("Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку")))
            d.ed_fio_from->setText(api::Tapi_dm::get_fullname_by_id(*id));
    });
    fillDocTypes(*d.docTypes);
    d.db_doc_type->setCurrentIndex(0);
}

void CashReturnPage::bindFields(db::Query& q, const api::Tfrm_account_return& d) const {
    q.param(QStringLiteral("x_entry_date")).setDateTime(d.return_date->date().startOfDay());
    q.param(QStringLiteral("x_account_from")).setInteger(accountNumber(d.edit_acc_from->text()));
    q.param(QStringLiteral("x_full_name")).setText(d.ed_fullname->text());
    q.param(QStringLiteral("x_doc_type")).setInteger(d.db_doc_type->keyValue().toInt());
    q.param(QStringLiteral("x_ser_doc")).setText(d.edit_ser_num->text());
    q.param(QStringLiteral("x_num_doc")).setText(d.ed_num->text());
    q.param(QStringLiteral("x_giveout_date")).setDateTime(d.giveoutDate().startOfDay());
    q.param(QStringLiteral("x_giveout_org")).setText(d.ed_giveout_org->text());
    q.param(QStringLiteral("x_ammount")).setText(amountText(d.edit_ammount));
    q.param(QStringLiteral("x_note")).setText(d.ed_note->text());
}

void CashReturnPage::create() {
    const int remembered = listEmpty() ? 0 : currentDocNo();
    auto dialog = newDialog(this);
    dialog->return_date->setDate(api::Tapi_dm::get_curr_date());
    attachLookups(*dialog);
    dialog->setGiveoutDate({});
    api::switchToRussianLayout();
    dialog->exec();
    if (api::tagOf(dialog->btn_go) == api::kTagConfirmed)
        exec(QStringLiteral("analyst_add_account_doc_return"), [&](db::Query& q) { bindFields(q, *dialog); });
    dialog.reset();
    reloadAt(remembered);
}

void CashReturnPage::openDocument() {
    if (listEmpty()) {
        create();
        return;
    }
    const int docNo = currentDocNo();
    const int status = currentStatus();
    const auto text = [this](const char* field) { return list->field(QString::fromLatin1(field)).asString(); };
    auto dialog = newDialog(this);
    api::Tfrm_account_return& d = *dialog;
    d.setWindowTitle(QStringLiteral("Расходный кассовый ордер документ № ") + QString::number(docNo));
    attachLookups(d);
    d.return_date->setDate(list->field(QStringLiteral("entry_date")).asDate());
    const int account = int(list->field(QStringLiteral("account_id")).asInteger());
    d.edit_acc_from->setText(QString::number(account));
    d.ed_fio_from->setText(api::Tapi_dm::get_fullname_by_id(account));
    d.edit_ammount->setText(api::FixedDecimalsDelegate::format(text("ammount"), 2));
    d.ed_fullname->setText(text("full_name"));
    d.edit_ser_num->setText(text("ser_doc"));
    d.ed_num->setText(text("num_doc"));
    d.ed_note->setText(text("note"));
    d.giveout_date->setText(text("giveout_date"));
    d.ed_giveout_org->setText(text("giveout_org"));
    showButtonsFor(status, d.btn_go, d.btn_send, d.btn_del, d.btn_undo, true);
    api::switchToRussianLayout();
    d.exec();

    const auto update = [&] {
        exec(QStringLiteral("analyst_update_account_doc_return"), [&](db::Query& q) {
            bindFields(q, d);
            q.param(QStringLiteral("x_doc_no")).setInteger(docNo);
        });
    };
    if (api::tagOf(d.btn_undo) == api::kTagConfirmed) {
        actOn(docNo, status, [&] { execOnDocument(QStringLiteral("analyst_undo_account_return"), docNo); });
    } else if (api::tagOf(d.btn_send) == api::kTagConfirmed) {
        actOn(docNo, status, [&] {
            execOnDocument(QStringLiteral("analyst_undo_account_return"), docNo);
            update();
            execOnDocument(QStringLiteral("analyst_send_account_return"), docNo);
        });
    } else if (api::tagOf(d.btn_del) == api::kTagConfirmed) {
        actOn(docNo, status, [&] { execOnDocument(QStringLiteral("analyst_del_account_return"), docNo); });
    } else if (api::tagOf(d.btn_go) == api::kTagConfirmed) {
        actOn(docNo, status, update);
    }
    dialog.reset();
    reloadAt(docNo);
}

}  // namespace staffdesk
