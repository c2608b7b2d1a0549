// The main window: rights, the module launcher and its version gate, the start-up folders,
// the Windows and Help menus. The window is on screen and used as the user uses it: tool
// buttons are clicked, menus of the menu bar opened and their items chosen.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

#include <optional>
#include <QImage>
#include <QMenu>
#include <QSet>

#include <QFileInfo>

#include "abort.h"
#include "Unit_select_desk_admin.h"
#include "db/statement_catalogue.h"
#include "pg_connect.h"
#include "aboutbox.h"
#include "frm_main.h"
#include "login.h"
#include "main_test_env.h"
#include "main_window_on_screen.h"
#include "module_launcher.h"
#include "db/query.h"
#include "registry.h"
#include "session.h"
#include "today.h"

namespace {

using testsupport::chooseFromMenuBar;

// The logins whose rights the tests change, kept aside and given back afterwards.
const char* kRightsKept = "('school_001', 'school_002', 'chgard_003', 'dorv', 'dorv_technolog', 'admin')";

// Tests of this fixture rewrite admin.user_rights. The constructor copies the rows of the logins
// in kRightsKept into a backup table, and the destructor deletes those logins' rows and reinserts
// the copies, so every test starts from the demo's rights.
class MainWindowTest : public MainProgramTest {
protected:
    MainWindowTest() {
        // The backup table is dropped first, so a table left over from an interrupted run does not
        // make the create fail.
        testsupport::superuserExec(QStringLiteral(
            "drop table if exists public.main_tests_rights_backup; "
            "create table public.main_tests_rights_backup as select * from admin.user_rights "
            "where user_name in %1").arg(QString::fromLatin1(kRightsKept)));
    }
    ~MainWindowTest() override {
        testsupport::superuserExec(QStringLiteral(
            "delete from admin.user_rights where user_name in %1; "
            "insert into admin.user_rights select * from public.main_tests_rights_backup; "
            "drop table public.main_tests_rights_backup").arg(QString::fromLatin1(kRightsKept)));
    }
    // Replaces every right of the login with the given VALUES tuples, such as "('school_002', 7,
    // 1)". The login argument only chooses which rows are deleted; each tuple names its own user.
    void grant(const QString& rows, const QString& login = QStringLiteral("school_002")) {
        testsupport::superuserExec(QStringLiteral("delete from admin.user_rights where user_name = '%1'; "
                                                  "insert into admin.user_rights (user_name, module_indx, value) values ")
                                       .arg(login) +
                                   rows);
    }
    // The windows the launcher opened inside the main window.
    static QStringList childClasses(Tmain_form& main) {
        // Class names of the widgets inside the MDI subwindows, in subwindow order; a subwindow
        // without a widget is skipped.
        QStringList names;
        for (QMdiSubWindow* w : main.mdi_area->subWindowList())
            if (w->widget()) names << QString::fromLatin1(w->widget()->metaObject()->className());
        return names;
    }
    // The main window on screen after the login signed in.
    void open(Tmain_form& main, const QString& login) {
        // Messages shown while signing in and showing the window are cleared, so later checks see
        // only what the test's own actions caused.
        signIn(main, login);
        showSignedIn(main);
        messages->clear();
    }
    // The tool buttons on screen and the "Модули" items offered (shown and enabled), by name;
    // an item is never shown disabled nor enabled hidden.
    static QStringList shownButtons(Tmain_form& main) {
        // Walks positions 1 to kToolButtonCount, checks on each that the window's own flag agrees
        // with what is really visible, and collects the names of the shown buttons in position
        // order.
        QStringList names;
        for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
            EXPECT_EQ(main.isToolButtonShown(position), main.toolButton(position)->isVisible()) << position;
            if (main.isToolButtonShown(position)) names << main.toolButton(position)->objectName();
        }
        return names;
    }
    static QStringList offeredItems(Tmain_form& main) {
        QStringList names;
        // The menu is opened so that actionGeometry is valid: a visible item must have a real
        // rectangle and a hidden one an invalid one. The menu is hidden again afterwards.
        testsupport::openMenu(main, QStringLiteral("modules"));
        for (QAction* item : main.modules->actions()) {
            EXPECT_EQ(item->isVisible(), item->isEnabled()) << item->objectName().toStdString();
            EXPECT_EQ(main.modules->actionGeometry(item).isValid(), item->isVisible()) << item->objectName().toStdString();
            if (item->isVisible() && item->isEnabled()) names << item->objectName();
        }
        main.modules->hide();
        return names;
    }
};

