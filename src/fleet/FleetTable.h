#pragma once
// The fleet table: one row a radio, as a spreadsheet saves it (read as the channel lists are
// read: the same tokenizer, separators and encodings). Its columns are keys of the codeplug
// text ("power_on.text", "channels.3.name") and, optionally, "serial", which
// binds a row to one radio. A row's values are read onto the base as a small codeplug text, so
// every value is judged by the rule the text applies to its key; an empty cell keeps the
// base's value. A table is taken whole or not at all.
#include "formats/text/CodeplugYaml.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace FleetTable {

// The column that binds a row to a radio's serial number.
inline constexpr char kSerialColumn[] = "serial";

// A row's values: (key, value) in the table's column order, empty cells left out.
using Values = QList<std::pair<QString, QString>>;

struct Row {
    int Number = 0; // the row as the spreadsheet numbers it, the header being row 1
    QString Serial; // "" when the row is free for any radio
    Values Cells;
    bool operator==(const Row&) const = default;
};

struct Table {
    QStringList Columns; // the codeplug keys, in the file's order ("serial" left out)
    QList<Row> Rows;
};

struct ReadResult {
    // Why the file is no fleet table, or each refused row ("row 4, column channels.1.name: ...").
    QStringList Problems;
    Table Result; // meaningful only when Accepted()
    // Cells taken that a spreadsheet may have rewritten ("row 3, column power_on.text: ..."):
    // a number in a text column, its leading zeros perhaps dropped or written in E-notation.
    QStringList Warnings;
    // Reading stopped at Ctrl+C (CodeplugYaml::StopHook): no table, and no problem of its own.
    bool Stopped = false;
    bool Accepted() const { return Problems.isEmpty() && !Stopped; }
};

// The largest table, in bytes, rows and columns: a fleet is far smaller. A table past one of
// them is refused whole, never read in part.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;
constexpr int kMostRows = 20000;
constexpr int kMostColumns = 300;
// A refused table lists this many problems, then how many more there are.
constexpr int kProblemsListed = 50;

// What a radio written with a document gives back when read onto base: only part of a codeplug
// travels to a radio. The command line, which knows the radio's memory, provides it; unset,
// every value counts as held.
using RadioKeeps = std::function<CodeplugYaml::Document(const CodeplugYaml::Document& written,
                                                        const CodeplugYaml::Document& base)>;

// Reads a table whose rows are applied onto base; every row is tried. A value that the radio
// would not hold is refused: the register would say the radio holds what it does not.
ReadResult Read(QByteArrayView csv, const CodeplugYaml::Document& base, const RadioKeeps& keeps = {});
// The same from a file; a file that cannot be read is one problem.
ReadResult ReadFile(const QString& path, const CodeplugYaml::Document& base, const RadioKeeps& keeps = {});

// Makes the documents of rows on one base: the base's channels are prepared once.
class Applier {
public:
    explicit Applier(const CodeplugYaml::Document& base);
    ~Applier();
    // The base with the values read onto it, as the codeplug text reads them.
    CodeplugYaml::ReadResult Apply(const Values& values) const;

private:
    struct Prepared;
    const CodeplugYaml::Document& m_base;
    std::unique_ptr<Prepared> m_prepared;
};

// Whether a column's values are secrets ("power_on.password", any password): a file that holds
// them is its owner's alone.
bool SecretColumn(const QString& key);
bool AnySecret(const QStringList& keys);

// Why a column's name is no fleet column: a key of the text that holds one value, or
// "serial"; "" when it is one.
QString ColumnRefusal(const QString& key);

// A value of a document as the program shows it ("dtmf.own_id" gives "12345", "channels.3.name"
// the name of channel 3, up to its first NUL); "" for a key that names no value, or a channel
// the document lacks.
QString ShownValue(const CodeplugYaml::Document& document, const QString& key);

// Values as the register keeps them: [[key, value], ...].
QJsonArray ValuesJson(const Values& values);
Values ValuesFromJson(const QJsonArray& json);

} // namespace FleetTable
