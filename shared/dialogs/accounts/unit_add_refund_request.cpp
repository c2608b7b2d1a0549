/*
 * Builds and checks the dialog for a refund request. The constructor lays out group boxes through
 * block(), each label and field pair taking two grid columns. On the first show the phone gets
 * "+7", the refund reasons are read into z_reason, and key 1 is selected. The event filter puts
 * the caret after that prefix whenever the phone field gains focus. "Создать" runs btn_goClick's
 * checks in a fixed order and stops at the first failure with a message and focus on the field;
 * only if all pass is the button tagged and the dialog accepted.
 */
#include "accounts/unit_add_refund_request.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/account_dialogs_db.h"
#include "amount_text.h"
#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "messages.h"
#include "pupils/unit_confirm_enrol.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/digit_key_filter.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_add_refund_request);

namespace {

QLineEdit* field(const char* name, QWidget* parent) { return named<QLineEdit>(QString::fromLatin1(name), parent); }

// A block of the window: its caption and rows of (label, field, ...) pairs.
QGroupBox* block(const QString& caption, const QList<QList<QPair<QString, QWidget*>>>& rows, QWidget* parent) {
    // Each pair takes two grid columns: the label at the column, the widget at the column plus
    // one. In the bank block's second row, for example, the holder's last name sits in column 1,
    // the first name in 3, the middle name in 5 and the copy button in 7.
    auto* box = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (const auto& [label, widget] : rows[r]) {
            // An empty label leaves its column blank but still moves on by two, so the unlabelled
            // name parts keep their slots.
            if (!label.isEmpty()) grid->addWidget(new QLabel(label, box), r, column);
            grid->addWidget(widget, r, column + 1);
            column += 2;
        }
    }
    return box;
}

}  // namespace