// Each kind of login with the demo's rights (the administrator also granted the staff
// workstation, a school every module): its tool bar and its "Модули" menu offer the same
// modules, those its rights grant among the ones its statements serve.
struct LoginModules {
    // Login under test; its expected buttons and items are listed in position order.
    const char* login;
    const char* extraRights;  // granted on top of the demo's, or every module ("all")
    QStringList buttons;
    QStringList items;
};

// school_002, given every right, is offered the same six modules as school_001, so rights beyond
// the modules its statements serve add nothing. admin gets module 6 on top of its demo rights.
const LoginModules kLoginModules[] = {
    {"school_001", nullptr,
     {"card_stud", "move_people", "pay_list", "ToolButton1", "ref_property", "account_messages"},
     {"N8", "N7", "N9", "N15", "C2", "N12"}},
    {"chgard_003", nullptr,
     {"card_stud", "move_people", "pay_list", "ToolButton1", "ref_property", "account_messages"},
     {"N8", "N7", "N9", "N15", "C2", "N12"}},
    {"school_002", "all",
     {"card_stud", "move_people", "pay_list", "ToolButton1", "ref_property", "account_messages"},
     {"N8", "N7", "N9", "N15", "C2", "N12"}},
    {"dorv", nullptr,
     {"mealref", "analyst", "ref_property", "account_messages", "ToolButton4"},
     {"C1", "N10", "C2", "N12", "N14"}},
    {"dorv_technolog", nullptr, {"ToolButton5"}, {"N13"}},
    {"admin", "6",
     {"ToolButton3", "ref_property", "ToolButton2", "account_messages"},
     {"Y1", "C2", "N11", "N12"}},
};

// A null extraRights grants nothing. "all" grants modules 1 to 12, and any other text is taken as
// one module index. The upsert sets the value to 1 on rows that already exist instead of failing
// on the duplicate key.
void grantExtra(const LoginModules& c) {
    if (!c.extraRights) return;
    const QString login = QString::fromLatin1(c.login);
    if (QLatin1String(c.extraRights) == QLatin1String("all")) {
        testsupport::superuserExec(QStringLiteral(
            "insert into admin.user_rights (user_name, module_indx, value) select '%1', m, 1 from generate_series(1, 12) m "
            "on conflict (user_name, module_indx) do update set value = 1").arg(login));
        return;
    }
    testsupport::superuserExec(QStringLiteral(
        "insert into admin.user_rights (user_name, module_indx, value) values ('%1', %2, 1) "
        "on conflict (user_name, module_indx) do update set value = 1").arg(login, QString::fromLatin1(c.extraRights)));
}

// Before sign-in no button is shown and every menu item is hidden and disabled. Button p and menu
// item p, counting from 1, sit at the same position, and item p is the menu's action p-1.
TEST_F(MainWindowTest, NothingIsAvailableBeforeSignIn) {
    Tmain_form main;
    EXPECT_EQ(main.objectName(), QStringLiteral("main_form"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("main_form"));
    const char* buttons[] = {"mealref", "card_stud", "ToolButton3", "move_people", "pay_list", "analyst",
                             "ToolButton1", "ref_property", "ToolButton2", "account_messages", "ToolButton5", "ToolButton4"};
    const char* items[] = {"C1", "N8", "Y1", "N7", "N9", "N10", "N15", "C2", "N11", "N12", "N13", "N14"};
    ASSERT_EQ(main.modules->actions().size(), Tmain_form::kToolButtonCount);
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        EXPECT_EQ(main.toolButton(position)->objectName(), QLatin1String(buttons[position - 1]));
        EXPECT_FALSE(main.isToolButtonShown(position)) << position;
        EXPECT_EQ(main.moduleMenuItem(position), main.modules->actions().at(position - 1));
        EXPECT_EQ(main.moduleMenuItem(position)->objectName(), QLatin1String(items[position - 1]));
        EXPECT_FALSE(main.moduleMenuItem(position)->isVisible());
        EXPECT_FALSE(main.moduleMenuItem(position)->isEnabled());
    }
}

