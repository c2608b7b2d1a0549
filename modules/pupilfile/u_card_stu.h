#pragma once
// The pupils' card file of a school ("Картотека учащихся"): two pages with their tabs at
// the bottom, sharing the session's work table human_tmp:
//   card_page.h    CardPage     "Картотека": the school's pupils, the search in the general
//                               card file and the additions
//   import_page.h  ImportPage   "Импорт": pupils from a spreadsheet file

#include <QWidget>

class QTabWidget;

namespace pupilfile {
class CardPage;
class ImportPage;
}  // namespace pupilfile

class Tfrm_card_stu : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_card_stu(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QTabWidget* page_card_stu;
    pupilfile::CardPage* card_;
    pupilfile::ImportPage* import_;
    bool shown_ = false;
};
