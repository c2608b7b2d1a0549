#pragma once
// The main window on screen as a finished sign-in leaves it, and its tool buttons and menu
// bar used as the user uses them.

#include <QCoreApplication>
#include <QString>
#include <QToolBar>

#include "frm_main.h"
#include "user_actions.h"

// Shows the signed-in main window with the tool buttons and menu items the rights switch on
// (as the login does once connected). The unread-news alert of the first activation is
// left out: its tests show the window without this.
inline void showSignedIn(Tmain_form& main) {
    main.show_button();
    main.first_run = 0;
    main.show();
    QCoreApplication::processEvents();
}

// Clicks a tool button of the tool bar; it must be on screen.
inline void clickToolButton(Tmain_form& main, const QString& name) { testsupport::click(*main.ToolBar1, name); }
