#pragma once
// What a user does to a window, for the window tests: click a button found by its object
// name, open a grid's context menu or a menu of the menu bar and choose an item found by
// its object name, click or double-click a row. Each step fails the test when the user
// could not have done it (the widget is missing, hidden or disabled). An error thrown by a
// handler reaches the application's handler and shows as a message, as in the program.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QVariant>
#include <stdexcept>
#include <string>

#include "app_exception.h"

namespace testsupport {

// The child of that object name; a missing one ends the test.
template <class T>
T& child(const QObject& root, const QString& name) {
    auto* found = root.findChild<T*>(name);
    if (!found) throw std::runtime_error(name.toStdString() + " not found in " + root.objectName().toStdString());
    return *found;
}

// Clicks the button of that name with the mouse; it must be on screen and enabled.
inline void click(const QWidget& root, const QString& name) {
    auto& button = child<QAbstractButton>(root, name);
    ASSERT_TRUE(button.isVisible()) << name.toStdString() << " is not on screen";
    ASSERT_TRUE(button.isEnabled()) << name.toStdString() << " is disabled";
    QTest::mouseClick(&button, Qt::LeftButton);
}

// Types text into the focused-on widget key by key (any letters, unlike QTest::keyClicks).
inline void type(QWidget& widget, const QString& text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Chooses an item of a menu that is on screen (or of one of its submenus, which the user
// opens on the way), as a click on it does.
inline void choose(QMenu& menu, QAction* action) {
    ASSERT_TRUE(menu.isVisible()) << menu.objectName().toStdString() << " was not opened";
    ASSERT_NE(action, nullptr) << "no such item in " << menu.objectName().toStdString();
    const QString item = action->objectName().isEmpty() ? action->text() : action->objectName();
    ASSERT_TRUE(action->isVisible()) << item.toStdString() << " is hidden";
    ASSERT_TRUE(action->isEnabled()) << item.toStdString() << " is disabled";
    if (auto* submenu = qobject_cast<QMenu*>(action->parent()); submenu && submenu != &menu) {
        ASSERT_TRUE(submenu->menuAction()->isVisible()) << item.toStdString() << " is in a hidden submenu";
    }
    menu.hide();
    try {
        action->trigger();
    } catch (...) {
        api::handleException(std::current_exception());
    }
}

// The item of that object name: of the menu itself, else of one of its submenus.
inline void choose(QMenu& menu, const QString& item) {
    QAction* action = nullptr;
    for (QAction* a : menu.actions())
        if (a->objectName() == item) action = a;
    if (!action) action = menu.findChild<QAction*>(item);
    choose(menu, action);
}

// Opens a menu of the main window's menu bar with a click on its title.
inline void openMenu(QMainWindow& window, const QString& menuName) {
    auto& menu = child<QMenu>(window, menuName);
    QMenuBar* bar = window.menuBar();
    const QRect title = bar->actionGeometry(menu.menuAction());
    ASSERT_TRUE(menu.menuAction()->isVisible() && title.isValid()) << menuName.toStdString() << " is not in the menu bar";
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    QCoreApplication::processEvents();
}

// The menu bar's menu of that name, opened, and its item chosen.
inline void chooseFromMenuBar(QMainWindow& window, const QString& menuName, const QString& item) {
    openMenu(window, menuName);
    choose(child<QMenu>(window, menuName), item);
}

// A column of a view as it shows it, top to bottom.
inline QStringList shownColumn(const QAbstractItemView& view, int column) {
    QStringList values;
    for (int row = 0; row < view.model()->rowCount(); ++row) values << view.model()->index(row, column).data().toString();
    return values;
}

// A grid's column is at least the width its window gave it, and wider only as far as its
// title and text need: a title is never cut.
inline void expectColumnWidth(const QTableView& grid, int column, int given) {
    QCoreApplication::processEvents();  // the grid fits its columns once the set-up is over
    const int width = grid.columnWidth(column);
    const QString title = grid.model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(width, given) << grid.objectName().toStdString() << " column " << column;
    EXPECT_GE(width, grid.horizontalHeader()->fontMetrics().horizontalAdvance(title))
        << grid.objectName().toStdString() << " cuts its title " << title.toStdString();
    if (width > given) {
        EXPECT_LE(width, 400) << grid.objectName().toStdString() << " column " << column;
    }
}

// A click on a tab of a tab row that is on screen.
inline void clickTab(QTabBar& bar, int index) {
    ASSERT_TRUE(bar.isVisible()) << bar.objectName().toStdString() << " is not on screen";
    ASSERT_LT(index, bar.count());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
}

// Clicks the tab of a page on its tab bar.
inline void clickTab(QTabWidget& pages, const QWidget& page) {
    const int index = pages.indexOf(const_cast<QWidget*>(&page));
    ASSERT_GE(index, 0) << page.objectName().toStdString() << " is not a page of " << pages.objectName().toStdString();
    clickTab(*pages.tabBar(), index);
}

// Picks an item of a combo box as the user does: its list opens, the item is made current
// (the arrow keys) and Enter chooses it.
inline void chooseInCombo(QComboBox& combo, int index) {
    ASSERT_TRUE(combo.isVisible() && combo.isEnabled()) << combo.objectName().toStdString() << " cannot be used";
    ASSERT_TRUE(index >= 0 && index < combo.count()) << "no item " << index << " in " << combo.objectName().toStdString();
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    list->setCurrentIndex(list->model()->index(index, combo.modelColumn(), list->rootIndex()));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The item shown with that text.
inline void chooseInCombo(QComboBox& combo, const QString& item) {
    const int index = combo.findText(item);
    ASSERT_GE(index, 0) << item.toStdString() << " is not in " << combo.objectName().toStdString();
    chooseInCombo(combo, index);
}

// The item whose key (item data) is that value, as a lookup list keeps it.
inline void chooseKeyInCombo(QComboBox& combo, const QVariant& key) {
    int index = -1;
    for (int i = 0; i < combo.count() && index < 0; ++i)
        if (combo.itemData(i).toString() == key.toString()) index = i;
    ASSERT_GE(index, 0) << "no key " << key.toString().toStdString() << " in " << combo.objectName().toStdString();
    chooseInCombo(combo, index);
}

// Clicks a cell, making its row current.
inline void clickCell(QAbstractItemView& view, const QModelIndex& cell) {
    view.scrollTo(cell);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
}

// A double click as the window system delivers it: press, release, double click, release.
inline void doubleClickCell(QAbstractItemView& view, const QModelIndex& cell) {
    view.scrollTo(cell);
    const QPoint at = view.visualRect(cell).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
}

// The right mouse button on a cell: the row becomes current and the view's menu opens.
inline void contextClick(QAbstractItemView& view, const QModelIndex& cell) {
    clickCell(view, cell);
    const QPoint at = view.visualRect(cell).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// Types into a cell of an editable view as the user does: the cell is clicked, F2 opens
// its editor, the old text is selected and replaced, Enter confirms (the view takes the
// value once the events that follow have run).
inline void typeIntoCell(QAbstractItemView& view, const QModelIndex& cell, const QString& text) {
    clickCell(view, cell);
    QTest::keyClick(&view, Qt::Key_F2);
    QWidget* editor = view.window()->focusWidget();  // the editor takes the focus of its window
    ASSERT_TRUE(editor && editor != &view && view.viewport()->isAncestorOf(editor))
        << "no editor opened on " << cell.row() << "," << cell.column() << " focus "
        << (editor ? editor->metaObject()->className() : "none") << " current "
        << view.currentIndex().row() << "," << view.currentIndex().column();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    type(*editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Takes a date field with Tab, as the user does: its day is selected, ready to be typed over.
inline void tabInto(QDateEdit& field) {
    ASSERT_TRUE(field.isVisible() && field.isEnabled()) << field.objectName().toStdString() << " cannot be used";
    field.activateWindow();
    if (field.hasFocus()) field.clearFocus();  // Tab comes from another field
    field.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field.hasFocus()) << field.objectName().toStdString() << " did not take the focus";
}

// Types digits into the focused date field one key at a time (the field moves on to the
// month and the year by itself).
inline void typeDigits(QDateEdit& field, const QString& digits) {
    for (QChar digit : digits) QTest::keyClicks(&field, QString(digit));
}

// A date typed into a date field and Enter pressed, as the user enters one.
inline void enterDate(QDateEdit& field, const QDate& date) {
    tabInto(field);
    typeDigits(field, date.toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(&field, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(field.date(), date) << field.objectName().toStdString() << " did not take the date";
}

// Opens a date field's calendar with a click on its arrow; the calendar takes the keys.
inline QCalendarWidget& openCalendar(QDateEdit& field) {
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 6, field.height() / 2));
    QCoreApplication::processEvents();
    QCalendarWidget* calendar = field.calendarWidget();
    if (!calendar || !calendar->isVisible())
        throw std::runtime_error(field.objectName().toStdString() + ": the calendar did not open");
    return *calendar;
}

// Answers the next modal dialog of that class once it is up (a window's handler opens it with
// exec(), so the answer has to be queued before the click that opens it).
template <class Dialog, class Answer>
void answerModal(Answer answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

}  // namespace testsupport
