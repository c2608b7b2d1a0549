/*
 * Builds and runs the main window: a tool bar and a "Модули" menu generated from the module table,
 * a multi-document area for module windows, and the status panel that the login fills.
 * Construction registers the area and the connection with the api layer, and the destructor
 * unregisters each only if it is still the registered one. FormCreate runs the login, and a
 * successful sign-in calls show_button to reveal the granted modules. The first show checks for an
 * update and the first activation queues the unread-news alert. Every module opens through
 * openModule, which may refuse while a newer version is announced.
 */
#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "aboutbox.h"
#include "app_exception.h"
#include "abort.h"
#include "app_error.h"
#include "desktop.h"
#include "dialog_tag.h"
#include "dm_api.h"
#include "duty_administrator.h"
#include "login.h"
#include "module_table.h"
#include "main_db.h"
#include "logged_action.h"
#include "messages.h"
#include "module_launcher.h"
#include "db/query.h"
#include "session.h"
#include "Unit_select_desk_admin.h"
#include "unit_download_progress.h"
#include "unit_view_actual_news.h"
#include "version_check.h"
#include "window_geometry.h"
#include "user_action.h"
#include "widgets/named.h"

// The build stamps the program's version into its file; GetFileVersion reads it back.
[[maybe_unused]] static const char kFileVersion[] __attribute__((used)) =
    "DORV-FILE-VERSION:" DORV_PROGRAM_VERSION;

// Tool button n and menu item n are both built from row n of the module table, so the loops below
// need exactly one row per button.
static_assert(Tmain_form::kToolButtonCount == kModuleCount, "one tool button per row of the module table");

namespace {

QString programFile() { return QCoreApplication::applicationFilePath(); }

QString localVersion() { return api::Tapi_dm::GetFileVersion(programFile()); }

}  // namespace

Tmain_form::Tmain_form(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("main_form"));
    setWindowTitle(QStringLiteral("main_form"));
    mdi_area = api::named<QMdiArea>(QStringLiteral("mdi_area"), this);
    mdi_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_area);

    auto* st_bar = api::named<QStatusBar>(QStringLiteral("st_bar"), this);
    st_bar_panel0 = api::named<QLabel>(QStringLiteral("st_bar_panel0"), st_bar);
    st_bar_panel0->setMinimumWidth(50);
    st_bar->addWidget(st_bar_panel0, 1);
    setStatusBar(st_bar);

    buildToolBar();
    buildMenus();

    api::setConnection(&connection);
    api::setModuleHost(mdi_area);
    // Queued rather than called directly. check_updates invokes this from inside the show handler,
    // and the quit takes effect only once control returns to the event loop.
    end_application = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
}

Tmain_form::~Tmain_form() {
    // Identity is checked first, so that destroying this form never unregisters an area or
    // connection that another form has registered since.
    if (api::moduleHost() == mdi_area) api::setModuleHost(nullptr);
    if (api::connectionOrNull() == &connection) api::setConnection(nullptr);
}

void Tmain_form::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(32, 32));
    using Handler = void (Tmain_form::*)();
    // Entry i is the handler for table row i + 1. The order must follow the table, since each
    // handler opens a fixed position.
    static constexpr Handler kHandlers[kToolButtonCount] = {
        &Tmain_form::mealrefClick,   &Tmain_form::card_studClick,    &Tmain_form::ToolButton3Click,
        &Tmain_form::move_peopleClick, &Tmain_form::pay_listClick,   &Tmain_form::analystClick,
        &Tmain_form::ToolButton1Click, &Tmain_form::ref_propertyClick, &Tmain_form::ToolButton2Click,
        &Tmain_form::contractsClick, &Tmain_form::ToolButton5Click,  &Tmain_form::ToolButton4Click,
    };
    for (int i = 0; i < kToolButtonCount; ++i) {
        // Module positions are 1-based.
        const ModuleRow& m = moduleRow(i + 1);
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(m.button));
        button->setText(QString::fromUtf8(m.caption));
        button->setToolTip(QString::fromUtf8(m.hint));
        button->setIcon(moduleIcon(m));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        api::connectAction(button, &QToolButton::clicked, this, kHandlers[i]);
        toolButtons_[size_t(i)] = button;
        toolActions_[size_t(i)] = ToolBar1->addWidget(button);
        toolActions_[size_t(i)]->setVisible(false);  // the rights switch them on
    }
}

