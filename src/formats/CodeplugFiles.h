#pragma once
// Opening and saving the document as a file of any kind the program knows: the data file or
// the codeplug text, told apart by content when read and by name when written. The window,
// the command line and the programming line open and save through here.
#include "formats/text/CodeplugYaml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace CodeplugFiles {

// Reads ModPreFile::DataFileName, a data file or a codeplug text, as File > Open does; a
// refused text lists its problems in one message. Whatever is wrong with a file is shown and
// changes nothing.
// A text is read onto textBase when one is given, as `encode --base` reads it: a data file and
// its own text are then the same codeplug, also where the file holds values outside a list.
bool Open(const CodeplugYaml::Document* textBase = nullptr);
// Reads the file at path as Open does, with the same messages, into document (the codeplug as
// the file holds it); the open document stays as it is.
bool Read(const QString& path, CodeplugYaml::Document& document,
          const CodeplugYaml::Document* textBase = nullptr);
// Whether the file at path holds a codeplug text, by its content; false for one not read.
bool HoldsText(const QString& path);
// What a save to ModPreFile::DataFileName would write now: the data file's bytes, or its
// codeplug text when the name asks for one (it ends in ".yaml" or ".yml").
QByteArray BytesToSave();
// The codeplug a save would write now, as its data file's bytes decode.
CodeplugYaml::Document DocumentToSave();
// Writes BytesToSave() to ModPreFile::DataFileName as ModPreFile::SaveDataFile does.
bool Save();
// The comments a person wrote in the codeplug text at path that `written`, saved over it,
// would lose; none where there is no such text. The text is read onto the codeplug as opened,
// which is that text's own where it was opened from it.
QStringList CommentsLostOver(const QString& path, const QByteArray& written);

} // namespace CodeplugFiles
