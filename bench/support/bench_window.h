#pragma once
// The windows of the benchmark programs: a login signed in as the program signs it in (its
// connection the main one, the messages recorded and answered from a script, a recording
// desktop), and a module's window made from its plug-in in the program folder and shown.

#include <QString>
#include <memory>

#include "db/connection.h"
#include "scripted_messages.h"

class QApplication;
class QWidget;

namespace bench {

// The offscreen Qt application of a window benchmark, after the check that it was given the
// two connection strings (the school's, the staff's); prints the usage and exits otherwise.
std::unique_ptr<QApplication> windowApplication(int& argc, char** argv);

// Opens the connection of the conninfo and makes it the main one.
std::unique_ptr<db::Connection> signIn(const char* conninfo);

// The scripted messages every window of the program shows (set by the first signIn).
api::ScriptedMessages& messages();

// The window of className from the package, 1280 x 900, on screen with its first events handled.
QWidget* openWindow(const QString& package, const QString& className);

}  // namespace bench