void Tmain_form::buildMenus() {
    modules = menuBar()->addMenu(QStringLiteral("Модули"));
    modules->setObjectName(QStringLiteral("modules"));
    for (int i = 0; i < kToolButtonCount; ++i) {
        const ModuleRow& m = moduleRow(i + 1);
        QAction* item = modules->addAction(QString::fromUtf8(m.menuCaption));
        item->setObjectName(QString::fromLatin1(m.menuItem));
        if (m.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(m.shortcut)));
        // Disabled and hidden until show_button grants the module; while the action is disabled,
        // its shortcut cannot fire either.
        item->setEnabled(false);
        item->setVisible(false);
        // Copied into the lambda by value. The lambda runs long after the loop, so capturing i by
        // reference would not give the right position.
        const int position = i + 1;
        api::connectAction(item, &QAction::triggered, this, [this, position] { openModule(position); });
        moduleItems_[size_t(i)] = item;
    }

    QMenu* windows = menuBar()->addMenu(QStringLiteral("Окна"));
    windows->setObjectName(QStringLiteral("N3"));
    api::addMenuAction(windows, QStringLiteral("Каскад"), this, &Tmain_form::N4Click)->setObjectName(QStringLiteral("N4"));
    api::addMenuAction(windows, QStringLiteral("Мозайка"), this, &Tmain_form::N5Click)->setObjectName(QStringLiteral("N5"));
    api::addMenuAction(windows, QStringLiteral("Закрыть все"), this, &Tmain_form::N6Click)->setObjectName(QStringLiteral("N6"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    help->setObjectName(QStringLiteral("N2"));
    api::addMenuAction(help, QStringLiteral("О программе"), this, &Tmain_form::N1Click)->setObjectName(QStringLiteral("N1"));
    api::addMenuAction(help, QStringLiteral("Руководство пользователя "), this, &Tmain_form::N16Click)
        ->setObjectName(QStringLiteral("N16"));
}

Tmain_form::Module Tmain_form::module(int position) {
    const ModuleRow& m = moduleRow(position);
    return {QString::fromLatin1(m.button), QString::fromLatin1(m.package), m.adminFolder, QString::fromLatin1(m.className)};
}

QToolButton* Tmain_form::toolButton(int position) const {
    // Positions outside 1..kToolButtonCount give nullptr instead of indexing past the array, e.g.
    // position 13 or 0.
    return position >= 1 && position <= kToolButtonCount ? toolButtons_[size_t(position - 1)] : nullptr;
}

QAction* Tmain_form::toolButtonAction(int position) const {
    return position >= 1 && position <= kToolButtonCount ? toolActions_[size_t(position - 1)] : nullptr;
}

QAction* Tmain_form::moduleMenuItem(int position) const {
    return position >= 1 && position <= kToolButtonCount ? moduleItems_[size_t(position - 1)] : nullptr;
}

bool Tmain_form::isToolButtonShown(int position) const {
    const QAction* action = toolButtonAction(position);
    // Visibility lives on the tool bar action, because a widget added to a QToolBar is shown and
    // hidden through that action.
    return action && action->isVisible();
}

QString Tmain_form::statusText() const { return st_bar_panel0->text(); }

void Tmain_form::setStatusText(const QString& text) { st_bar_panel0->setText(text); }

bool Tmain_form::FormCreate() {
    first_run = 1;
    const QDir program(api::programDir());
    // mkpath also succeeds when the folder exists, so repeated starts do not fail here; the result
    // is not checked.
    program.mkpath(QStringLiteral("updates"));
    program.mkpath(QStringLiteral("doc"));
    // doc/ is scratch space for attachments opened by the modules: emptied at each start
    QDir doc(program.filePath(QStringLiteral("doc")));
    // Only files, hidden and system ones included, are removed; subfolders and their contents
    // stay.
    for (const QString& name : doc.entryList(QDir::Files | QDir::Hidden | QDir::System))
        doc.remove(name);

    Tfrm_login login(this);
    login.exec();
    // Returns false when the login set endsProcess, telling the caller that no session was opened.
    return !login.endsProcess();
}

// --- rights --------------------------------------------------------------------------------

void Tmain_form::show_button() {
    try {
        const QString user = connection.user();
        auto query = mainDb.statement(QStringLiteral("show_button"));
        // Rights are looked up under the user name of the connection that the login just opened.
        query->param(QStringLiteral("username")).setText(user);
        mainDb.open(*query);
        for (query->first(); !query->eof(); query->next()) {
            const int position = int(query->field(QStringLiteral("module_indx")).asInteger());
            // Rows outside 1..12, or for a module that does not serve this user, are skipped, so
            // the lookups below never get nullptr. A position listed twice only sets the same
            // flags again.
            if (position < 1 || position > kToolButtonCount || !moduleServes(moduleRow(position), user)) continue;
            toolButtonAction(position)->setVisible(true);
            moduleMenuItem(position)->setEnabled(true);
            moduleMenuItem(position)->setVisible(true);
        }
    } catch (...) {
        // no rights, no modules: nothing to tell the user
    }
}

void Tmain_form::showAsLastLeft() { ::showAsLastLeft(*this); }

void Tmain_form::closeEvent(QCloseEvent* event) {
    // Saving the window place runs guarded, so a failure there does not keep the base close
    // handling from running.
    api::runGuarded([this] { keepWindowPlace(*this); });
    QMainWindow::closeEvent(event);
}

// --- modules -------------------------------------------------------------------------------

void Tmain_form::openModule(int position) {
    const ModuleRow& m = moduleRow(position);
    // Gated modules do not open while a newer version is announced; is_soft_updated has already
    // shown the warning.
    if (m.gated && !is_soft_updated()) api::abortSilently();
    // Opening position 6 under the dorv login first asks for the duty administrator. Cancelling
    // that choice still opens the module, with the previous desk_admin_ values kept.
    if (position == 6 && api::userName() == QLatin1String("dorv")) choose_desk_admin();
    // Lets pending events, such as repainting after a closed dialog, run before the plug-in is
    // loaded.
    QCoreApplication::processEvents();
    api::load_module(api::packagePath(QString::fromLatin1(m.package), m.adminFolder));
    api::show_form_module(QString::fromLatin1(m.className));
}

void Tmain_form::mealrefClick() { openModule(1); }
void Tmain_form::card_studClick() { openModule(2); }
void Tmain_form::ToolButton3Click() { openModule(3); }
void Tmain_form::move_peopleClick() { openModule(4); }
void Tmain_form::pay_listClick() { openModule(5); }
void Tmain_form::analystClick() { openModule(6); }
void Tmain_form::ToolButton1Click() { openModule(7); }
void Tmain_form::ref_propertyClick() { openModule(8); }
void Tmain_form::ToolButton2Click() { openModule(9); }
void Tmain_form::contractsClick() { openModule(10); }
void Tmain_form::ToolButton5Click() { openModule(11); }
void Tmain_form::ToolButton4Click() { openModule(12); }

// --- windows and help ------------------------------------------------------------------------

void Tmain_form::N4Click() { mdi_area->cascadeSubWindows(); }

void Tmain_form::N5Click() { mdi_area->tileSubWindows(); }

void Tmain_form::N6Click() {
    // subWindowList returns a copy of the list, so closing windows does not change the list being
    // walked.
    for (QMdiSubWindow* window : mdi_area->subWindowList()) window->close();
}

void Tmain_form::N1Click() {
    Tfrm_aboutbox box(this);
    box.exec();
}

void Tmain_form::N16Click() {
    api::desktop().open(QDir(api::programDir()).filePath(QStringLiteral("manual.doc")));
}

// --- show and activation -----------------------------------------------------------------------

void Tmain_form::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent arrives on every show, including restore from minimised; the flag limits FormShow
    // to the first one.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

bool Tmain_form::event(QEvent* event) {
    // Every activation reaches FormActivate, which decides for itself whether the news check is
    // still due.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QMainWindow::event(event);
}

void Tmain_form::FormShow() {
    try {
        check_updates();
    } catch (...) {
        // a failed check leaves the program as it is; the user sees why
        api::handleException(std::current_exception());
    }
    const QString user = api::userName();
    // Only the admin and dorv logins get the managing tooltip on button 10; everyone else gets the
    // viewing one.
    const bool manages = user == QLatin1String("admin") || user == QLatin1String("dorv");
    toolButton(10)->setToolTip(manages ? QStringLiteral("Управление новостями")
                                       : QStringLiteral("Просмотр списка новостей"));
}

void Tmain_form::FormActivate() {
    // The alert is modal: it runs once the activation has been handled.
    if (first_run != 1 || newsCheckQueued_) return;
    // Set before queuing, so activations that arrive before the timer fires do not queue a second
    // check.
    newsCheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        api::runGuarded([this] {
            // first_run is tested again in case check_messages already ran by another path before
            // the timer fired.
            if (first_run == 1) check_messages();
        });
    });
}

