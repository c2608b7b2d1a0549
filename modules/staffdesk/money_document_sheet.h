#pragma once
// What the three money document sheets share ("Счет-справка", "Счет-перевод", "РКО"): the
// list of the documents dated in the pickers' period with the list conventions (ListSheet),
// the context menu and the double click, the export of the list through its stored report,
// and the way a document moves: every step the user chose in the document's dialog is sent
// in one transaction that first checks, holding the document's row, that the document still
// has the status the user saw (analyst_lock_document_status); of two operators acting on one
// document the second is refused with a message instead of undoing or overwriting the
// first one's work. After every action the list is read again and the cursor goes back to
// the document.

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

#include "period_list_page.h"

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace api { class AccountDocumentDialog; class DbGrid; }
namespace db { class Query; }

namespace staffdesk {

class ListSheet;

struct MoneySheetSetup {
    const char* page;           // tab_transfer
    const char* suffix;         // the sheet's widgets: grid_<suffix>, popup_<suffix>, ...
    const char* query;          // z_q_transfer_list
    const char* listStatement;  // get_account_transfer
    const char* begin;          // date_transfer_beg
    const char* end;            // date_transfer_end
    const char* defaultField;   // account_id_to
    const char* defaultLabel;   // "Счет-получатель"
    int docClass;               // 61 reference, 62 transfer, 63 cash return
    int reportId;               // 1332, 1333, 1334
    const char* exportStatement;  // transfer_export (#1 admin, #2 the staff)
    const char* reportBegin;    // beg_date_transfer
    const char* reportEnd;      // end_date_transfer
};

class MoneyDocumentSheet : public PeriodListPage {
public:
    MoneyDocumentSheet(const MoneySheetSetup& setup, QWidget* parent);

    void activate() override;

    // Reads the list again, lays out the grid and moves to the document (when it is listed).
    void reloadAt(int docNo);
    // "Импорт в Excel": the sheet's period through its stored report.
    void exportList();

protected:
    // Titles, widths and hidden columns of the list.
    virtual void layoutGrid() = 0;
    // The double click (and the "open" item).
    void openCurrent() override = 0;

    int currentDocNo() const;
    int currentStatus() const;

    // Runs one user action on a document: the status check, then the steps, as one transaction.
    void actOn(int docNo, int seenStatus, const std::function<void()>& steps) const;
    // Runs a statement of the catalogue with the parameters bind gives it.
    void exec(const QString& statement, const std::function<void(db::Query&)>& bind) const;
    void execOnDocument(const QString& statement, int docNo) const;

    // The statements of a document's steps (analyst_undo_account_transfer, ...).
    struct Steps {
        const char* undo;
        const char* update;
        const char* send;
        const char* del;
    };
    // After an opened document's dialog closed: the tagged button's steps, as one user
    // action; "Провести" is undo, update (bindUpdate gives the dialog's values), send;
    // "Сохранить" the update alone; no tagged button sends nothing.
    void actOnChoice(int docNo, int status, const Steps& steps, QPushButton* go, QPushButton* send, QPushButton* del,
                     QPushButton* undo, const std::function<void(db::Query&)>& bindUpdate) const;

    // The dialog's buttons for an opened document of that status: 0 post and delete; 4 roll
    // back; 3 "Восстановить" (the roll back); any other roll back, and "Сохранить" where
    // saveForOther.
    static void showButtonsFor(int status, QPushButton* go, QPushButton* send, QPushButton* del, QPushButton* undo,
                               bool saveForOther);

private:
    void reload() override;
    MoneySheetSetup setup_;
    mutable bool inTransaction_ = false;  // the steps of actOn: logged once, after the rollback
};

// --- what the documents' dialogs send and look up ---
// The amount the user typed, as the statement sends it (api::amountTextForServer); a text
// that is no amount is refused with api::amountRefusal before anything is sent.
QString amountText(const QLineEdit* field);
// An account number typed into a field; a text that is no whole number is refused before
// anything is sent.
int accountNumber(const QString& text);
// The look-up buttons of the dialogs: the account field's number, trimmed; empty -> the
// message and no number.
std::optional<int> accountToRead(const QLineEdit* field, const QString& emptyMessage);
// The balance of an account on a date as the server gives it (get_debt_on_date_info); no
// information -> its message and nothing.
std::optional<QString> balanceText(int accountId, const QDate& onDate);
// The identity document types of a dialog's list, the first one chosen.
void fillDocTypes(db::Query& types);
// The applicant's part of a transfer or cash return: the statement's parameters from the
// dialog, the dialog's fields from the list's current row (the identity document's type
// chosen as stored, so that saving the document keeps it).
void bindApplicant(db::Query& q, const api::AccountDocumentDialog& dialog);
void fillApplicant(api::AccountDocumentDialog& dialog, const db::Query& list);

}  // namespace staffdesk
