#pragma once
// The fields of the codeplug text: every field of the records under a stable English key, how
// its value is shown to a person and read back, and what it means. The text's reader, writer
// and differences walk these tables, and the key list of the README and the manual page is
// made from them, so the three cannot drift.
#include "core/Codeplug.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace CodeplugYamlFields {

// A stored value: the number of a numeric field, the text of a fixed-length text field.
struct Value {
    qint64 number = 0;
    QString text;
    bool operator==(const Value&) const = default;
};

// How a value is written: a plain scalar or a quoted text; "stored" marks the stored value
// itself (its number, or its text quoted), written where no person's form holds it (a number
// outside its list), with a comment.
struct Shown {
    QString scalar;
    bool quoted = false;
    bool stored = false;
    QString comment{};
};

// How the values of one kind of field look.
class Kind {
public:
    virtual ~Kind() = default;
    virtual Shown show(const Value& value) const = 0;
    // Reads a person's form into value: "" when it is one, else why not.
    virtual QString read(const QString& scalar, Value& value) const = 0;
    // The values a person writes, for the key list ("high, middle, low").
    virtual QString values() const = 0;
    // The length of a text field; 0 for numbers.
    virtual int textLength() const { return 0; }
    // A fixed-length text that a person reads (a name, a code), compared by what the program
    // shows of it; not a number stored as digits.
    virtual bool fixedText() const { return false; }
};

struct Schema;

// One key of a mapping: a value, a mapping of its own (a record inside the record) or a list
// of records.
struct Member {
    enum class What { Value, Record, List };
    const char* key = nullptr;
    const char* meaning = nullptr;
    What what = What::Value;
    // Value: the kind, the storage's range (for stored numbers) and the accessors.
    const Kind* kind = nullptr;
    qint64 low = 0;
    qint64 high = 0;
    std::function<Value(const void*)> get{};
    std::function<void(void*, const Value&)> set{};
    // Record and List: the inner schema; the inner record (List: of index i of count).
    const Schema* schema = nullptr;
    std::function<void*(void*, int)> inner{};
    int count = 0;
    bool flow = false; // a list's entries each on one line
    // Written even where it holds what a new record holds (a channel's main fields).
    bool always = false;
};

struct Schema {
    std::vector<Member> members;
    const Member* find(const QString& key) const;
};

const void* Inner(const Member& m, const void* record, int index);

// ---------------------------------------------------------------- the document
// The top of the text after the format's name: the header's fields and blocks, each under its
// key, over a DataFileHeader. The channels and the unnamed bytes are the text's own.
const Schema& HeaderSchema();
// One channel's fields over a ChannelRecord, "number" first. A channel of a text holds what a
// new channel holds in the fields it leaves out.
const Schema& ChannelSchema();
// The position of a member in ChannelSchema, for a judgement that names it.
int ChannelMemberIndex(const char* key);

// The format's first key and its version.
inline constexpr char kFormatKey[] = "km290q-codeplug";
constexpr int kFormatVersion = 1;

// A whole number as YAML 1.2 reads it: decimal ("011" is eleven), or hexadecimal and octal
// after 0x and 0o; none where the text is no whole number.
std::optional<qint64> WholeNumber(const QString& text);

// Whether a word would read back as a null or a truth value rather than a string, by a YAML 1.2
// or a YAML 1.1 reader.
bool LooksLikeNonString(const QString& text);

// ---------------------------------------------------------------- the key list
struct KeyRow {
    QString key;     // "channels[].rx", "options.key_beep"
    QString values;  // "MHz, 5 decimals"
    QString meaning; // "receive frequency"
};
// Every key of the text in field order.
QList<KeyRow> KeyRows();

} // namespace CodeplugYamlFields
