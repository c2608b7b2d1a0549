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

#include <QFileInfo>

#include "abort.h"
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

class MainWindowTest : public MainProgramTest {
protected:
    // the rights of school_001 and school_002 are replaced for the test and given back afterwards
    MainWindowTest() {
        testsupport::superuserExec(QStringLiteral(
            "drop table if exists public.main_tests_rights_backup; "
            "create table public.main_tests_rights_backup as select * from admin.user_rights "
            "where user_name in ('school_001', 'school_002')"));
    }
    ~MainWindowTest() override {
        testsupport::superuserExec(QStringLiteral(
            "delete from admin.user_rights where user_name in ('school_001', 'school_002'); "
            "insert into admin.user_rights select * from public.main_tests_rights_backup; "
            "drop table public.main_tests_rights_backup"));
    }
    void grant(const QString& rows, const QString& login = QStringLiteral("school_002")) {
        testsupport::superuserExec(QStringLiteral("delete from admin.user_rights where user_name = '%1'; "
                                                  "insert into admin.user_rights (user_name, module_indx, value) values ")
                                       .arg(login) +
                                   rows);
    }
    // The windows the launcher opened inside the main window.
    static QStringList childClasses(Tmain_form& main) {
        QStringList names;
        for (QMdiSubWindow* w : main.mdi_area->subWindowList())
            if (w->widget()) names << QString::fromLatin1(w->widget()->metaObject()->className());
        return names;
    }
    // The main window on screen after the login signed in.
    void open(Tmain_form& main, const QString& login) {
        signIn(main, login);
        showSignedIn(main);
        messages->clear();
    }
};

TEST_F(MainWindowTest, NothingIsAvailableBeforeSignIn) {
    Tmain_form main;
    EXPECT_EQ(main.objectName(), QStringLiteral("main_form"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("main_form"));
    const char* buttons[] = {"mealref", "card_stud", "ToolButton3", "move_people", "pay_list", "analyst",
                             "ToolButton1", "ref_property", "ToolButton2", "account_messages", "ToolButton5", "ToolButton4"};
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        EXPECT_EQ(main.toolButton(position)->objectName(), QLatin1String(buttons[position - 1]));
        EXPECT_FALSE(main.isToolButtonShown(position)) << position;
    }
    const char* items[] = {"C1", "N8", "Y1", "N7", "N9", "N10", "C2", "N11", "N12", "N13", "N14"};
    for (int position = 1; position <= Tmain_form::kModuleMenuItemCount; ++position) {
        EXPECT_EQ(main.moduleMenuItem(position)->objectName(), QLatin1String(items[position - 1]));
        EXPECT_FALSE(main.moduleMenuItem(position)->isVisible());
        EXPECT_FALSE(main.moduleMenuItem(position)->isEnabled());
    }
}

TEST_F(MainWindowTest, RightsSwitchOnTheirToolButtonsAndTheMenuItemsThatExist) {
    grant(QStringLiteral("('school_002', 12, 1), ('school_002', 5, 1), ('school_002', 1, 1), ('school_002', 3, 0)"));
    Tmain_form main;
    open(main, QStringLiteral("school_002"));
    testsupport::openMenu(main, QStringLiteral("modules"));
    ASSERT_TRUE(main.modules->isVisible());

    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        const bool granted = position == 1 || position == 5 || position == 12;
        EXPECT_EQ(main.isToolButtonShown(position), granted) << "tool button " << position;
        EXPECT_EQ(main.toolButton(position)->isVisible(), granted) << "tool button on screen " << position;
        if (position <= Tmain_form::kModuleMenuItemCount) {
            const bool item = position == 1 || position == 5;
            QAction* menuItem = main.moduleMenuItem(position);
            EXPECT_EQ(menuItem->isVisible(), item) << "menu item " << position;
            EXPECT_EQ(menuItem->isEnabled(), item) << "menu item " << position;
            EXPECT_EQ(main.modules->actionGeometry(menuItem).isValid(), item) << "menu item in the open menu " << position;
        }
    }
    main.modules->hide();
}

TEST_F(MainWindowTest, RightsOfOtherLoginsAreNotShown) {
    grant(QStringLiteral("('school_002', 9, 1)"));
    testsupport::superuserExec(QStringLiteral("delete from admin.user_rights where user_name = 'school_001' and module_indx = 9"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    EXPECT_FALSE(main.isToolButtonShown(9));
    EXPECT_FALSE(main.toolButton(9)->isVisible());
}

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
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath()) << "loading a module returns to the program folder";

    chooseFromMenuBar(main, QStringLiteral("N3"), QStringLiteral("N6"));  // "Окна" / "Закрыть все"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdi_area->subWindowList().isEmpty());
}

