#pragma once
// Where the program's files are. A program in a build folder keeps everything beside it, as
// it always has: its data, its modules and the settings files it writes. An installed one
// (in the bin/ folder of a prefix whose share/km290q/ holds its data) reads its data there,
// loads its modules from lib/km290q/, and keeps the files it writes in the user's settings
// folder ($XDG_CONFIG_HOME/KM290Q, else ~/.config/KM290Q), so nothing under the prefix
// is ever written. Which of the two is decided by where the data is found.
#include <QString>
#include <QStringList>

namespace ProgramFolder {

// The folder of the executable, or the one set for a test.
QString path();
// True when the program runs from an install (above).
bool isInstalled();
// A data file the program only reads (language files, templates), given in the original
// relative form ("\language\english.ini").
QString dataFile(const QString& relative);
// A file the program writes or the user places ("\Setting.ini", "\language\mysetup.ini").
// Installed, it is the file of that name in the user's settings folder.
QString settingsFile(const QString& relative);
// The folder of the program's loadable modules.
QString moduleFolder();
// Installed: makes the user's settings folder and gives it a copy of each default (the data
// file of that relative name) it does not have yet. In a build folder there is nothing to do.
void PrepareSettingsFiles(const QStringList& defaults);
// Points the program folder elsewhere (tests), as if the executable were there; an empty
// path restores the executable's folder.
void setPath(const QString& folder);

} // namespace ProgramFolder
