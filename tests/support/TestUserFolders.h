#pragma once
// The one fixture every test runs in: before anything of the test runs, the user's home
// folder and the settings, data, cache and state folders below it point at a temporary folder
// of the test's own, removed when the test ends. A test (and every program it starts) thus
// reads and writes no file of the person who runs it: not the program's settings store, not
// Qt's own settings of its file dialog. CMakeLists.txt links this into every test program.
#include <QString>

namespace TestUserFolders {

// The home folder the test runs with.
QString home();
// The settings folder (XDG_CONFIG_HOME) the test runs with.
QString config();

} // namespace TestUserFolders