// --- updates -----------------------------------------------------------------------------------

QString Tmain_form::installer_file_name() {
    // The path is fixed, so each download replaces the installer left by the previous one.
    return QDir(api::programDir()).filePath(QStringLiteral("updates/setup-dorv.exe"));
}

void Tmain_form::readVersionRecord(QString& version, QString& url, QString* sha256) {
    auto query = mainDb.statement(QStringLiteral("check_updates"));
    mainDb.open(*query);
    // With no row, the out-parameters are left exactly as the caller passed them.
    if (query->recordCount() == 0) return;  // nothing announced
    version = query->field(QStringLiteral("version")).asString();
    url = query->field(QStringLiteral("url")).asString();
    // Normalised to trimmed lower case, to compare with the lower-case hex that QByteArray::toHex
    // produces.
    if (sha256) *sha256 = query->field(QStringLiteral("sha256")).asString().trimmed().toLower();
}

// The installer runs only as published: fetched over HTTPS, complete, and with the SHA-256
// published beside the version. It is written under a temporary name and takes its own name
// only once checked, so a failed or forged download never sits where it would be started.
void Tmain_form::check_updates() {
    QString version, url, sha256;
    readVersionRecord(version, url, &sha256);
    // Nothing happens unless the announced version is newer than the one read from this
    // executable.
    if (!is_announced_version_newer(version, localVersion())) return;

    const QString installer = installer_file_name();
    // Every failure below goes through here: it shows the message, logs it under frm_main, then
    // calls api::abortSilently.
    auto fail = [this](const QString& reason) {
        const QString message = QStringLiteral("Во время загрузки обновления произошла ошибка ") + reason +
                                QStringLiteral(". Обновление не установлено.");
        api::error(message);
        api::logFailure(message, QStringLiteral("frm_main"));
        api::abortSilently();
    };
    const QUrl address(url);
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("адрес обновления не защищён (нужен https://): ") + url);
    // Exactly 64 lower-case hex digits, the length of a SHA-256 digest in hex. An empty column
    // fails here, before anything is fetched.
    static const QRegularExpression hexDigest(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hexDigest.match(sha256).hasMatch())
        fail(QStringLiteral("для версии ") + version + QStringLiteral(" не опубликована контрольная сумма SHA-256"));

    QFile::remove(installer);  // an older download is never started in place of this one
    QSaveFile file(installer);
    // With the fallback off, QSaveFile writes only to a temporary file. If none can be created,
    // open fails instead of writing straight to the installer name.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw api::AppError(QStringLiteral("Не удалось создать файл ") + installer + u' ' + file.errorString());

    QCryptographicHash digest(QCryptographicHash::Sha256);
    Tfrm_download_alert alert(this);
    alert.show();
    // Gives the alert a chance to paint before the download blocks.
    QCoreApplication::processEvents();
    QString failure;
    // Download errors are kept as text rather than passed on, so the alert is closed and the
    // partial file dropped before fail runs.
    try {
        alert.download(address, file, digest);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    alert.close();
    // failure stays a null QString until some step fails, which is why isNull is tested
    // throughout.
    if (failure.isNull()) {
        // The hash covers exactly the bytes the download fed into digest.
        const QString got = QString::fromLatin1(digest.result().toHex());
        if (got != sha256)
            failure = QStringLiteral("загруженный файл не совпадает с опубликованным: его SHA-256 ") + got +
                      QStringLiteral(", опубликована ") + sha256;
    }
    // commit gives the temporary file the installer's name, and runs only after the digest
    // matched.
    if (failure.isNull() && !file.commit()) failure = QStringLiteral("не удалось сохранить файл: ") + file.errorString();
    if (!failure.isNull()) {
        // Discards the temporary file, so nothing is left under the installer name.
        file.cancelWriting();
        fail(failure);
    }
    // Starts the installer with the /S argument, then ends the program through end_application.
    api::desktop().start(installer, {QStringLiteral("/S")});
    end_application();
}

