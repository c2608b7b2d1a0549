/*
 * Builds the contract dialog: four labelled line edits in a form, plus a save button, all public
 * so the caller fills and reads them. The date field is masked, and three helpers read it:
 * contractDate parses it, contractDateIsEmpty tells whether nothing was typed, and
 * requireContractDate throws AppError when the text does not parse. lockAccount turns the account
 * field into a grey read-only display.
 */
#include "u_contracts_action.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "app_error.h"
#include "dates.h"
#include "dialog_tag.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/digit_key_filter.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_contracts_action);

Tfrm_contracts_action::Tfrm_contracts_action(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_contracts_action"));
    setWindowTitle(QStringLiteral("Работа с договорами"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ed_account_id = named<QLineEdit>(QStringLiteral("ed_account_id"), this);
    DigitKeyFilter::install(ed_account_id);
    ed_parent_fio = named<QLineEdit>(QStringLiteral("ed_parent_fio"), this);
    mask_date_contract = named<QLineEdit>(QStringLiteral("mask_date_contract"), this);
    // In the mask, '9' marks an optional digit and the text after ';' shows blanks as spaces, so
    // even an untyped field holds the two dots that contractDateIsEmpty strips.
    mask_date_contract->setInputMask(QStringLiteral("99.99.9999; "));
    // Ten characters is exactly the "dd.MM.yyyy" shape of the mask.
    mask_date_contract->setMaxLength(10);
    ed_note = named<QLineEdit>(QStringLiteral("ed_note"), this);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Сохранить"), this);
    connectAction(btn_go, &QPushButton::clicked, this, [this] {
        // close() ends an exec() as rejected, so the tag is what marks the dialog as ended by
        // saving.
        setTag(btn_go, kTagConfirmed);
        close();
    });
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("№ Счета"), ed_account_id);
    form->addRow(QStringLiteral("ФИО родителя"), ed_parent_fio);
    form->addRow(QStringLiteral("Дата заключения\nдоговора"), mask_date_contract);
    form->addRow(QStringLiteral("Примечание"), ed_note);
    form->addRow(btn_go);
    ed_parent_fio->setMinimumWidth(320);
}

std::optional<QDate> Tfrm_contracts_action::contractDate() const {
    // A text that fromShortDate cannot read gives an invalid QDate, which becomes nullopt.
    const QDate date = fromShortDate(mask_date_contract->text());
    if (!date.isValid()) return std::nullopt;
    return date;
}

bool Tfrm_contracts_action::contractDateIsEmpty() const {
    QString typed = mask_date_contract->text();
    // "  .  .    " gives "" and counts as empty, while "1 .  .    " gives "1" and does not, even
    // though contractDate gives nothing for it.
    typed.remove(QLatin1Char('.'));
    return typed.trimmed().isEmpty();
}

QDate Tfrm_contracts_action::requireContractDate() const {
    if (auto date = contractDate()) return *date;
    throw AppError(QStringLiteral("Неверная дата заключения договора: \"%1\"").arg(mask_date_contract->text()));
}

void Tfrm_contracts_action::lockAccount(const QString& accountId) {
    ed_account_id->setText(accountId);
    ed_account_id->setReadOnly(true);
    QPalette grey = ed_account_id->palette();
    grey.setColor(QPalette::Base, QColor(160, 160, 164));
    ed_account_id->setPalette(grey);
}

}  // namespace api
