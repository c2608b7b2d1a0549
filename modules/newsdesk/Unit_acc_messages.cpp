/*
 * Manages news in two tabs: a management list where news are created, edited and given a status
 * through the shared message editor, and a reader's list filtered into all, unread or read news
 * that can be marked as read. Only logins that manages() accepts see the management tab. Nothing
 * is read until the first show, which is scheduled through the event loop; after that each tab
 * switch re-reads the tab that became current. Every save or status change sends one named
 * statement and the management list is then read again.
 */
#include "Unit_acc_messages.h"

#include <QAction>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "db/query.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "keyboard_layout.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "module_db.h"
#include "news/unit_message.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/grid_columns.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/db_navigator.h"
#include "widgets/named.h"

DORV_REGISTER_CLASS(Tfrm_account_messages);

namespace {

// a failure of either list goes to the message log under the window's name
const api::ModuleDb database{QStringLiteral("newsdesk"), QStringLiteral("frm_account_messages")};

// The values are the radio choices and index the statement table of loadPrivateNews, so their
// order must match it: 0 all, 1 unread, 2 read.
enum Mode { All = 0, Unread = 1, Read = 2 };

}  // namespace

Tfrm_account_messages::Tfrm_account_messages(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_account_messages"));
    setWindowTitle(QStringLiteral("Управление новостями"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    page_news = api::named<QTabWidget>(QStringLiteral("page_news"), this);

    // ---- management
    tab_moderate = api::named<QWidget>(QStringLiteral("tab_moderate"), this);
    z_news_list = new db::Query(QStringLiteral("z_news_list"), this);
    grid_news = new api::DbGrid(QStringLiteral("grid_news"), z_news_list, tab_moderate);
    grid_news->setReadOnly(true);
    grid_news->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup_news = api::named<QMenu>(QStringLiteral("popup_news"), this);
    N_add_news = api::addMenuAction(popup_news, QStringLiteral("Добавить новость"), this, &Tfrm_account_messages::N_add_newsClick);
    N_add_news->setObjectName(QStringLiteral("N_add_news"));
    N_edit_news =
        api::addMenuAction(popup_news, QStringLiteral("Редактировать новость"), this, &Tfrm_account_messages::N_edit_newsClick);
    N_edit_news->setObjectName(QStringLiteral("N_edit_news"));
    grid_news->setContextMenuPolicy(Qt::CustomContextMenu);
    api::connectAction(grid_news, &QWidget::customContextMenuRequested, this,
                       [this](const QPoint& pos) { popup_news->popup(grid_news->viewport()->mapToGlobal(pos)); });
    navigator = api::named<api::DbNavigator>(QStringLiteral("navigator"), tab_moderate);
    navigator->setQuery(z_news_list);
    using N = api::DbNavigator;
    // Only navigation, insert, edit, cancel and refresh are visible; there is no delete button.
    navigator->setVisibleButtons({N::First, N::Prior, N::Next, N::Last, N::Insert, N::Edit, N::Cancel, N::Refresh});
    // the navigator's insert and edit open the editor; no empty row is left in the list
    for (auto [button, handler] : {std::pair{N::Insert, &Tfrm_account_messages::N_add_newsClick},
                                   std::pair{N::Edit, &Tfrm_account_messages::N_edit_newsClick},
                                   std::pair{N::Refresh, &Tfrm_account_messages::loadNewsList}}) {
        // Every receiver of the button's clicked signal is dropped before the form's own handler
        // is connected, so insert and edit open the editor instead of acting on the query's rows.
        QObject::disconnect(navigator->button(button), &QToolButton::clicked, nullptr, nullptr);
        api::connectAction(navigator->button(button), &QToolButton::clicked, this, handler);
    }
    auto* moderate = new QVBoxLayout(tab_moderate);
    moderate->addWidget(grid_news, 1);
    moderate->addWidget(navigator);

    // ---- the reader's list
    tab_list = api::named<QWidget>(QStringLiteral("tab_list"), this);
    radio_all_news = api::named<QRadioButton>(QStringLiteral("radio_all_news"), QStringLiteral("Все"), tab_list);
    radio_actual_news = api::named<QRadioButton>(QStringLiteral("radio_actual_news"), QStringLiteral("Не прочитанные"), tab_list);
    radio_non_actual_news =
        api::named<QRadioButton>(QStringLiteral("radio_non_actual_news"), QStringLiteral("Прочитанные"), tab_list);
    btn_find_news = api::named<QPushButton>(QStringLiteral("btn_find_news"), QStringLiteral("Поиск"), tab_list);
    btn_mark_news = api::named<QPushButton>(QStringLiteral("btn_mark_news"), QStringLiteral("Действие"), tab_list);
    popup_mark_news = api::named<QMenu>(QStringLiteral("popup_mark_news"), this);
    N_mark_news = api::addMenuAction(popup_mark_news, QStringLiteral("Отметить новость как прочитанную"), this,
                                     &Tfrm_account_messages::N_mark_newsClick);
    N_mark_news->setObjectName(QStringLiteral("N_mark_news"));
    N_mark_all_news = api::addMenuAction(popup_mark_news, QStringLiteral("Отметить все новости как прочитанные"), this,
                                         &Tfrm_account_messages::N_mark_all_newsClick);
    N_mark_all_news->setObjectName(QStringLiteral("N_mark_all_news"));
    z_private_news = new db::Query(QStringLiteral("z_private_news"), this);
    grid_pr_news = new api::DbGrid(QStringLiteral("grid_pr_news"), z_private_news, tab_list);
    grid_pr_news->setReadOnly(true);
    grid_pr_news->setEditTriggers(QAbstractItemView::NoEditTriggers);
    api::connectAction(btn_find_news, &QPushButton::clicked, this, &Tfrm_account_messages::btn_find_newsClick);
    api::connectAction(btn_mark_news, &QPushButton::clicked, this, &Tfrm_account_messages::btn_mark_newsClick);
    api::connectAction(grid_pr_news, &QAbstractItemView::doubleClicked, this, &Tfrm_account_messages::grid_pr_newsDblClick);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Фильтр новостей:"), tab_list));
    filter->addWidget(radio_all_news);
    filter->addWidget(radio_actual_news);
    filter->addWidget(radio_non_actual_news);
    filter->addWidget(btn_find_news);
    filter->addWidget(btn_mark_news);
    filter->addStretch();
    auto* list = new QVBoxLayout(tab_list);
    list->addLayout(filter);
    list->addWidget(grid_pr_news, 1);

    page_news->addTab(tab_moderate, QStringLiteral("Управление новостями"));
    page_news->addTab(tab_list, QStringLiteral("Список новостей"));
    // opened_ is still false while the tabs are added here and while FormShow picks the tab, so
    // those changes read nothing.
    api::connectAction(page_news, &QTabWidget::currentChanged, this, [this] {
        if (!opened_) return;
        if (page_news->currentWidget() == tab_moderate) loadNewsList();
        else btn_find_newsClick();
    });

    z_q_type_news = new db::Query(QStringLiteral("z_q_type_news"), this);
    z_school_list = new db::Query(QStringLiteral("z_school_list"), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(page_news);
}

void Tfrm_account_messages::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The load is deferred only while opened_ is false; FormShow sets it after choosing the tab.
    if (opened_) return;
    // through the event loop, so that a failure reaches the application's handler
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

bool Tfrm_account_messages::manages() const {
    const QString user = api::userName();
    // Management rights come from the login name alone, compared exactly with two names.
    return user == QLatin1String("admin") || user == QLatin1String("dorv");
}

// Unread is returned when neither of the other two radios is checked, as before FormShow checks
// one.
int Tfrm_account_messages::mode() const {
    if (radio_all_news->isChecked()) return All;
    if (radio_non_actual_news->isChecked()) return Read;
    return Unread;
}

void Tfrm_account_messages::FormShow() {
    // The radio is set before any list is read, so the first read of the reader's list uses the
    // unread statement.
    radio_actual_news->setChecked(true);
    if (manages()) {
        page_news->setCurrentWidget(tab_moderate);
        loadNewsList();
    } else {
        page_news->setCurrentWidget(tab_list);
        // Other users lose the management tab entirely, not just the focus on it.
        page_news->setTabVisible(page_news->indexOf(tab_moderate), false);
    }
    opened_ = true;
    // opened_ is set before the reader's list is read so later tab switches re-read; the reader's
    // list is read for every user, managers included.
    btn_find_newsClick();
}

void Tfrm_account_messages::loadNewsList() {
    database.open(*z_news_list, QStringLiteral("get_news_list"));
    // The identifier, text, type code and school columns stay in the query for the editor but are
    // hidden in the grid.
    for (const char* hidden : {"x_id_news", "x_text_news", "x_attr", "x_school_name"})
        grid_news->setColumnHiddenByName(QString::fromLatin1(hidden), true);
    api::setColumns(*grid_news, {{"x_date_news", "Дата", 150},
                                 {"x_title_news", "Заголовок новости", 450},
                                 {"x_status", "Статус", 120},
                                 {"x_type", "Тип новости", 100},
                                 {"x_autor", "Автор", 100}});
}

void Tfrm_account_messages::loadPrivateNews(int listMode) {
    // listMode indexes this table directly, so it must be 0, 1 or 2, as mode() returns.
    static const char* const statements[] = {"get_private_news_list", "get_unread_news", "get_read_news"};
    database.prepare(*z_private_news, QString::fromLatin1(statements[listMode]));
    // The user name is bound only when the chosen statement declares x_user_name, compared without
    // case; statements without it run as they are.
    if (z_private_news->paramNames().contains(QStringLiteral("x_user_name"), Qt::CaseInsensitive))
        z_private_news->param(QStringLiteral("x_user_name")).setText(api::userName());
    database.open(*z_private_news);
    grid_pr_news->setColumnHiddenByName(QStringLiteral("x_id_news"), true);
    api::setColumns(*grid_pr_news,
                    {{"x_date_news", "Дата", 150}, {"x_title_news", "Заголовок новости", 450}, {"x_text_news", "Новость", 250}});
}

void Tfrm_account_messages::btn_find_newsClick() {
    const int listMode = mode();
    // Marking applies only to the unread list, so the action button is disabled for the other two.
    btn_mark_news->setEnabled(listMode == Unread);
    loadPrivateNews(listMode);
}

void Tfrm_account_messages::btn_mark_newsClick() { popup_mark_news->popup(QCursor::pos()); }

void Tfrm_account_messages::N_mark_newsClick() {
    // With an empty list nothing is marked, but the list is still re-read.
    if (z_private_news->recordCount() > 0)
        api::Tapi_dm::mark_news_as_readed(int(z_private_news->field(QStringLiteral("x_id_news")).asInteger()), api::userName());
    btn_find_newsClick();
}

void Tfrm_account_messages::N_mark_all_newsClick() {
    // The column index is looked up once and each row is marked by its own x_id_news, one call per
    // row, so 5 unread rows make 5 calls before the single re-read.
    const int id = z_private_news->fieldIndex(QStringLiteral("x_id_news"));
    for (int row = 0; row < z_private_news->recordCount(); ++row)
        api::Tapi_dm::mark_news_as_readed(int(z_private_news->fieldAt(row, id).asInteger()), api::userName());
    btn_find_newsClick();
}

void Tfrm_account_messages::grid_pr_newsDblClick() {
    if (z_private_news->recordCount() == 0) return;
    api::infoTitled(QStringLiteral("Текст новости ") + z_private_news->field(QStringLiteral("x_title_news")).asString(),
                    z_private_news->field(QStringLiteral("x_text_news")).asString());
}

api::Tfrm_message* Tfrm_account_messages::newEditor(const QString& caption) {
    // Each editor gets fresh lookups: the type and school queries are re-read on every call and
    // the first row of each becomes the preset choice.
    auto* editor = api::createRegistered<api::Tfrm_message>(QStringLiteral("Tfrm_message"), this);
    editor->setWindowTitle(caption);
    api::Tapi_dm_lookups::get_type_news(*z_q_type_news);
    editor->db_ref_type_news->setQuery(z_q_type_news, QStringLiteral("id_type"), QStringLiteral("name"));
    if (z_q_type_news->recordCount() > 0) editor->db_ref_type_news->setKeyValue(z_q_type_news->valueAt(0, 0));
    api::Tapi_dm_lookups::get_school_name_list(*z_school_list);
    editor->db_list_schools->setQuery(z_school_list, QStringLiteral("x_edu_org"), QStringLiteral("x_school_name"));
    if (z_school_list->recordCount() > 0) editor->db_list_schools->setKeyValue(z_school_list->valueAt(0, 0));
    api::switchToRussianLayout();
    return editor;
}

void Tfrm_account_messages::N_add_newsClick() {
    std::unique_ptr<api::Tfrm_message> editor(newEditor(QStringLiteral("Создать новость")));
    // The confirm and unconfirm buttons are hidden here; only editing reads their tags.
    editor->btn_confirm->hide();
    editor->btn_unconfirm->hide();
    editor->exec();
    // saved when the editor closes: what it holds then is checked again
    if (api::tagOf(editor->btn_save) == api::kTagConfirmed && editor->checkNews()) {
        // The author is the current login, and the type and school are the lookups' key values.
        auto save = database.statement(QStringLiteral("save_news_action"));
        save->param(QStringLiteral("x_title")).setText(editor->ed_title->text());
        save->param(QStringLiteral("x_news")).setText(editor->memo_text->toPlainText());
        save->param(QStringLiteral("x_autor")).setText(api::userName());
        save->param(QStringLiteral("x_attr")).setInteger(editor->db_ref_type_news->keyValue().toInt());
        save->param(QStringLiteral("x_school_name")).setText(editor->db_list_schools->keyValue().toString());
        database.exec(*save);
    }
    // The editor is freed before the list is re-read, and the list is re-read whether or not
    // anything was saved.
    editor.reset();
    loadNewsList();
}

void Tfrm_account_messages::N_edit_newsClick() {
    // Editing needs a current row; its id is read before the editor opens, so the statements below
    // target the row selected at click time.
    if (z_news_list->recordCount() == 0) return;
    const auto value = [this](const char* field) { return z_news_list->field(QString::fromLatin1(field)); };
    const int id = int(value("x_id_news").asInteger());
    std::unique_ptr<api::Tfrm_message> editor(newEditor(QStringLiteral("Редактировать новость")));
    editor->ed_title->setText(value("x_title_news").asString());
    editor->memo_text->setPlainText(value("x_text_news").asString());
    // The stored type and school replace the first-row presets that newEditor chose.
    editor->db_ref_type_news->setKeyValue(value("x_attr").asInteger());
    editor->db_list_schools->setKeyValue(value("x_school_name").asString());
    editor->exec();
    bool changed = false;
    if (api::tagOf(editor->btn_save) == api::kTagConfirmed && editor->checkNews()) {
        auto update = database.statement(QStringLiteral("update_news_action"));
        update->param(QStringLiteral("x_id_news")).setInteger(id);
        update->param(QStringLiteral("x_title")).setText(editor->ed_title->text());
        update->param(QStringLiteral("x_news")).setText(editor->memo_text->toPlainText());
        update->param(QStringLiteral("x_attr")).setInteger(editor->db_ref_type_news->keyValue().toInt());
        update->param(QStringLiteral("x_school_name")).setText(editor->db_list_schools->keyValue().toString());
        database.exec(*update);
        changed = true;
    }
    // Each status button whose tag is confirmed sends set_status_news, 4 for confirm and 0 for
    // unconfirm; if both are tagged, both are sent in that order and 0 is sent last.
    for (auto [button, status] : {std::pair{editor->btn_confirm, 4}, std::pair{editor->btn_unconfirm, 0}}) {
        if (api::tagOf(button) != api::kTagConfirmed) continue;
        auto set = database.statement(QStringLiteral("set_status_news"));
        set->param(QStringLiteral("x_id_news")).setInteger(id);
        set->param(QStringLiteral("x_status")).setInteger(status);
        database.exec(*set);
        changed = true;
    }
    editor.reset();
    // The management list is re-read only when a statement was sent.
    if (changed) loadNewsList();
}