bool Tmain_form::is_soft_updated() {
    QString version, url;
    readVersionRecord(version, url);
    // Only the version is compared here; the digest is not read.
    if (is_announced_version_newer(version, localVersion())) {
        api::warning(QStringLiteral("Обнаружена устаревшая версия программы.\rДля корректной работы просим вас "
                                    "выйти из программы и запустить ее снова для того, чтобы произошло "
                                    "автообновление. "));
        return false;
    }
    return true;
}

// --- news --------------------------------------------------------------------------------------

void Tmain_form::check_messages() {
    // Cleared first, so even a failing query counts as this run's one check.
    first_run = 0;
    const QString user = api::userName();
    // one statement per login: the administrator and the staff see only the service news
    // (x_attr = 2), everyone else every news item of theirs
    auto query = mainDb.statement(QStringLiteral("check_messages"));
    query->param(QStringLiteral("x_user_name")).setText(user);
    mainDb.open(*query);
    // Only the query's current row after open is shown; further unread news is not shown by this
    // call.
    if (query->recordCount() > 0) {
        const int id = int(query->field(QStringLiteral("x_id_news")).asInteger());
        Tfrm_show_actual_news news(this);
        news.setWindowTitle(QStringLiteral("Уважаемый пользователь, у вас имеется непрочитанная новость"));
        news.lbl_title->setText(query->field(QStringLiteral("x_title_news")).asString());
        news.memo_text_news->setPlainText(query->field(QStringLiteral("x_text_news")).asString());
        news.exec();
        // The news is marked read only when the view button carries the confirmed tag; any other
        // way out leaves it unread.
        if (api::tagOf(news.btn_view) == api::kTagConfirmed) api::Tapi_dm::mark_news_as_readed(id, user);
        // The two tags are tested independently, so one dialog run can both mark the news read and
        // open the news package.
        if (api::tagOf(news.btn_show_news) == api::kTagConfirmed) {
            QCoreApplication::processEvents();
            api::load_module(api::packagePath(QStringLiteral("pkg_newsdesk")));
            api::show_form_module(QStringLiteral("tfrm_account_messages"));
        }
    }
    query->close();
}