// The packages of the module table whose modules are not written yet. A module that gets
// built leaves this list; a row added to the table is built or joins it.
const QStringList kNotYetBuilt = {};

// The modules whose "Модули" item leads nowhere ("Навигатор учетных моделей", "Рабочее место
// администратора ИС", "Управление сообщениями", "Рабочее место технолога", "Работа с
// договорами") or that have none (the
// extra-education module): they open from their tool buttons only.
const QStringList kButtonOnly = {
    QStringLiteral("pkg_ledgermodel"), QStringLiteral("pkg_newsdesk"), QStringLiteral("pkg_menuplan"), QStringLiteral("pkg_agreements"),
    QStringLiteral("pkg_extraedu"), QStringLiteral("pkg_sysadmin"),
};

// The shared object a window's class is compiled into.
QString fileOfClass(const QWidget& window) {
    Dl_info info{};
    if (!dladdr(window.metaObject(), &info) || !info.dli_fname) return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

// Every row of the module table: its package is one this build makes (or is listed as not
// built yet), its plug-in is in the program folder, and the row's tool button and each menu
// item that leads to it open the window of its class, which that plug-in registered.
TEST_F(MainWindowTest, EveryModuleOfTheTableIsBuiltAndOpensFromItsButtonAndMenuItems) {
    const QStringList built = QStringLiteral(DORV_BUILT_MODULES).split(u',', Qt::SkipEmptyParts);
    ASSERT_FALSE(built.isEmpty());
    QString rights;
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position)
        rights += QStringLiteral("%1('school_001', %2, 1)").arg(position > 1 ? QStringLiteral(", ") : QString()).arg(position);
    grant(rights, QStringLiteral("school_001"));
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    // the meal accounting window opens on a day whose pay list is there and posted
    struct PinnedDay {
        explicit PinnedDay(db::Connection& connection) {
            db::Query day(&connection);
            day.setSql(QStringLiteral("select max(entry_date) from pay_list where status = 4"));
            day.open();
            api::setToday(day.field(0).asDate());
        }
        ~PinnedDay() { api::setToday({}); }
    } pinned(main.connection);

    QStringList inTable;
    for (int position = 1; position <= Tmain_form::kToolButtonCount; ++position) {
        const Tmain_form::Module m = Tmain_form::module(position);
        SCOPED_TRACE(QStringLiteral("row %1, %2").arg(position).arg(m.package).toStdString());
        inTable << m.package;
        const QString plugin = api::packagePath(m.package, m.adminFolder);
        if (!built.contains(m.package)) {
            EXPECT_TRUE(kNotYetBuilt.contains(m.package)) << "neither built nor listed as not built yet";
            EXPECT_FALSE(QFileInfo::exists(plugin));
            continue;
        }
        EXPECT_FALSE(kNotYetBuilt.contains(m.package)) << "built: no longer to be listed as not built yet";
        ASSERT_TRUE(QFileInfo::exists(plugin)) << plugin.toStdString() << " is not in the program folder";

        // the tool button, then every menu item of "Модули" that leads to the row
        QStringList ways{QStringLiteral("tool button ") + m.button};
        for (int item = 1; item <= Tmain_form::kModuleMenuItemCount; ++item)
            if (Tmain_form::menuItemModule(item) == position) ways << main.moduleMenuItem(item)->objectName();
        if (kButtonOnly.contains(m.package)) {
            EXPECT_EQ(ways.size(), 1) << "the module's menu item leads nowhere";
        } else {
            EXPECT_GT(ways.size(), 1) << "a built module has its item in the menu";
        }
        for (const QString& way : ways) {
            if (way == ways.first()) clickToolButton(main, m.button);
            else chooseFromMenuBar(main, QStringLiteral("modules"), way);
            for (const auto& shown : messages->shown())
                EXPECT_NE(shown.icon, api::MessageIcon::Error) << way.toStdString() << ": " << shown.text.toStdString();
            messages->clear();
            ASSERT_EQ(main.mdi_area->subWindowList().size(), 1) << way.toStdString() << " opened no window";
            QWidget* window = main.mdi_area->subWindowList().first()->widget();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(api::isClassRegistered(m.className));
            EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()).toLower().toStdString(),
                      m.className.toLower().toStdString())
                << way.toStdString();
            EXPECT_EQ(fileOfClass(*window).toStdString(), QFileInfo(plugin).canonicalFilePath().toStdString())
                << way.toStdString() << ": the class is not the plug-in's own";
            chooseFromMenuBar(main, QStringLiteral("N3"), QStringLiteral("N6"));  // "Окна" / "Закрыть все"
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(main.mdi_area->subWindowList().isEmpty());
        }
    }
    for (const QString& package : built)
        EXPECT_TRUE(inTable.contains(package)) << package.toStdString() << " is built but has no row in the module table";
}

