#pragma once
// The page "Ведомость ОУ": one school building's pay list of one day, read only, reached from
// the day journal. The staff change nothing of it but the document's note; choosing a day or
// building without a document returns to the last one shown.

#include <QDate>
#include <QString>

#include "staff_page.h"

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace api { class DbGrid; class DbLookupCombo; }
namespace db { class Query; }

namespace staffdesk {

class PayListViewPage : public StaffPage {
public:
    explicit PayListViewPage(QWidget* parent = nullptr);

    // Shows the building's pay list of the day in the school of that schema (a school the
    // journal has checked); false, after the not-created message, when there is none.
    bool open(const QString& schema, int corpusId, const QDate& day);

    // The school, building and day shown, the building's name as the list shows it and the
    // number of that day's document (0: none).
    QString schema() const { return schema_; }
    int corpus() const;
    QDate day() const;
    QString corpusName() const;
    int documentNumber();

    // --- handlers ---
    void db_school_corpusCloseUp();
    void analyst_calendarChange();
    void analyst_page_classChange();
    void analyst_page_class_literChange();
    void btn_save_noteClick();   // "Записать"
    void btn_legendClick();      // "Легенда"

    api::DbLookupCombo* db_school_corpus = nullptr;
    db::Query* z_school_corpus = nullptr;
    QDateEdit* analyst_calendar = nullptr;
    QTabBar* analyst_page_class = nullptr;
    QTabBar* analyst_page_class_liter = nullptr;
    QLabel* lbl_doc_no = nullptr;
    QLabel* lbl_status_pay_list = nullptr;
    QPlainTextEdit* analyst_note_memo = nullptr;
    QPushButton* btn_save_note = nullptr;
    QPushButton* btn_legend = nullptr;
    QPushButton* btn_print = nullptr;   // "Печать": the print menu (its owner connects it)
    db::Query* z_analyst_pay_list = nullptr;
    api::DbGrid* Grid_analyst_p_list = nullptr;

private:
    QVariant documentValue(const QString& statement, int corpusId, const QDate& date);
    void fillParallels();
    void fillClasses();
    void loadList();
    // Back to the last building and day shown, after the not-created message.
    void returnToLastGood();

    QString schema_;
    int lastCorpus_ = 0;
    QDate lastDay_;
    bool filling_ = false;
};

}  // namespace staffdesk
