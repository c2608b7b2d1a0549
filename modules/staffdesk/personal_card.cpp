/*
 * Edits or creates a pupil's personal account through the Tfrm_pupil_change_info dialog and
 * database statements. showPersonalCard fills the dialog from three reads keyed by the account.
 * After a save it writes the names, and then the lock, but only when the lock state differs from
 * what the server holds. createPersonalAccount writes just the names and birth date. Both call
 * requireStaffLogin after the dialog is saved and before the first write, so the login is checked
 * only when there is something to write.
 */
#include "personal_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "abort.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "duty_administrator.h"
#include "messages.h"
#include "pupils/unit_change_pupil_info.h"
#include "registry.h"
#include "session.h"
#include "staffdesk_db.h"
#include "dates.h"

namespace staffdesk {

namespace {

std::unique_ptr<api::Tfrm_pupil_change_info> cardDialog(QWidget* parent, const QString& caption) {
    std::unique_ptr<api::Tfrm_pupil_change_info> dialog(
        api::createRegistered<api::Tfrm_pupil_change_info>(QStringLiteral("Tfrm_pupil_change_info"), parent));
    dialog->setWindowTitle(caption);
    return dialog;
}

// Returns the statement already opened for the account, so callers can read its fields at once;
// each statement used here takes the account as p_account_id.
std::unique_ptr<db::Query> accountStatement(const QString& name, int accountId) {
    auto q = database.statement(name);
    q->param(QStringLiteral("p_account_id")).setInteger(accountId);
    database.open(*q);
    return q;
}

// The names and birth date of the dialog into a statement's parameters.
void bindNames(db::Query& q, const api::Tfrm_pupil_change_info& dialog) {
    // Names are trimmed, so spaces typed around them are not stored.
    q.param(QStringLiteral("last_name")).setText(dialog.Edit_last_name->text().trimmed());
    q.param(QStringLiteral("first_name")).setText(dialog.Edit_first_name->text().trimmed());
    q.param(QStringLiteral("middle_name")).setText(dialog.Edit_middle_name->text().trimmed());
    q.param(QStringLiteral("birth_day")).setDate(api::fromShortDate(dialog.edit_birthday->text()));  // none: null
}

// A save is recognised by the tag the dialog leaves on btn_save, not by the result of exec.
bool saved(const api::Tfrm_pupil_change_info& dialog) { return api::tagOf(dialog.btn_save) == api::kTagConfirmed; }

}  // namespace

void requireStaffLogin() {
    // Only the exact login "dorv" passes, and the comparison is case-sensitive.
    if (api::userName() == QLatin1String("dorv")) return;
    api::warning(QStringLiteral(
        "Для того чтобы совершить операцию необходимо авторизоваться как работник комбината, войдя в систему как пользователь dorv"));
    api::abortSilently();
}

bool showPersonalCard(QWidget* parent, int accountId) {
    auto dialog = cardDialog(parent, QStringLiteral("Редактирование карточки учащегося"));
    auto names = accountStatement(QStringLiteral("personal_card#1"), accountId);
    dialog->Edit_last_name->setText(names->field(QStringLiteral("x_last_name")).asString());
    dialog->Edit_first_name->setText(names->field(QStringLiteral("x_first_name")).asString());
    dialog->Edit_middle_name->setText(names->field(QStringLiteral("x_middle_name")).asString());
    dialog->edit_birthday->setText(api::toShortDate(names->field(QStringLiteral("x_birth_day")).asDate()));
    auto locked = accountStatement(QStringLiteral("personal_card#2"), accountId);
    // The loaded lock state is kept on the dialog as well as shown by the checkbox.
    dialog->blocked = locked->field(QStringLiteral("is_locked")).asInteger() == 1;
    dialog->check_blocked->setChecked(dialog->blocked);
    auto reason = accountStatement(QStringLiteral("personal_card#3"), accountId);
    // A reason is shown only when the third read returns a row; otherwise the field stays empty.
    if (reason->recordCount() > 0) dialog->edit_reason_lock->setText(reason->field(QStringLiteral("note")).asString());
    // Running the checkbox handler once makes the dialog match the state just loaded before it is
    // shown.
    dialog->check_blockedClick();
    dialog->exec();
    if (!saved(*dialog)) return false;
    requireStaffLogin();

    auto update = database.statement(QStringLiteral("personal_card#4"));
    bindNames(*update, *dialog);
    update->param(QStringLiteral("account_id")).setInteger(accountId);
    database.exec(*update);
    // the lock as the server holds it now: only a change of it goes to the lock manager
    const bool lockedNow = accountStatement(QStringLiteral("personal_card#2"), accountId)
                               ->field(QStringLiteral("is_locked")).asInteger() == 1;
    if (dialog->check_blocked->isChecked() != lockedNow) {
        auto lock = database.statement(QStringLiteral("personal_card#5"));
        lock->param(QStringLiteral("status")).setInteger(dialog->check_blocked->isChecked() ? 1 : 0);
        lock->param(QStringLiteral("account_id")).setInteger(accountId);
        lock->param(QStringLiteral("username")).setText(api::dutyAdministrator().fullName);
        lock->param(QStringLiteral("p_note")).setText(dialog->edit_reason_lock->text());
        database.exec(*lock);
    }
    return true;
}

bool createPersonalAccount(QWidget* parent) {
    auto dialog = cardDialog(parent, QStringLiteral("Создание нового лицевого счета"));
    // A new account starts unlocked, and the handler is run so the dialog reflects that.
    dialog->check_blocked->setChecked(false);
    dialog->check_blockedClick();
    dialog->exec();
    if (!saved(*dialog)) return false;
    requireStaffLogin();
    auto insert = database.statement(QStringLiteral("new_account"));
    bindNames(*insert, *dialog);
    // Only the names and birth date are bound; the insert takes no account number.
    database.exec(*insert);
    api::info(QStringLiteral("Лицевой счет учащеося создан успешно"));
    return true;
}

}  // namespace staffdesk
