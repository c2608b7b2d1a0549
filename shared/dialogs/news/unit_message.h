#pragma once
// Tfrm_message, the news editor: the addressee ("Кому": every school or one), the title, the
// news type and the text. "Сохранить" checks the title and the text and marks itself (tag
// 666) but leaves the editor open: the caller saves when the editor closes, so the user may
// still publish ("Опубликовать") or withdraw ("Снять с публикации"), which mark themselves
// and close. The caller fills the look-ups from its own queries and reads the fields and the
// tags afterwards.

#include <QDialog>

#include "api_export.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_message : public QDialog {
    Q_OBJECT
public:
    // The longest title and text a news item keeps (the news lists show no more).
    static constexpr int kTitleLimit = 200;
    static constexpr int kTextLimit = 4000;

    explicit Tfrm_message(QWidget* parent = nullptr);

    // The checks of "Сохранить": a title, a text, neither longer than the lists show. The
    // first failure is shown as a warning; false then.
    bool checkNews();

    void btn_saveClick();

    DbLookupCombo* db_list_schools;
    QLineEdit* ed_title;
    DbLookupCombo* db_ref_type_news;
    QPlainTextEdit* memo_text;
    QPushButton* btn_save;
    QPushButton* btn_confirm;
    QPushButton* btn_unconfirm;
};

}  // namespace api
