#pragma once
// What the account document dialogs share (Tfrm_acc_help, Tfrm_account_transfer,
// Tfrm_account_return): read-only fields painted money green, and the result convention:
// every action button sets its own tag to 666 and closes the dialog; a dialog closed by its
// window button leaves every tag at 0 ("no action"). The dialogs hold no database code:
// the caller fills the fields and the look-up lists, gives the "..." buttons their
// handlers, shows the dialog and reads the tagged button and the fields afterwards.
//
// AccountDocumentDialog: the applicant's part and the buttons of the transfer and cash
// return dialogs. "Сохранить" first reads the date of issue: a text that is no date
// ("31.02.2024", the empty mask) shows "Неверный формат даты выдачи документа. ..." with
// the focus in giveout_date and keeps the dialog open.

#include <QDate>
#include <QDialog>

#include "api_export.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace db { class Query; }

namespace api {

class DbLookupCombo;

// A field the user reads but does not type into.
API_EXPORT void makeReadOnlyField(QLineEdit* field);
// Gives the button the dialog-result convention: a click tags it 666 and closes the dialog.
API_EXPORT void closeWithTag(QDialog* dialog, QPushButton* button);

class API_EXPORT AccountDocumentDialog : public QDialog {
    Q_OBJECT
public:
    // docTypeList: the object name of the identity document types' list (ds_transfer_doc_type).
    AccountDocumentDialog(const QString& objectName, const QString& caption, const QString& docTypeList,
                          QWidget* parent);

    // The date of issue as typed; invalid when the text is no date.
    QDate giveoutDate() const;
    void setGiveoutDate(const QDate& date);  // an invalid date clears the field

    void btn_goClick();

    QLineEdit* ed_fullname;
    DbLookupCombo* db_doc_type;
    db::Query* docTypes;
    QLineEdit* edit_ser_num;
    QLineEdit* ed_num;
    QLineEdit* giveout_date;
    QLineEdit* ed_giveout_org;
    QLineEdit* edit_ammount;
    QLineEdit* ed_note;
    QPushButton* btn_go;
    QPushButton* btn_send;
    QPushButton* btn_del;
    QPushButton* btn_undo;

protected:
    // The rows above the applicant (date and accounts) go into this layout first; then
    // finishLayout() adds the applicant's rows from the given row on. amountExtra: a widget
    // beside the amount (the balance button), may be null; extraButtons go before the
    // action buttons.
    QGridLayout* grid;
    void finishLayout(int row, QWidget* amountExtra, const QList<QPushButton*>& extraButtons);
};

}  // namespace api