// --- duty administrator --------------------------------------------------------------------------

void Tmain_form::get_desk_admin(db::Query& query) {
    mainDb.open(query, QStringLiteral("get_desk_admin"));
}

void Tmain_form::choose_desk_admin() {
    Tfrm_desk_men dialog(this);
    // The dialog's own query is filled before exec, so its list is ready when the dialog opens.
    get_desk_admin(*dialog.z_adm_list);
    dialog.exec();
    if (api::tagOf(dialog.btn_select_adm) == api::kTagConfirmed) {
        db::Query& list = *dialog.z_adm_list;
        // With an empty list, a confirmed choice clears every field to an empty value instead of
        // reading a row that does not exist.
        const bool any = list.recordCount() > 0;
        // Reads from the query's current row.
        auto text = [&](const char* name) { return any ? list.field(QString::fromLatin1(name)).asString() : QString(); };
        desk_admin_full_name = text("full_name");
        desk_admin_pasport_ser = text("pasport_ser");
        desk_admin_pasport_num = text("pasport_num");
        desk_admin_date_released = any ? list.field(QStringLiteral("date_released")).asDate() : QDate();
        desk_admin_org_released = text("org_released");
        // The same values go to the api layer, where code without access to the main form can read
        // them.
        api::setDutyAdministrator({desk_admin_full_name, desk_admin_pasport_ser, desk_admin_pasport_num,
                                   desk_admin_date_released, desk_admin_org_released});
    }
    // Closed whether or not a choice was confirmed.
    dialog.z_adm_list->close();
}