TEST_F(MainWindowTest, MissingPluginOrUnknownWindowClassIsReportedWithoutAWindow) {
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    QFile::remove(folder.file(QStringLiteral("lib/pkg_agreements.so")));

    clickToolButton(main, QStringLiteral("ToolButton4"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ") +
                                                         api::packagePath(QStringLiteral("pkg_agreements"))));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Error);

    messages->clear();
    EXPECT_THROW(api::show_form_module(QStringLiteral("tfrm_no_such_window")), api::Abort);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text, QStringLiteral("Ошибка загрузки формы модуля tfrm_no_such_window"));
    EXPECT_TRUE(childClasses(main).isEmpty());
}

TEST_F(MainWindowTest, OutdatedProgramRefusesEveryModuleButTheTechnologists) {
    grant(QStringLiteral("('school_002', 8, 1), ('school_002', 11, 1)"));
    AnnouncedVersion current(QStringLiteral("2.0.0.327"));
    Tmain_form main;
    open(main, QStringLiteral("school_002"));
    AnnouncedVersion newer(QStringLiteral("2.0.0.328"));  // announced while the program runs

    clickToolButton(main, QStringLiteral("ref_property"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().first().text,
              QStringLiteral("Обнаружена устаревшая версия программы.\rДля корректной работы просим вас выйти из "
                             "программы и запустить ее снова для того, чтобы произошло автообновление. "));
    EXPECT_EQ(messages->shown().first().icon, api::MessageIcon::Warning);
    EXPECT_TRUE(childClasses(main).isEmpty());

    // the technologist's button is not gated: it goes on to load its package
    messages->clear();
    QFile::remove(folder.file(QStringLiteral("lib/pkg_menuplan.so")));
    clickToolButton(main, QStringLiteral("ToolButton5"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().text.startsWith(QStringLiteral("Не удалось загрузить модуль ")));
}

TEST_F(MainWindowTest, CreationPreparesTheFoldersAndEmptiesDocBeforeTheLogin) {
    QDir(folder.path()).mkpath(QStringLiteral("doc"));
    folder.writeFile(QStringLiteral("doc/attachment.pdf"), "old");
    Tmain_form main;
    ModalDriver<Tfrm_login> closeLogin([](Tfrm_login* login) { testsupport::click(*login, QStringLiteral("btn_close")); });

    EXPECT_FALSE(main.FormCreate()) << "closing the login ends the program";

    EXPECT_TRUE(QDir(folder.file(QStringLiteral("updates"))).exists());
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("doc"))).isEmpty());
    EXPECT_EQ(main.first_run, 1);
}

TEST_F(MainWindowTest, HelpMenuOpensTheUserGuideAndTheAboutBox) {
    Tmain_form main;
    open(main, QStringLiteral("school_001"));
    chooseFromMenuBar(main, QStringLiteral("N2"), QStringLiteral("N16"));  // "Справка" / "Руководство пользователя "
    EXPECT_EQ(desktop->opened, QStringList{QDir(folder.path()).filePath(QStringLiteral("manual.doc"))});

    testsupport::superuserExec(QStringLiteral(
        "insert into dorv.ref_property (name, note, property_value) values ('homepage', 'Сайт комбината', "
        "'https://example.org/') on conflict (name) do update set note = excluded.note, "
        "property_value = excluded.property_value"));
    QString version, link;
    ModalDriver<Tfrm_aboutbox> about([&](Tfrm_aboutbox* box) {
        version = box->lbl_version->text();
        link = box->lbl_link_descr->text();
        QTest::mouseClick(box->lbl_link_descr, Qt::LeftButton);
        box->close();
    });
    chooseFromMenuBar(main, QStringLiteral("N2"), QStringLiteral("N1"));  // "О программе"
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
        EXPECT_EQ(main.toolButton(10)->toolTip(), c.hint) << c.login.toStdString();
    }
}

}  // namespace
