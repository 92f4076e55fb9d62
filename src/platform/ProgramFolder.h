#pragma once
// The program folder: where the language files, templates and settings files live.
#include <QString>

namespace ProgramFolder {

// The folder of the executable, or the one set for a test.
QString path();
// A file of the program folder given as the original relative form ("\language\mysetup.ini").
QString file(const QString& relative);
// Points the program folder elsewhere (tests); an empty path restores the executable's folder.
void setPath(const QString& folder);

} // namespace ProgramFolder
