#pragma once
// The profile-file reads and writes the program makes on its INI files (language files,
// "mysetup.ini"): sections and keys match without regard to case, values lose surrounding
// blanks and one pair of surrounding quotes, a missing file or key gives the default, and a
// write changes one line, creating the file and the section when needed. Files are UTF-8.
#include <QString>

namespace ProfileIni {

// The value of key in section of the file, cut to bufferSize - 1 characters (the caller's
// buffer keeps room for its terminator); the default (right-trimmed, cut the same way) when
// the file, the section or the key is missing.
QString getString(const QString& section, const QString& key, const QString& defaultText, int bufferSize,
                  const QString& path);

// Sets key in section to value, keeping every other line of the file as it was. Creates the
// file and the section when they are missing. The file is replaced whole or not at all.
// Returns false when the file cannot be written, with the system's reason in reason when given.
bool writeString(const QString& section, const QString& key, const QString& value, const QString& path,
                 QString* reason = nullptr);

// While one lives, each file is read once and its lines kept (a write drops them): for a
// caller that looks up many keys in a row, such as a window filling its texts.
class ReadCacheScope {
public:
    ReadCacheScope();
    ~ReadCacheScope();
    ReadCacheScope(const ReadCacheScope&) = delete;
    ReadCacheScope& operator=(const ReadCacheScope&) = delete;
};

} // namespace ProfileIni
