#pragma once
// The whole codeplug as a YAML text that people read, edit, compare and keep in version
// control: every field under a stable English key (core/CodeplugYamlFields.h), values as a
// person reads them, and the bytes the program has no name for in one marked section at the
// end. Decoding a data file and encoding its text gives back the same file byte for byte.
//
// A text need not hold everything: what it leaves out is taken from a base document (a data
// file the caller names, else the new document of the text's band). Reading is all or
// nothing: every problem is listed with its line, column and path, and a text with any
// problem gives no codeplug. Channels are judged as the channel editor judges them, by what
// they change from the base.
#include "core/Codeplug.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CodeplugYaml {

// A whole data file: its header and all its channel records.
struct Document {
    DataFileHeader Header;
    ChannelTableArray Channels{};
    bool operator==(const Document&) const = default;
};

QByteArray DataFileBytes(const Document& document);

// The text of a document.
QByteArray Decode(const Document& document);

struct Problem {
    int Line = 0; // from 1; 0 when the problem has no place
    int Column = 0;
    QString Path; // "channels.7.rx"
    QString Message;
};

struct ReadResult {
    // The one message of input that is no codeplug text at all (binary, not UTF-8, too large).
    QString InputError;
    // The first kProblemsListed problems; the others are only counted, so that a text of many
    // mistakes costs a count each, not a message each.
    QList<Problem> Problems;
    int MoreProblems = 0;
    Document Result; // meaningful only when Accepted()
    bool Accepted() const { return InputError.isEmpty() && Problems.isEmpty(); }
};

// Reads a text onto the base, or onto the new document of the text's band when base is null.
ReadResult Encode(QByteArrayView text, const Document* base = nullptr);
// The same for a text of changes only: its channels list names the channels it changes and, of
// each, the fields it changes; the base's other channels and fields stay as they are. Each value
// is judged as Encode judges it (a fleet's row is read so, without the text of every channel).
ReadResult EncodeChanges(QByteArrayView text, const Document& base);
// Whether reading a text must stop at once (Ctrl+C on the command line); unset, it never does.
// A stopped read has an InputError and gives no codeplug.
inline std::function<bool()> StopHook;
// A text larger than this is refused unread: a full codeplug's text is about 70 kB, and what a
// text costs to read grows with its size.
constexpr qint64 kLargestText = 2 * 1024 * 1024;
// A text of more keys and values than this is refused: a full codeplug's text holds about 9,000,
// one that gives every field of every channel about 20,000.
constexpr int kMostNodes = 50000;
// A problem shows at most this many characters of the value or key it refuses, then "…".
constexpr int kEchoedCharacters = 40;

// A value as a problem or a warning shows it: its first kEchoedCharacters, then "…".
QString Echoed(const QString& text);

// "codeplug.yaml:41:14: channels.7.rx: ...", the first 100, then "and N more".
QStringList ProblemLines(const ReadResult& result, const QString& fileName);
constexpr int kProblemsListed = 100;

// Whether bytes hold a data file, a codeplug text (UTF-8 whose first key is the format's
// name), or neither; told apart by content, not by name.
enum class Content { DataFile, Text, Neither };
Content ContentOf(QByteArrayView bytes);
// A file name that asks for a text: it ends in ".yaml" or ".yml".
bool IsTextFileName(const QString& path);
// A file name that says a data file: it ends in ".dat".
bool IsDataFileName(const QString& path);

// The comments of a text ("# fleet of 2024" gives "fleet of 2024"), in order.
QStringList Comments(QByteArrayView text);
// The comments of a text that the program did not write there: those the text of what it holds
// (read onto base, as Encode reads it) does not hold; all of them when it is refused. Writing a
// text loses them, as the program keeps values, not comments.
QStringList OwnComments(QByteArrayView text, const Document* base = nullptr);
// The comments of `text` a person wrote that `written`, to be saved over it, no longer holds.
QStringList LostComments(QByteArrayView text, QByteArrayView written, const Document* base = nullptr);

// One changed field: its path and its values as the text shows them.
struct Difference {
    QString Path;
    QString Old;
    QString New;
    bool operator==(const Difference&) const = default;
};
// Every field that differs, in field order.
QList<Difference> Differences(const Document& a, const Document& b);
// "channels.7.name: ALPH7 -> BRAV7"
QString DifferenceLine(const Difference& difference);
// [{"path": ..., "old": ..., "new": ...}, ...]
QJsonArray DifferencesJson(const QList<Difference>& differences);

// The document File > New makes for a band (0 or 1), its templates included.
Document NewDocument(int band);

} // namespace CodeplugYaml