Tfrm_add_refund_request::Tfrm_add_refund_request(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_add_refund_request"));
    setWindowTitle(QStringLiteral("Создать заявление на возврат средств"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    ed_parent_last_name = field("ed_parent_last_name", this);
    ed_parent_first_name = field("ed_parent_first_name", this);
    ed_parent_middle_name = field("ed_parent_middle_name", this);
    ed_parent_phone = field("ed_parent_phone", this);
    // The dialog watches this field's focus; see eventFilter.
    ed_parent_phone->installEventFilter(this);
    ed_passp_ser = field("ed_passp_ser", this);
    ed_passp_num = field("ed_passp_num", this);
    ed_passp_giveout_org = field("ed_passp_giveout_org", this);
    ed_pasp_giveout_date = newDateEdit(this, QStringLiteral("ed_pasp_giveout_date"));
    // Ten characters is exactly a "dd.MM.yyyy" date.
    ed_pasp_giveout_date->setMaxLength(10);
    ed_account_id = field("ed_account_id", this);
    btn_find_pupil_info = named<QToolButton>(QStringLiteral("btn_find_pupil_info"), this);
    btn_find_pupil_info->setText(QStringLiteral("..."));
    btn_find_pupil_info->setToolTip(QStringLiteral("Получить данные по номеру счета"));
    setTag(btn_find_pupil_info, 2);
    ed_pupil_last_name = field("ed_pupil_last_name", this);
    ed_pupil_first_name = field("ed_pupil_first_name", this);
    ed_pupil_middle_name = field("ed_pupil_middle_name", this);
    ed_org_name = field("ed_org_name", this);
    ed_parallel = field("ed_parallel", this);
    DigitKeyFilter::install(ed_parallel);
    ed_class = field("ed_class", this);
    ed_last_date = newDateEdit(this, QStringLiteral("ed_last_date"));
    ed_last_date->setMaxLength(10);
    z_reason = new db::Query(QStringLiteral("z_reason"), this);
    db_reason = named<DbLookupCombo>(QStringLiteral("db_reason"), this);
    // The combo shows name and keys by reason_id; its query is opened only in showEvent.
    db_reason->setQuery(z_reason, QStringLiteral("reason_id"), QStringLiteral("name"));
    ed_amount = field("ed_amount", this);
    ed_bik = field("ed_bik", this);
    ed_bank_account = field("ed_bank_account", this);
    ed_bank_card_last_name = field("ed_bank_card_last_name", this);
    ed_bank_card_first_name = field("ed_bank_card_first_name", this);
    ed_bank_card_middle_name = field("ed_bank_card_middle_name", this);
    btn_copy_parent_fio = named<QToolButton>(QStringLiteral("btn_copy_parent_fio"), this);
    btn_copy_parent_fio->setText(QStringLiteral("↓"));
    btn_copy_parent_fio->setToolTip(QStringLiteral("Скопировать данные заявителя"));
    btn_go = named<QPushButton>(QStringLiteral("btn_go"), QStringLiteral("Создать"), this);
    // With auto-default off, Enter in a field does not run the checks of "Создать".
    btn_go->setAutoDefault(false);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_add_refund_request::btn_goClick);
    connectAction(btn_copy_parent_fio, &QToolButton::clicked, this, &Tfrm_add_refund_request::btn_copy_parent_fioClick);

    // The account field and its look-up button share one container, so block() places them in a
    // single cell.
    auto* account = new QWidget(this);
    auto* accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(0, 0, 0, 0);
    accountRow->addWidget(ed_account_id);
    accountRow->addWidget(btn_find_pupil_info);
    auto* reason = new QWidget(this);
    auto* reasonRow = new QHBoxLayout(reason);
    reasonRow->setContentsMargins(0, 0, 0, 0);
    reasonRow->addWidget(new QLabel(QStringLiteral("В связи с"), reason));
    reasonRow->addWidget(db_reason, 1);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes its size from the layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(block(QStringLiteral("Заявитель"),
                            {{{QStringLiteral("Фамилия"), ed_parent_last_name}, {QStringLiteral("Имя"), ed_parent_first_name}},
                             {{QStringLiteral("Отчество"), ed_parent_middle_name}, {QStringLiteral("Телефон"), ed_parent_phone}}},
                            this));
    layout->addWidget(block(QStringLiteral("Паспортные данные заявителя"),
                            {{{QStringLiteral("Серия"), ed_passp_ser}, {QStringLiteral("Номер"), ed_passp_num}},
                             {{QStringLiteral("Выдан"), ed_passp_giveout_org}, {QStringLiteral("Дата"), ed_pasp_giveout_date}}},
                            this));
    layout->addWidget(block(QStringLiteral("Обучающийся"),
                            {{{QStringLiteral("№ счета"), account}},
                             {{QStringLiteral("Фамилия"), ed_pupil_last_name}, {QStringLiteral("Имя"), ed_pupil_first_name},
                              {QStringLiteral("Отчество"), ed_pupil_middle_name}},
                             {{QStringLiteral("ОУ"), ed_org_name}, {QStringLiteral("Параллель"), ed_parallel},
                              {QStringLiteral("Класс / группа"), ed_class}},
                             {{QStringLiteral("Последний день питания"), ed_last_date}}},
                            this));
    layout->addWidget(reason);
    layout->addWidget(block(QStringLiteral("Прошу перевести денежные средства"), {{{QStringLiteral("Сумма"), ed_amount}}}, this));
    auto* bank = block(QStringLiteral("Реквизиты"),
                       {{{QStringLiteral("БИК банка"), ed_bik}, {QStringLiteral("Номер счета"), ed_bank_account}},
                        {{QStringLiteral("Ф.И.О держателя карты"), ed_bank_card_last_name}, {QString(), ed_bank_card_first_name},
                         {QString(), ed_bank_card_middle_name}, {QString(), btn_copy_parent_fio}}},
                       this);
    layout->addWidget(bank);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    layout->addLayout(buttons);
}

void Tfrm_add_refund_request::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the phone and reads the reasons, so later shows keep what the user
    // typed and chose.
    if (shownOnce_) return;
    shownOnce_ = true;
    ed_parent_phone->setText(QStringLiteral("+7"));
    runGuarded([this] {
        accounts::database.open(*z_reason, QStringLiteral("refund_reasons_new"));
        // Key 1 is preselected as the reason; a key of 0 is refused in btn_goClick.
        db_reason->setKeyValue(1);
    });
}

bool Tfrm_add_refund_request::eventFilter(QObject* watched, QEvent* event) {
    // the caret after the phone's text ("+7") when the field is entered
    if (watched == ed_parent_phone && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ed_parent_phone, [this] { ed_parent_phone->end(false); });
    // The base result is returned and the event is not consumed, so the field still gets its
    // focus-in.
    return QDialog::eventFilter(watched, event);
}

void Tfrm_add_refund_request::btn_copy_parent_fioClick() {
    // The names are copied as typed; btn_goClick checks none of the card holder's fields.
    ed_bank_card_last_name->setText(ed_parent_last_name->text());
    ed_bank_card_first_name->setText(ed_parent_first_name->text());
    ed_bank_card_middle_name->setText(ed_parent_middle_name->text());
}

