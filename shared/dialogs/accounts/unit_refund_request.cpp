/*
 * Builds the edit form for an existing refund request and fills it from the database on the first
 * show. The dialog owns three queries: z_request holds the request row, while z_status and
 * z_request_status feed the status and reason combos. load reads the request by request_id and
 * copies its fields into the edits. It then opens each lookup query before setting that combo's
 * key, because the key is picked among the rows just read. closeWithTag on btn_go does no checks,
 * and saving is left to the caller.
 */
#include "accounts/unit_refund_request.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/account_document_dialog.h"
#include "accounts/account_dialogs_db.h"
#include "amount_text.h"
#include "dates.h"
#include "db/query.h"
#include "pupils/unit_confirm_enrol.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_refund_request);

namespace {

// Gives each edit an object name equal to its member name, as every call below passes.
QLineEdit* field(const char* name, QWidget* parent) { return named<QLineEdit>(QString::fromLatin1(name), parent); }

// Packs several widgets side by side into one holder with zero margins, so the whole group fills a
// single form row next to its label.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    return holder;
}

}  // namespace

Tfrm_refund_request::Tfrm_refund_request(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_refund_request"));
    setWindowTitle(QStringLiteral("Редактировать заявление"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    z_status = new db::Query(QStringLiteral("z_status"), this);
    db_status = named<DbLookupCombo>(QStringLiteral("db_status"), this);
    db_status->setQuery(z_status, QStringLiteral("status_id"), QStringLiteral("name"));
    ed_last_name_pupil = field("ed_last_name_pupil", this);
    ed_first_name_pupil = field("ed_first_name_pupil", this);
    ed_middle_name_pupil = field("ed_middle_name_pupil", this);
    ed_ser_doc_pasp = field("ed_ser_doc_pasp", this);
    ed_num_doc_pasp = field("ed_num_doc_pasp", this);
    ed_give_org = field("ed_give_org", this);
    ed_give_date = newDateEdit(this, QStringLiteral("ed_give_date"));
    // Caps the typed text at 10 characters.
    ed_give_date->setMaxLength(10);
    ed_last_date = newDateEdit(this, QStringLiteral("ed_last_date"));
    ed_last_date->setMaxLength(10);
    z_request_status = new db::Query(QStringLiteral("z_request_status"), this);
    db_reason = named<DbLookupCombo>(QStringLiteral("db_reason"), this);
    db_reason->setQuery(z_request_status, QStringLiteral("x_reason_id"), QStringLiteral("x_reason_name"));
    ed_amount = field("ed_amount", this);
    ed_bik = field("ed_bik", this);
    ed_bank_account = field("ed_bank_account", this);
    ed_last_name_card = field("ed_last_name_card", this);
    ed_first_name_card = field("ed_first_name_card", this);
    ed_middle_name_card = field("ed_middle_name_card", this);
    ed_phone_pupil = field("ed_phone_pupil", this);
    z_request = new db::Query(QStringLiteral("z_request"), this);
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Сохранить"), this);
    // Without auto-default, pressing Enter in a field does not press "Сохранить", which closes the
    // dialog without any checks.
    btn_go->setAutoDefault(false);
    closeWithTag(this, btn_go);

    auto* form = new QFormLayout(this);
    // The dialog takes the form's size hint and cannot be resized, which agrees with the
    // fixed-size window hint.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(QStringLiteral("Статус"), db_status);
    form->addRow(QStringLiteral("Заявитель"), row(this, {new QLabel(QStringLiteral("Фамилия"), this), ed_last_name_pupil,
                                                         new QLabel(QStringLiteral("Имя"), this), ed_first_name_pupil,
                                                         new QLabel(QStringLiteral("Отчество"), this), ed_middle_name_pupil}));
    form->addRow(QStringLiteral("Паспорт"), row(this, {new QLabel(QStringLiteral("Серия"), this), ed_ser_doc_pasp,
                                                       new QLabel(QStringLiteral("Номер"), this), ed_num_doc_pasp}));
    form->addRow(QStringLiteral("Выдан"), ed_give_org);
    form->addRow(QStringLiteral("Дата выдачи"), ed_give_date);
    form->addRow(QStringLiteral("Последний день получение питания"), ed_last_date);
    form->addRow(QStringLiteral("В связи с"), db_reason);
    form->addRow(QStringLiteral("Сумма"), ed_amount);
    form->addRow(QStringLiteral("БИК"), ed_bik);
    form->addRow(QStringLiteral("Номер счета"), ed_bank_account);
    form->addRow(QStringLiteral("Держатель карты"), row(this, {ed_last_name_card, ed_first_name_card, ed_middle_name_card}));
    form->addRow(QStringLiteral("Телефон"), ed_phone_pupil);
    // The row has no label, and the empty widget takes the place in front of the button.
    form->addRow(row(this, {new QWidget(this), btn_go}));
}

void Tfrm_refund_request::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads the request. Later show events, such as after restoring the
    // window, would otherwise overwrite what the user has edited.
    if (loaded_) return;
    // loaded_ is set before load runs, so a load that fails is not retried on the next show.
    loaded_ = true;
    runGuarded([this] { load(); });
}

void Tfrm_refund_request::load() {
    // The statement is prepared first so that request_id can be set on its parameter before open
    // runs it.
    accounts::database.prepare(*z_request, QStringLiteral("refund_request_load"));
    z_request->param(QStringLiteral("request_id")).setInteger(request_id);
    accounts::database.open(*z_request);
    const auto text = [this](const char* name) { return z_request->field(QString::fromLatin1(name)).asString(); };
    ed_last_name_pupil->setText(text("x_parent_last_name"));
    ed_first_name_pupil->setText(text("x_parent_first_name"));
    ed_middle_name_pupil->setText(text("x_parent_middle_name"));
    ed_ser_doc_pasp->setText(text("x_pasport_ser"));
    ed_num_doc_pasp->setText(text("x_pasport_num"));
    ed_give_org->setText(text("x_passport_giveout_org"));
    // Dates go through toShortDate rather than asString, so both date edits show the same short
    // date text.
    ed_give_date->setText(toShortDate(z_request->field(QStringLiteral("x_passport_giveout_date")).asDate()));
    ed_last_date->setText(toShortDate(z_request->field(QStringLiteral("x_last_date")).asDate()));
    // If the stored amount reads as kopecks, it is shown in the amountShown form. Otherwise the
    // raw text is put back as it was, so nothing is lost from the field.
    const auto amount = parseAmountKopecks(text("x_amount"));
    ed_amount->setText(amount ? amountShown(*amount) : text("x_amount"));
    ed_bik->setText(text("x_bank_bik"));
    ed_bank_account->setText(text("x_bank_account"));
    ed_last_name_card->setText(text("x_bank_card_last_name"));
    ed_first_name_card->setText(text("x_bank_card_first_name"));
    ed_middle_name_card->setText(text("x_bank_card_middle_name"));
    ed_phone_pupil->setText(text("x_parent_phone"));
    // The statuses are read after the request. setKeyValue then selects, among these rows, the one
    // whose status_id equals x_status.
    accounts::database.open(*z_status, QStringLiteral("refund_request_statuses"));
    db_status->setKeyValue(z_request->field(QStringLiteral("x_status")).asInteger());
    // The reasons come from their own list, "refund_reasons_edit", and x_reason_id picks one of
    // them the same way.
    accounts::database.open(*z_request_status, QStringLiteral("refund_reasons_edit"));
    db_reason->setKeyValue(z_request->field(QStringLiteral("x_reason_id")).asInteger());
}

}  // namespace api