// Each button shows its own picture with its caption under it and its hint; the menu names
// each module once.
TEST_F(MainWindowTest, EveryToolButtonHasItsOwnIconCaptionAndHint) {
    // Pictures are compared as images rendered at the tool bar's icon size. The three sets holding
    // exactly kToolButtonCount entries proves that all captions, all hints and all menu texts
    // differ.
    Tmain_form main;
    QSet<QString> captions, hints, items;
    QList<QImage> pictures;
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        const QToolButton* button = main.toolButton(position);
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->text().trimmed().isEmpty());
        EXPECT_FALSE(button->toolTip().trimmed().isEmpty());
        captions << button->text();
        hints << button->toolTip();
        items << main.moduleMenuItem(position)->text();
        ASSERT_FALSE(button->icon().isNull());
        const QImage picture = button->icon().pixmap(main.ToolBar1->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_FALSE(pictures.contains(picture)) << "the same picture as another button";
        pictures << picture;
    }
    EXPECT_EQ(captions.size(), Tmain_form::kToolButtonCount);
    EXPECT_EQ(hints.size(), Tmain_form::kToolButtonCount);
    EXPECT_EQ(items.size(), Tmain_form::kToolButtonCount);
}

// For each login, the buttons and menu items offered must match its row in kLoginModules, and at
// every position the button and the item are shown together or not at all.
TEST_F(MainWindowTest, EachLoginIsOfferedTheModulesItsRightsAllowAndItsStatementsServe) {
    for (const LoginModules& c : kLoginModules) {
        const QString login = QString::fromLatin1(c.login);
        SCOPED_TRACE(login.toStdString());
        grantExtra(c);
        Tmain_form main;
        open(main, login);
        EXPECT_EQ(shownButtons(main), c.buttons);
        EXPECT_EQ(offeredItems(main), c.items);
        for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position)
            EXPECT_EQ(main.isToolButtonShown(position), main.moduleMenuItem(position)->isVisible())
                << "the button and the item of module " << position << " go together";
    }
}

