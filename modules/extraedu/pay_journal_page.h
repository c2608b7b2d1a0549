#pragma once
// "Ведомость оплаты": the month's pay list documents, one per group. "Выбрать" reads the
// period chosen (offering to create its documents when there are none, else going back to
// the period read before); "Обновить список групп" brings the period's documents up to the
// groups; "Записать" stores the note of the current document. A double click opens the
// document on the page "Документы".

#include <functional>

#include "ae_page.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace api { class DbGrid; class DbLookupCombo; }
namespace db { class Query; }

namespace extraedu {

class FilterRow;

class PayJournalPage : public AePage {
public:
    explicit PayJournalPage(QWidget* parent = nullptr);

    // The window opens: this year and month.
    void prepare() override;
    void activate() override;

    int month() const;
    int year() const;
    db::Query* journal() const { return z_ae_journal; }
    // Reads the journal of the chosen period again and makes the document current again.
    void readAgainAt(qint64 docNo);
    // Reads the journal as its page's activation does, unless it was read: the documents page
    // opened before the journal's page has the month's first document to show.
    void readUnlessRead();

    std::function<void()> openDocument;  // a double click on a row

private:
    void readJournal();
    void rememberPeriod();
    void createDocuments();
    void Button1Click();
    void Button2Click();
    void N11Click();

    db::Query* z_months = nullptr;
    api::DbLookupCombo* db_months = nullptr;
    QLineEdit* ed_year = nullptr;
    QPushButton* Button1 = nullptr;
    db::Query* z_ae_journal = nullptr;
    api::DbGrid* grid_ae_journal = nullptr;
    QMenu* popup_ae_journal = nullptr;
    QAction* N11 = nullptr;
    QPlainTextEdit* memo_note = nullptr;
    QPushButton* Button2 = nullptr;
    FilterRow* filter_ = nullptr;
    int readMonth_ = 0;
    int readYear_ = 0;
};

}  // namespace extraedu
