#pragma once
// "Документы": one pay list document of the journal — its header (number, status, teacher,
// line count) and its lines (hours, percentage, the group's price, the amount the server
// computed). Hours are typed into the lines of a document that is not posted; a line can be
// read again from the references; "Выполнить" posts, undoes, deletes or restores the
// document.

#include "ae_page.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace api { class DbGrid; class DbLookupCombo; class DbNavigator; }
namespace db { class Query; }

namespace extraedu {

class PayJournalPage;

class PayDocumentPage : public AePage {
public:
    PayDocumentPage(PayJournalPage& journal, QWidget* parent = nullptr);

    // The page became current, or a group was chosen in its list: the journal's status.
    void activate() override;
    // A double click in the journal: the status as the document holds it.
    void openFromJournal();

private:
    enum class Words { Journal, Document, GroupList };
    void openDocument(Words words);
    qint64 docNo() const;
    int lineCount() const;
    int documentStatus();
    void readLines();
    void showHeader(Words words);
    void showGroupChoice();
    void showJournalStatus();
    void showLineCount();
    bool refusedForStatus();
    void storeHours(qint64 seqNo, qint64 account, qint64 hours, qint64 percent);
    void goToLine(qint64 seqNo);
    void setStatus(int status);
    void finishStatusChange(const QString& message, int status, const QString& words);

    void beforePostLine(db::Query& line);
    void N_refresh_lineClick();
    void N_postClick();
    void N_undoClick();
    void N_deleteClick();
    void N_restoreClick();

    PayJournalPage& journal_;
    api::DbLookupCombo* db_list_ae_groups = nullptr;
    QLabel* lbl_doc_ae_num = nullptr;
    QLabel* lbl_status_ae_pay_sp = nullptr;
    QLabel* lbl_teacher = nullptr;
    QLabel* lbl_ae_group_sp_count = nullptr;
    QPushButton* btn_change_status = nullptr;
    QMenu* popup_change_ae_status = nullptr;
    QAction* N_post = nullptr;
    QAction* N_undo = nullptr;
    QAction* N_delete = nullptr;
    QAction* N_restore = nullptr;
    db::Query* z_ae_pay_sp = nullptr;
    api::DbGrid* grid_ae_pay_sp = nullptr;
    api::DbNavigator* nav_ae_pay_sp = nullptr;
    QMenu* popup_ae_pay_sp = nullptr;
    QAction* N_refresh_line = nullptr;
};

}  // namespace extraedu