// Module 7 is granted to school_002 and taken from school_001. school_001 must not see it, which
// shows that rights are read per login.
TEST_F(MainWindowTest, RightsOfOtherLoginsAreNotShown) {
    grant(QStringLiteral("('school_002', 7, 1)"));
    testsupport::superuserExec(QStringLiteral("delete from admin.user_rights where user_name = 'school_001' and module_indx = 7"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    EXPECT_FALSE(main.isToolButtonShown(7));
    EXPECT_FALSE(main.toolButton(7)->isVisible());
    EXPECT_FALSE(main.moduleMenuItem(7)->isEnabled());
}

// The announced version equals the program's, so the version gate lets the module open. Each click
// adds a window, and the newest one is active and maximized.
TEST_F(MainWindowTest, ModuleButtonOpensItsWindowInsideTheMainWindowEveryClick) {
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    for (int click = 1; click <= 2; ++click) {
        clickToolButton(main, QStringLiteral("ref_property"));
        ASSERT_EQ(main.mdi_area->subWindowList().size(), click);
        // the window just opened is the active one, maximized (the one before it is restored)
        EXPECT_EQ(main.mdi_area->activeSubWindow(), main.mdi_area->subWindowList().last()) << click;
        EXPECT_TRUE(main.mdi_area->subWindowList().last()->isMaximized()) << click;
    }
    EXPECT_EQ(childClasses(main), (QStringList{QStringLiteral("Tfrm_ref_property"), QStringLiteral("Tfrm_ref_property")}));
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    // Loading a module must leave the working directory at the program folder.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath()) << "loading a module returns to the program folder";

    chooseFromMenuBar(main, QStringLiteral("N3"), QStringLiteral("N6"));  // "Окна" / "Закрыть все"
    // Closed subwindows are deleted only through posted deferred deletes; flushing them makes the
    // subwindow list empty at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdi_area->subWindowList().isEmpty());
}

// The packages of the module table whose modules are not written yet. A module that gets
// built leaves this list; a row added to the table is built or joins it.
const QStringList kNotYetBuilt = {};

// The shared object a window's class is compiled into.
QString fileOfClass(const QWidget& window) {
    // dladdr locates the shared object containing the class's meta-object. The canonical path can
    // be compared with the plug-in's canonical path; an empty string is returned when dladdr finds
    // nothing.
    Dl_info info{};
    if (!dladdr(window.metaObject(), &info) || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

// The working day of a school's meal accounting: a day whose pay list is there and posted.
struct PinnedDay {
    // Pins today to the latest pay-list date with status 4, so school modules open on a day that
    // has a posted pay list. The destructor clears the pinned date with a default QDate.
    explicit PinnedDay(db::Connection& connection) {
        db::Query day(&connection);
        day.setSql(QStringLiteral("select max(entry_date) from pay_list where status = 4"));
        day.open();
        api::setToday(day.field(0).asDate());
    }
    ~PinnedDay() { api::setToday({}); }
};

// Every module a login is offered opens from its tool button and from its "Модули" item,
// as the window of its row's class, which the row's plug-in registered; over the logins of
// the demo every row of the table opens, and every package this build makes has its row.
TEST_F(MainWindowTest, EveryButtonAndMenuItemALoginIsOfferedOpensTheWindowItNames) {
    // DORV_BUILT_MODULES is a comma-separated list of the packages this build made. Empty parts
    // are skipped, so an empty definition gives an empty list, which the assertion rejects.
    const QStringList built = QStringLiteral(DORV_BUILT_MODULES).split(u',', Qt::SkipEmptyParts);
    ASSERT_FALSE(built.isEmpty());
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    // the staff workstation asks for the duty administrator first
    ModalDriver<Tfrm_desk_men> dutyAdmin([](Tfrm_desk_men* dialog) { testsupport::click(*dialog, QStringLiteral("btn_select_adm")); });

    QStringList opened;
    for (const LoginModules& c : kLoginModules) {
        const QString login = QString::fromLatin1(c.login);
        SCOPED_TRACE(login.toStdString());
        grantExtra(c);
        Tmain_form main;
        open(main, login);
        // Only school logins get a pinned day. The optional ends with each iteration, so today is
        // cleared before the next login.
        std::optional<PinnedDay> pinned;
        if (db::loginKind(login) == QLatin1String("school")) pinned.emplace(main.connection);

        for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
            if (!main.isToolButtonShown(position)) continue;
            const Tmain_form::Module m = Tmain_form::module(position);
            SCOPED_TRACE(m.package.toStdString());
            const QString plugin = api::packagePath(m.package, m.adminFolder);
            ASSERT_TRUE(built.contains(m.package)) << "offered but not built";
            ASSERT_TRUE(QFileInfo::exists(plugin)) << plugin.toStdString() << " is not in the program folder";
            const QString item = main.moduleMenuItem(position)->objectName();
            // Each module is opened twice, once by its tool button and once by its menu item.
            // After each way exactly one window must appear, of the row's class (compared without
            // case) and compiled into the row's plug-in, and all windows are closed before the
            // next way.
            for (const QString& way : {QStringLiteral("tool button ") + m.button, QStringLiteral("menu item ") + item}) {
                if (way.startsWith(QLatin1String("tool button"))) clickToolButton(main, m.button);
                else chooseFromMenuBar(main, QStringLiteral("modules"), item);
                // Warnings are allowed here; only an error message fails the way that caused it.
                for (const auto& shown : messages->shown())
                    EXPECT_NE(shown.icon, api::MessageIcon::Error) << way.toStdString() << ": " << shown.text.toStdString();
                messages->clear();
                ASSERT_EQ(main.mdi_area->subWindowList().size(), 1) << way.toStdString() << " opened no window";
                QWidget* window = main.mdi_area->subWindowList().first()->widget();
                ASSERT_NE(window, nullptr);
                EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()).toLower().toStdString(),
                          m.className.toLower().toStdString())
                    << way.toStdString();
                EXPECT_EQ(fileOfClass(*window).toStdString(), QFileInfo(plugin).canonicalFilePath().toStdString())
                    << way.toStdString() << ": the class is not the plug-in's own";
                chooseFromMenuBar(main, QStringLiteral("N3"), QStringLiteral("N6"));  // "Окна" / "Закрыть все"
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_TRUE(main.mdi_area->subWindowList().isEmpty());
            }
            opened << m.package;
        }
    }
    EXPECT_GE(dutyAdmin.runs, 2) << "the staff workstation opened from its button and its item";
    // Every package of the module table except those in kNotYetBuilt must have been opened by some
    // demo login, and a package still listed there must not be among the built ones.
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        const Tmain_form::Module m = Tmain_form::module(position);
        if (kNotYetBuilt.contains(m.package)) {
            EXPECT_FALSE(built.contains(m.package)) << m.package.toStdString() << " is built: no longer to be listed";
            continue;
        }
        EXPECT_TRUE(opened.contains(m.package)) << m.package.toStdString() << " is offered to no login of the demo";
    }
    // The reverse check: every built package needs a row in the module table.
    for (const QString& package : built) {
        bool inTable = false;
        for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position)
            inTable = inTable || Tmain_form::module(position).package == package;
        EXPECT_TRUE(inTable) << package.toStdString() << " is built but has no row in the module table";
    }
}

