#pragma once
// The page "Отзывы": the messages parents left in their personal area between two days,
// unread ones in bold. The period opens as the document lists' (setListPeriod); "Выбрать
// период" chooses another in the period dialog and reads the list again, "Поиск" reads it for
// the pickers' period. A double click shows the message in the feedback view, where it is
// marked read or unread and its attachment opened; the buttons below mark the current row.
// The search box looks in the column whose title was clicked (the account number at first);
// "Установить" applies its text and "Снять" clears it, neither reads the list again.
// "Печать отзыва" (and "Печать" of the view) prints the message on the Word form "feedback",
// saved into doc/ and opened, and then marks it read; a form no program took (the user is told
// where it was saved) leaves the mark as it was.

#include "reports/word_form.h"
#include "staff_page.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace api { class DbGrid; class SearchColumn; }
namespace db { class Query; }

namespace staffdesk {

class FeedbackPage : public StaffPage {
public:
    explicit FeedbackPage(QWidget* parent = nullptr);

    void prepare() override;   // the period of the document lists
    void activate() override;  // the list, the account number as the search column

    void btn_feedback_searchClick();
    void btn_feedback_periodClick();
    void btn_set_feedback_status_newClick();
    void btn_set_feedback_status_doneClick();
    void grid_feedbackDblClick();
    void btn_feedback_printClick();

    QDateEdit* feedback_beg_date;
    QDateEdit* feedback_end_date;
    QPushButton* btn_feedback_search;
    QPushButton* btn_feedback_period;
    QLabel* lbl_feedback_filter;
    QLineEdit* ed_feedback_filter;
    QPushButton* btn_feedback_filter_set;
    QPushButton* btn_feedback_filter_clear;
    QPushButton* btn_set_feedback_status_new;
    QPushButton* btn_set_feedback_status_done;
    QPushButton* btn_feedback_print;
    db::Query* z_feedback;
    api::DbGrid* grid_feedback;

private:
    void loadList();
    void setStatus(int feedbackId, int status);
    // The list again, on the row of that feedback.
    void reloadOn(int feedbackId);
    int currentId() const;
    // The form's bookmarks from the current row.
    api::WordFormValues formValues() const;
    // Marks the feedback read, reads the list again on its row and prints the values taken
    // from its row before.
    void printFeedback(int feedbackId, const api::WordFormValues& values);

    api::SearchColumn* search_;
};

}  // namespace staffdesk
