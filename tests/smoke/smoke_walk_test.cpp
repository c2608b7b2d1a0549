// The smoke walk itself, on a window made for it: it reaches every kind of control (a button,
// a button's menu, a grid's context menu opened with a modal loop, a second page), answers
// what comes up (a question with No, a dialog with Escape) and tells the faults from the
// window's normal answers and known faults.

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "desktop.h"
#include "messages.h"
#include "scripted_messages.h"
#include "smoke_walk.h"
#include "user_action.h"

namespace {

// Creates a push button under the given object name, which the walk's log and rules use, and
// appends it to the page's layout. The page must already have a layout, which is why the
// constructor gives both pages a QVBoxLayout first.
QPushButton* button(QWidget* page, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(b);
    return b;
}

// Two pages; each control does one thing the walk must judge.
class SampleWindow : public QWidget {
public:
    SampleWindow() {
        setObjectName(QStringLiteral("sample"));
        auto* tabs = new QTabWidget(this);
        (new QVBoxLayout(this))->addWidget(tabs);
        // The pages start without a parent until addTab reparents them into the tab widget; each
        // QVBoxLayout built on a page installs itself as that page's layout.
        auto* first = new QWidget;
        auto* second = new QWidget;
        new QVBoxLayout(first);
        new QVBoxLayout(second);
        tabs->addTab(first, QStringLiteral("Первая"));
        tabs->addTab(second, QStringLiteral("Вторая"));

        // Each control gives the walk one case. They are an info answer, a warning no rule covers,
        // a button wired to nothing, a menu with one item that opens a file and one that does
        // nothing, a grid menu, and on the second page a ruled error and a known-fault warning.
        api::connectAction(button(first, "btn_fine", QStringLiteral("Готово")), &QPushButton::clicked, this,
                           [] { api::info(QStringLiteral("Готово")); });
        api::connectAction(button(first, "btn_refused", QStringLiteral("Добавить")), &QPushButton::clicked, this,
                           [] { api::warning(QStringLiteral("Набор данных только для чтения")); });
        button(first, "btn_quiet", QStringLiteral("Ничего"));
        auto* print = button(first, "btn_print", QStringLiteral("Печать"));
        auto* printMenu = new QMenu(print);
        printMenu->setObjectName(QStringLiteral("popup_print"));
        api::addMenuAction(printMenu, QStringLiteral("Ведомость"), this, [] {
            api::desktop().open(QStringLiteral("/tmp/list.xlsx"));
        })->setObjectName(QStringLiteral("print_list"));
        api::addMenuAction(printMenu, QStringLiteral("Справка"), this, [] {})->setObjectName(QStringLiteral("print_silent"));
        print->setMenu(printMenu);

        auto* grid = new QTableWidget(2, 2, first);
        grid->setObjectName(QStringLiteral("grid"));
        first->layout()->addWidget(grid);
        auto* gridMenu = new QMenu(grid);
        gridMenu->setObjectName(QStringLiteral("popup_grid"));
        api::addMenuAction(gridMenu, QStringLiteral("Карточка"), this, [this] {
            QDialog card(this);
            card.setWindowTitle(QStringLiteral("Карточка"));
            // exec runs a nested modal loop, and the menu action does not return until the walk
            // closes the dialog.
            card.exec();
        })->setObjectName(QStringLiteral("N_card"));
        api::addMenuAction(gridMenu, QStringLiteral("Удалить"), this, [] {
            // The error appears only if the question is answered yes, so its absence shows the
            // walk answered No.
            if (api::ask(QStringLiteral("Удалить строку?"))) api::error(QStringLiteral("Удалено без спроса"));
        })->setObjectName(QStringLiteral("N_delete"));
        // Without CustomContextMenu the grid never emits customContextMenuRequested, and the menu
        // below could not be reached.
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        api::connectAction(grid, &QWidget::customContextMenuRequested, this, [grid, gridMenu](const QPoint& at) {
            gridMenu->exec(grid->viewport()->mapToGlobal(at));
        });

        api::connectAction(button(second, "btn_search", QStringLiteral("Установить")), &QPushButton::clicked, this,
                           [] { api::error(QStringLiteral("Не указан текст, по которому будет проводиться поиск")); });
        api::connectAction(button(second, "btn_known", QStringLiteral("Выгрузить")), &QPushButton::clicked, this,
                           [] { api::warning(QStringLiteral("Не удалось выгрузить")); });
    }
};

class SmokeWalkEngineTest : public ::testing::Test {
protected:
    // Installs the scripted message service for this test and keeps the one it replaced; the
    // destructor puts that one back.
    SmokeWalkEngineTest() { previous_ = api::setMessageService(messages); }
    ~SmokeWalkEngineTest() override { api::setMessageService(previous_); }
    std::shared_ptr<api::ScriptedMessages> messages = std::make_shared<api::ScriptedMessages>();

private:
    std::shared_ptr<api::MessageService> previous_;
};

TEST_F(SmokeWalkEngineTest, UsesEveryControlOnceAndTellsFaultsFromAnswers) {
    SampleWindow window;
    window.show();
    testsupport::SmokeRules rules;
    rules.answers = {{QStringLiteral("btn_search"), QStringLiteral("^Не указан текст"), QStringLiteral("empty search")}};
    // btn_gone names no control on the window, so this entry can only come back as not seen.
    rules.knownFaults = {{QStringLiteral("btn_known"), QStringLiteral("Не удалось"), QStringLiteral("awaiting its fix")},
                         {QStringLiteral("btn_gone"), QStringLiteral("no effect"), QStringLiteral("fixed already")}};
    testsupport::SmokeWalk walk(window, *messages, rules);
    walk.run();

    const QStringList faults = walk.faults();
    // The three faults come in the order the first page was walked: the unruled warning, the
    // unconnected button and the silent menu item. The info answer, the ruled error and the known
    // warning do not count.
    ASSERT_EQ(faults.size(), 3) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Первая › btn_refused «Добавить» [warning] Набор данных только для чтения")));
    EXPECT_TRUE(faults[1].contains(QStringLiteral("Первая › btn_quiet «Ничего» [no effect]")));
    EXPECT_TRUE(faults[2].contains(QStringLiteral("Первая › popup_print/print_silent «Справка» [no effect]")));
    EXPECT_EQ(walk.knownFaultsSeen().size(), 1);
    EXPECT_EQ(walk.knownFaultsNotSeen(), QStringList{QStringLiteral("btn_gone: no effect")});

    // each item of the grid's menu was chosen: the dialog closed, the question answered No
    EXPECT_EQ(walk.desktop().opened, QStringList{QStringLiteral("/tmp/list.xlsx")});
    EXPECT_TRUE(messages->texts().contains(QStringLiteral("Удалить строку?")));
    EXPECT_FALSE(messages->texts().contains(QStringLiteral("Удалено без спроса")));
    // Each of these is used exactly once, including both grid menu items reached through the modal
    // context menu.
    for (const char* control : {"popup_grid/N_card", "popup_grid/N_delete", "btn_search", "btn_known"})
        EXPECT_TRUE(walk.used().filter(QString::fromLatin1(control)).size() == 1) << control;
    const QStringList cardLine = walk.log().filter(QStringLiteral("popup_grid/N_card"));
    ASSERT_EQ(cardLine.size(), 1);
    // The card item's log line names the dialog's class and title, showing the walk met and closed
    // that dialog.
    EXPECT_TRUE(cardLine[0].contains(QStringLiteral("dialog QDialog «Карточка»"))) << cardLine[0].toStdString();
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
