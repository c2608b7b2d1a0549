#pragma once
// The page "Документы" (its tab is hidden: no user reaches it yet): the school's class
// movement documents of a month, newest first, and the roll-back of every document after the
// chosen one (entry_return_to_docnum).

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace api {
class DbGrid;
class DbLookupCombo;
}  // namespace api
namespace db { class Query; }

namespace pupilflow {

class DocumentsPage : public QWidget {
    Q_OBJECT
public:
    explicit DocumentsPage(QWidget* parent = nullptr);

    // The month list of the year box and the current month (at opening).
    void prepare();
    void btn_show_docsClick();
    void btn_return_to_docClick();

    QLineEdit* ed_year;
    api::DbLookupCombo* db_months;
    db::Query* z_months;
    QPushButton* btn_show_docs;
    api::DbGrid* grid_move_docs;
    db::Query* z_move_docs;
    QPushButton* btn_return_to_doc;
};

}  // namespace pupilflow