// The first start shows the window maximised; a later one as it was closed.
TEST_F(MainWindowTest, TheWindowStartsWhereItWasLeft) {
    // Same as showSignedIn, except that the window is shown through showAsLastLeft, so its stored
    // geometry and state apply.
    const auto start = [this](Tmain_form& main) {
        signIn(main, QStringLiteral("school_001"));
        main.show_button();
        main.first_run = 0;  // no unread-news alert
        main.showAsLastLeft();
        QCoreApplication::processEvents();
    };
    const QRect normal(30, 40, 640, 480);
    {
        Tmain_form main;
        start(main);
        EXPECT_TRUE(main.isMaximized()) << "the first start";
        main.showNormal();
        main.setGeometry(normal);
        QCoreApplication::processEvents();
        main.close();
    }
    // Closing the window writes its geometry to the settings file under main_form.
    EXPECT_FALSE(pg_connect::read_ini_file(QStringLiteral("main_form"), QStringLiteral("geometry")).isEmpty());
    {
        Tmain_form main;
        start(main);
        EXPECT_FALSE(main.isMaximized());
        EXPECT_EQ(main.geometry(), normal);
        main.showMaximized();
        QCoreApplication::processEvents();
        main.close();
    }
    // The third start is maximised, because the second run closed it that way. Restoring it must
    // give back the normal rectangle from the first run, so the stored state also keeps the
    // geometry from before maximising.
    Tmain_form main;
    start(main);
    EXPECT_TRUE(main.isMaximized()) << "closed maximised";
    main.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.geometry(), normal) << "its place before it was maximised";
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(MainWindowTest, MissingPluginOrUnknownWindowClassIsReportedWithoutAWindow) {
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    // Removing the package file makes the next load fail with a message that starts with the
    // package's path.
    QFile::remove(folder.file(QStringLiteral("lib/pkg_extraedu.so")));

    clickToolButton(main, QStringLiteral("ToolButton1"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ") +
                                                         api::packagePath(QStringLiteral("pkg_extraedu"))));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);

    messages->clear();
    // An unknown window class makes show_form_module show its message and throw api::Abort, and no
    // window is opened.
    EXPECT_THROW(api::show_form_module(QStringLiteral("tfrm_no_such_window")), api::Abort);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Ошибка загрузки формы модуля tfrm_no_such_window"));
    EXPECT_TRUE(childClasses(main).isEmpty());
}

