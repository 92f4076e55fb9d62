#pragma once
// File names as the system holds them: bytes, which Qt turns into text as UTF-8. A name whose
// bytes are no UTF-8 (a Latin-1 "\xE9t\xE9.csv" from an old archive) comes back from that text
// as another name, so a program that went on with it would read a file that is not there, or
// write one the user never named. Such names are found here, before anything is read or
// written, to be refused with the reason.
#include <QByteArray>
#include <QString>

namespace SystemNames {

// Qt's file-name text gives back exactly these bytes.
bool Held(const QByteArray& name);

// The bytes as a message shows them: UTF-8 as text, every other byte as \xNN.
QString Shown(const QByteArray& name);

// Why an argument cannot be taken as it was given, in the chosen language; empty when it can.
QString ArgumentProblem(const QByteArray& argument);

// Why a file or device named by these bytes would be reached under another name: the name
// itself, the current folder it is relative to, or a link it is that points to such a name.
// Empty when nothing is in the way.
QString PathProblem(const QByteArray& path);

} // namespace SystemNames
