// The "ate" marks, posting and rollback, the note; the legend and the class statistics.

#include <QAction>
#include <QCursor>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

#include "abort.h"
#include "documents_page.h"
#include "app_error.h"
#include "generic_dialogs/Unit_legend.h"
#include "meals/Unit_stat_report.h"
#include "mealbook_db.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "wait_cursor.h"
#include "widgets/db_grid.h"
#include "user_action.h"

namespace mealbook {

namespace {

// Shared by the double-click handler and refuse_posted_change.
const QString kPostedSpecification = QStringLiteral(
    "Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова");

}  // namespace

// --- marks --------------------------------------------------------------------------------------

// Marks the grid's current pupil; a mark "ate" needs a ration (refused with a warning).
void DocumentsPage::single_set_pay_attr(int corpus, int status) {
    // Read before any statement runs, from the grid's current row; 0 when the list is empty.
    const int account = current_pupil();
    // Only the mark 1 checks the ration. A result of 0 warns and stops before anything is written;
    // the mark 0 is written without a check.
    if (status == 1) {
        auto ration = database.statement(QStringLiteral("single_set_pay_attr#1"));
        ration->param(QStringLiteral("on_date")).setText(currentDateText());
        ration->param(QStringLiteral("corpus_id")).setInteger(corpus);
        ration->param(QStringLiteral("account_id")).setInteger(account);
        if (database.scalar(*ration).toInt() == 0) {
            api::warning(QStringLiteral("Не выбран рацион питания. Для установки отметке о получении питания необходимо выбрать рацион питания учащегося"));
            api::abortSilently();
        }
    }
    auto mark = database.statement(QStringLiteral("single_set_pay_attr#2"));
    mark->param(QStringLiteral("status")).setInteger(status);
    mark->param(QStringLiteral("on_date")).setText(currentDateText());
    mark->param(QStringLiteral("corpus_id")).setInteger(corpus);
    mark->param(QStringLiteral("account_id")).setInteger(account);
    database.exec(*mark);
}

// Marks the whole class of the current document by its number and class id; the parallel is not
// passed.
void DocumentsPage::set_pay_attr(int status) {
    auto q = database.statement(QStringLiteral("set_pay_attr"));
    q->param(QStringLiteral("status")).setInteger(status);
    q->param(QStringLiteral("doc_no")).setInteger(get_pay_list_number());
    q->param(QStringLiteral("class_id")).setInteger(currentClass());
    database.exec(*q);
}

void DocumentsPage::grid_pay_listDblClick() {
    // Here any status other than 0 refuses the change, while refuse_posted_change refuses only
    // status 4.
    if (check_status_pay_list() != 0) {
        api::warning(kPostedSpecification);
        show_count_on_food();
        api::abortSilently();
    }
    const int attrColumn = z_pay_list->fieldIndex(QStringLiteral("attr"));
    // Only a double click in the attr column on a real pupil changes anything, and it flips the
    // mark: 1 becomes 0, anything else becomes 1.
    if (current_pupil() != 0 && attrColumn >= 0 && grid_pay_list->currentIndex().column() == attrColumn) {
        const int account = current_pupil();
        const bool ate = z_pay_list->field(QStringLiteral("attr")).asInteger() == 1;
        // When the ration check stops the call, the counts are refreshed first and the abort is
        // raised again, so the caller chain still stops.
        try {
            single_set_pay_attr(currentCorpus(), ate ? 0 : 1);
        } catch (const api::Abort&) {
            show_count_on_food();
            throw;
        }
        // The list is reloaded to show the new mark, and the cursor returns to the same pupil.
        get_pay_list();
        select_pupil(account);
    }
    show_count_on_food();
}

// Refuses on a posted list; otherwise it writes the mark for the class and reloads the grid.
void DocumentsPage::mark_whole_class(int status) {
    if (refuse_posted_change()) api::abortSilently();
    set_pay_attr(status);
    get_pay_list();
}

// Warns and returns true only for status 4; other statuses return false without a message.
bool DocumentsPage::refuse_posted_change() {
    if (check_status_pay_list() != 4) return false;
    api::warning(kPostedSpecification);
    return true;
}

// Re-runs list creation on the current list to refresh its roll, but not on a posted list, status
// 4.
void DocumentsPage::update_class_roll() {
    if (check_status_pay_list() == 4) {
        api::warning(QStringLiteral("Вы пытаетесь изменить списочный состав в проведенной ведомости. Отмените проводку и попробуйте снова"));
        api::abortSilently();
    }
    create_pay_list(currentCorpus());
    get_pay_list();
    api::info(QStringLiteral("Классный состав обновлен"));
}

// --- posting and rollback ---------------------------------------------------------------------

namespace {

QString noDocumentText(const QString& date) {
    return QStringLiteral("Ведомость на ") + date +
           QStringLiteral(" в выбранном корпусе не найдена. Статус ведомости не изменен");
}

}  // namespace

// A status change that finds no document is a failure, never a success.
void DocumentsPage::set_pay_list_status(int corpus, int status) {
    // The wait cursor lasts until the function returns or throws.
    const api::WaitCursor hourglass;
    auto q = database.statement(QStringLiteral("set_pay_list_status"));
    q->param(QStringLiteral("status")).setInteger(status);
    q->param(QStringLiteral("on_date")).setText(currentDateText());
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    database.exec(*q);
    // No row changed means no list for this date and building, so the call raises an error instead
    // of reporting success.
    if (q->rowsAffected() == 0) throw api::AppError(noDocumentText(currentDateText()));
}

// Checks run in order: a ban on the date, a lock on the building (1), the existence of a list, and
// then the status. Posting moves 0 to 4 and rollback moves 4 to 0. Any other starting status only
// shows a message and changes nothing.
void DocumentsPage::changeStatus(StatusAction action) {
    const int corpus = currentCorpus();
    if (exists_refused_pay_list_date(currentDate())) {
        api::warning(QStringLiteral("Уважаемый пользователь, для выбранной даты установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. "));
        api::abortSilently();
    }
    if (check_lock_pay_list(corpus) == 1) {
        api::warning(QStringLiteral("Уважаемый пользователь, для выбранного вами корпуса установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. ") +
                     QStringLiteral("\r") + QStringLiteral("Администратор ") + get_blocked_admin_name(corpus));
        api::abortSilently();
    }
    if (check_pay_list() == 0) {
        api::error(noDocumentText(currentDateText()));
        api::abortSilently();
    }
    const int status = check_status_pay_list();
    if (action == StatusAction::Post) {
        if (status == 0) {
            set_pay_list_status(corpus, 4);
            api::info(QStringLiteral("Ведомость успешно проведена"));
        } else {
            api::info(QStringLiteral("Ведомость уже была проведена ранее."));
        }
    } else {
        if (status == 4) {
            set_pay_list_status(corpus, 0);
            api::info(QStringLiteral("Отмена проведения выполнена"));
        } else {
            api::info(QStringLiteral("Статус ведомости уже был изменен ранее"));
        }
    }
    // posting and rollback move the balances: the class is read again on the same pupil
    reload_keeping_pupil();
}

void DocumentsPage::N2Click() { changeStatus(StatusAction::Post); }
void DocumentsPage::N3Click() { changeStatus(StatusAction::Rollback); }

// The menu opens at the mouse position, not at the button.
void DocumentsPage::btn_goMouseUp() { popup_change_status->popup(QCursor::pos()); }

void DocumentsPage::btn_printClick() { showPrintMenu(); }

// --- note -------------------------------------------------------------------------------------

void DocumentsPage::update_note(int corpus, const QString& text, const QDate& date) {
    auto q = database.statement(QStringLiteral("update_note"));
    q->param(QStringLiteral("note")).setText(text);
    q->param(QStringLiteral("on_date")).setDate(date);
    q->param(QStringLiteral("corpus_id")).setInteger(corpus);
    // Saves the note for the building and date given; Button1Click passes the memo text, current
    // building and date.
    database.exec(*q);
}

void DocumentsPage::Button1Click() { update_note(currentCorpus(), note_memo->toPlainText(), currentDate()); }

// --- legend and statistics --------------------------------------------------------------------

void DocumentsPage::Button3Click() {
    // The dialog is held by a QPointer, so if it is destroyed while open, delete receives null and
    // does nothing.
    QPointer<api::Tfrm_legend> legend = api::createRegistered<api::Tfrm_legend>(QStringLiteral("tfrm_legend"), this);
    legend->setWindowTitle(QStringLiteral("Легенда"));
    legend->exec();
    delete legend;
}

void DocumentsPage::SpeedButton2Click() {
    // The report's fields are filled from the current tabs, document number and date before it
    // opens. The wait cursor stays for as long as the dialog is open.
    QPointer<api::Tfrm_stat_report> stat = api::createRegistered<api::Tfrm_stat_report>(QStringLiteral("Tfrm_stat_report"), this);
    stat->paralel_id = currentParalel();
    stat->class_id = currentClass();
    stat->doc_no = get_pay_list_number();
    stat->on_date = currentDate();
    stat->setWindowTitle(QStringLiteral("Статистика по рационам в разрезе класса"));
    const api::WaitCursor hourglass;
    stat->exec();
    delete stat;
}

}  // namespace mealbook