// Both windows sign in while the announced version is current. Announcing a newer one afterwards
// refuses the school's module with a warning. The technologist's plug-in is removed, so its load
// error proves the click went past the version gate.
TEST_F(MainWindowTest, OutdatedProgramRefusesEveryModuleButTheTechnologists) {
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form school;
    open(school, QStringLiteral("school_002"));
    Tmain_form technologist;
    open(technologist, QStringLiteral("dorv_technolog"));
    // This constructor deletes the current announcement and inserts the newer version; the
    // destructors of both objects delete every announcement.
    AnnouncedVersion newer(QStringLiteral("2.0.0.328"));  // announced while the program runs

    clickToolButton(school, QStringLiteral("ref_property"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text,
              QStringLiteral("Обнаружена устаревшая версия программы.\rДля корректной работы просим вас выйти из "
                             "программы и запустить ее снова для того, чтобы произошло автообновление. "));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Warning);
    EXPECT_TRUE(childClasses(school).isEmpty());

    // the technologist's button is not gated: it goes on to load its package
    messages->clear();
    QFile::remove(folder.file(QStringLiteral("lib/pkg_menuplan.so")));
    clickToolButton(technologist, QStringLiteral("ToolButton5"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ")));
}

TEST_F(MainWindowTest, CreationPreparesTheFoldersAndEmptiesDocBeforeTheLogin) {
    QDir(folder.path()).mkpath(QStringLiteral("doc"));
    folder.writeFile(QStringLiteral("doc/attachment.pdf"), "old");
    Tmain_form main;
    // The login dialog that FormCreate brings up is closed with its close button as soon as it
    // becomes the active modal widget.
    ModalDriver<Tfrm_login> closeLogin([](Tfrm_login* login) { testsupport::click(*login, QStringLiteral("btn_close")); });

    // FormCreate returns false because closing the login ends the program, yet the folders are
    // already prepared: updates exists and doc has been emptied.
    EXPECT_FALSE(main.FormCreate()) << "closing the login ends the program";

    EXPECT_TRUE(QDir(folder.file(QStringLiteral("updates"))).exists());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("doc"))).isEmpty());
    EXPECT_EQ(main.first_run, 1);
}

TEST_F(MainWindowTest, HelpMenuOpensTheUserGuideAndTheAboutBox) {
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    chooseFromMenuBar(main, QStringLiteral("N2"), QStringLiteral("N16"));  // "Справка" / "Руководство пользователя "
    // The user guide is manual.doc in the program folder, handed to the recording desktop instead
    // of being opened for real.
    EXPECT_EQ(desktop->opened, QStringList{QDir(folder.path()).filePath(QStringLiteral("manual.doc"))});

    // The homepage row supplies both the caption of the about box's link and the address that
    // clicking the link opens.
    testsupport::superuserExec(QStringLiteral(
        "insert into dorv.ref_property (name, note, property_value) values ('homepage', 'Сайт комбината', "
        "'https://example.org/') on conflict (name) do update set note = excluded.note, "
        "property_value = excluded.property_value"));
    QString version, link;
    // Runs while the about box's exec() is going on; it records the labels, clicks the link and
    // closes the box, so the menu call below returns.
    ModalDriver<Tfrm_aboutbox> about([&](Tfrm_aboutbox* box) {
        version = box->lbl_version->text();
        link = box->lbl_link_descr->text();
        QTest::mouseClick(box->lbl_link_descr, Qt::LeftButton);
        box->close();
    });
    chooseFromMenuBar(main, QStringLiteral("N2"), QStringLiteral("N1"));  // "О программе"
    // The box is already closed at this point, so the homepage row can be removed before the
    // recorded values are checked.
    testsupport::superuserExec(QStringLiteral("delete from dorv.ref_property where name = 'homepage'"));
    EXPECT_EQ(about.runs, 1);
    EXPECT_EQ(version, QStringLiteral("2.0.0.327"));
    EXPECT_EQ(link, QStringLiteral("Сайт комбината"));
    EXPECT_EQ(desktop->opened.last(), QStringLiteral("https://example.org/"));
}

TEST_F(MainWindowTest, NewsButtonHintDependsOnWhoSignedIn) {
    const struct {
        QString login;
        QString hint;
    } cases[] = {{QStringLiteral("admin"), QStringLiteral("Управление новостями")},
                 {QStringLiteral("dorv"), QStringLiteral("Управление новостями")},
                 {QStringLiteral("school_001"), QStringLiteral("Просмотр списка новостей")}};
    for (const auto& c : cases) {
        Tmain_form main;
        open(main, c.login);
        // Button 10 lets admin and dorv manage the news; a school login only views the list.
        EXPECT_EQ(main.toolButton(10)->toolTip(), c.hint) << c.login.toStdString();
    }
}

}  // namespace
