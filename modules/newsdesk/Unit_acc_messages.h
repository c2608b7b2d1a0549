#pragma once
// Tfrm_account_messages "Управление новостями": the catering organisation and the
// administrator write, edit, publish and withdraw news for the schools (page "Управление
// новостями"); every user reads the news addressed to them, all, unread or read, and marks
// them read (page "Список новостей"). The editor is the shared dialog Tfrm_message.

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace api {
class DbGrid;
class DbNavigator;
class Tfrm_message;
}  // namespace api
namespace db { class Query; }

class Tfrm_account_messages : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_account_messages(QWidget* parent = nullptr);

    void FormShow();
    // The management list (admin and dorv).
    void loadNewsList();
    // The reader's list in a mode: 0 all, 1 unread, 2 read.
    void loadPrivateNews(int mode);

    void N_add_newsClick();
    void N_edit_newsClick();
    void btn_find_newsClick();
    void btn_mark_newsClick();
    void N_mark_newsClick();
    void N_mark_all_newsClick();
    void grid_pr_newsDblClick();

    QTabWidget* page_news;
    QWidget* tab_moderate;
    QWidget* tab_list;
    db::Query* z_news_list;
    api::DbGrid* grid_news;
    api::DbNavigator* navigator;
    QMenu* popup_news;
    QAction* N_add_news;
    QAction* N_edit_news;
    QRadioButton* radio_all_news;
    QRadioButton* radio_actual_news;
    QRadioButton* radio_non_actual_news;
    QPushButton* btn_find_news;
    QPushButton* btn_mark_news;
    QMenu* popup_mark_news;
    QAction* N_mark_news;
    QAction* N_mark_all_news;
    db::Query* z_private_news;
    api::DbGrid* grid_pr_news;
    db::Query* z_q_type_news;
    db::Query* z_school_list;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool manages() const;  // admin and dorv manage the news
    int mode() const;
    // The editor with its look-ups filled from this window's queries.
    api::Tfrm_message* newEditor(const QString& caption);

    bool opened_ = false;
};