void Tfrm_add_refund_request::btn_goClick() {
    // The trimmed text is written back into the field, so every field checked before a failure
    // keeps its trimmed value.
    const auto trimmed = [](QLineEdit* f) {
        f->setText(f->text().trimmed());
        return f->text();
    };
    // Returning false lets each check end checked() in one statement; with nullptr, the message is
    // shown but focus does not move.
    const auto refuse = [](QLineEdit* f, const QString& message) {
        error(message);
        if (f) f->setFocus();
        return false;
    };
    // The checks run top to bottom and the first failure stops them, so only one message appears
    // per click.
    const auto checked = [&] {
        if (trimmed(ed_parent_last_name).isEmpty())
            return refuse(ed_parent_last_name, QStringLiteral("Не заполнено поле \"Фамилия представителя\" "));
        if (trimmed(ed_parent_first_name).isEmpty())
            return refuse(ed_parent_first_name, QStringLiteral("Не заполнено поле \"Имя представителя\" "));
        if (trimmed(ed_parent_middle_name).isEmpty())
            return refuse(ed_parent_middle_name, QStringLiteral("Не заполнено поле \"Отчество представителя\" "));
        if (trimmed(ed_parent_phone).isEmpty())
            return refuse(ed_parent_phone, QStringLiteral("Не указан контактный телефон представителя\" "));
        // The series must be exactly 4 characters after trimming, and the number below it exactly
        // 6: "1234 " passes, "123" does not.
        if (trimmed(ed_passp_ser).size() != 4)
            return refuse(ed_passp_ser, QStringLiteral("Не указана серия паспорта представителя или поле заполнено неверно\" "));
        if (trimmed(ed_passp_num).size() != 6)
            return refuse(ed_passp_num, QStringLiteral("Не указан номер паспорта представителя или поле заполнено неверно\" "));
        if (trimmed(ed_passp_giveout_org).isEmpty())
            return refuse(ed_passp_giveout_org, QStringLiteral("Не указана организация выдавшая паспорт"));
        // The date is only parsed, not trimmed; any text that fromShortDate cannot read is
        // refused.
        if (!fromShortDate(ed_pasp_giveout_date->text()).isValid())
            return refuse(ed_pasp_giveout_date,
                          QStringLiteral("Не указана дата выдачи паспорта либо формат даты введен с ошибкой "));
        // At least 9 characters are needed and longer ones pass, so "12345678" is refused while
        // "1234567890" is accepted.
        if (trimmed(ed_account_id).size() < 9)
            return refuse(ed_account_id,
                          QStringLiteral("Не указан № счета обучающегося либо указаное значение введено с ошибкой "));
        if (!fromShortDate(ed_last_date->text()).isValid())
            return refuse(ed_last_date, QStringLiteral(
                "Не указана дата получения последнего питания либо формат даты введен с ошибкой "));
        // The BIC must be exactly 9 characters after trimming.
        if (trimmed(ed_bik).size() != 9)
            return refuse(ed_bik, QStringLiteral("Указан неверный БИК банка. Поле должно содержать не менее 9 знаков "));
        // The bank account is not trimmed, so it must be exactly 20 characters as typed, spaces
        // included.
        if (ed_bank_account->text().size() != 20)
            return refuse(ed_bank_account,
                          QStringLiteral("Указан неверный номер счета. Поле должно содержать не менее 20 знаков "));
        // An empty parallel becomes "666" and an empty class is cleared. Both run before the
        // reason and amount checks, so they apply even when the request is then refused.
        if (trimmed(ed_parallel).isEmpty()) ed_parallel->setText(QStringLiteral("666"));
        if (trimmed(ed_class).isEmpty()) ed_class->clear();
        // A missing or non-numeric key also converts to 0 and is refused.
        if (db_reason->keyValue().toInt() == 0)
            return refuse(nullptr, QStringLiteral("Не указана причина для возврата средств "));
        // An amount that parseAmountKopecks cannot read is refused with the message that
        // amountRefusal builds from the same text.
        if (!parseAmountKopecks(ed_amount->text())) return refuse(ed_amount, amountRefusal(ed_amount->text()));
        return true;
    };
    if (!checked()) return;
    // The tag is set before accept(), so the caller sees both the tag and an accepted exec().
    setTag(btn_go, kTagConfirmed);
    accept();
}

}  // namespace api
