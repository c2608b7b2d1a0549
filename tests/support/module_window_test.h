#pragma once
// A module's window as its user meets it, for the window tests of every module: the login
// signed in inside one transaction that is rolled back when the test ends (a statement the
// server refuses undoes only itself, so the window goes on as it does in the program), the
// module's plug-in loaded, its window created by its registered class name and shown. The
// test then acts with the steps of user_actions.h on widgets found by object name, answers
// the scripted messages, and reads what the server holds on the same session.
//
//   class RefPropertyTest : public testsupport::ModuleWindowTest {};
//   TEST_F(RefPropertyTest, ...) {
//       openWindow(QStringLiteral("school_001"), QStringLiteral("pkg_orgprops"), QStringLiteral("Tfrm_ref_property"));
//       click(QStringLiteral("btn_save"));
//       EXPECT_EQ(scalar(QStringLiteral("select ...")), ...);
//   }

#include <gtest/gtest.h>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "rolled_back_session.h"
#include "user_actions.h"

namespace testsupport {

class ModuleWindowTest : public ::testing::Test, protected RolledBackSession {
protected:
    ModuleWindowTest();
    ~ModuleWindowTest() override;

    // A new sign-in closes the window open on the session before (it works on that session).
    void signIn(const QString& login, Work work = Work::RolledBack);

    // Signs in, loads the package from the program folder and opens its window; the
    // messages the window shows while it opens take the answers scripted before.
    QWidget& openWindow(const QString& login, const QString& package, const QString& className,
                        Work work = Work::RolledBack);
    // The same for a login signed in before (to prepare its rows first, on its own session).
    QWidget& openWindow(const QString& package, const QString& className);
    QWidget& window();
    // Closes the window, then ends the session (see RolledBackSession::endSession).
    void endSession();

    template <class T>
    T& child(const QString& name) { return testsupport::child<T>(window(), name); }

    void click(const QString& button) { testsupport::click(window(), button); }
    // Chooses an item of a menu of the window that is open on screen.
    void choose(const QString& menu, const QString& item) { testsupport::choose(child<QMenu>(menu), item); }

private:
    QPointer<QWidget> window_;
};

}  // namespace testsupport
