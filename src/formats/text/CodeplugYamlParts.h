#pragma once
// What the codeplug text's decode, encode and differences share (CodeplugYaml*.cpp in this
// folder include it; nothing else does): the channels of a document, the bytes the text leaves
// unnamed, the judgement of a channel against its base, and how values and paths are written.
#include "core/Codeplug.h"
#include "formats/text/CodeplugYamlFields.h"
#include "formats/text/CodeplugYamlRules.h"

#include "core/CodeplugDocument.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace CodeplugYaml {

// The text's own parts speak in the fields' terms, as the files that include this do.
using namespace CodeplugYamlFields;

inline constexpr char kStoredTag[] = "!stored";

inline constexpr int kBands = 2;

// ---------------------------------------------------------------- the program's state
// The new document is made by the program's own start-up routines, which work on the
// document and the band of the run; both are put back afterwards. The band limits of the
// text's band are set the same way while its channels are judged.
class RunState {
public:
    RunState()
        : working_(CodeplugDocument::CaptureWorking()), origin_(CodeplugDocument::CaptureOrigin()),
          clipboard_(Codeplug::GridRowClipboard), bookName_(ModPreFile::BookFileName) {}
    ~RunState() {
        CodeplugDocument::RestoreWorking(working_);
        CodeplugDocument::RestoreOrigin(origin_);
        Codeplug::GridRowClipboard = clipboard_;
        ModPreFile::BookFileName = bookName_;
    }
    static void SetBand(int band) {
        ModMain::BandIndex = Integer(band);
        ModMain::BandText = ModPreFile::GetBandText(band);
        ModMain::InitBandLimits();
    }

private:
    CodeplugDocument::Working working_;
    CodeplugDocument::Origin origin_;
    std::array<Integer, 3> clipboard_;
    QString bookName_;
};

// ---------------------------------------------------------------- channels of a document
QList<int> TableNumbers(const Document& d);

const ChannelRecord* FindProgrammed(const Document& d, int number);

// What a channel the text lists starts from: a new channel of its number; the fields the text
// leaves out are a new channel's.
ChannelRecord NewChannel(int number);

using Programmed = std::map<int, ChannelRecord>;

// The base's special channels stay where the text does not list them.
void AddBaseSpecials(const Document& base, Programmed& programmed);

// The document a text's values make: the header as given, the channels in the order asked for
// (else the base's order, new channels behind it in number order), records past the count as
// the base's. A number the order names that is not programmed keeps a record not in use.
Document Layout(const Document& base, const DataFileHeader& header, const Programmed& programmed,
                const QList<int>* order);

// The channels a document's text lists: the programmed ones the band has.
QList<const ChannelRecord*> ListedChannels(const Document& d);

// In a band whose frequencies are fixed a new channel is a copy of one the codeplug holds: the
// fields the band freezes that a text leaves out are those of the channel held on the text's
// frequency, the channel's own first.
void TakeFrozenFields(const Document& base, const std::set<int>& given, ChannelRecord& record);

// The document with those channels deleted by the window's own Delete, on the program's
// document (the caller keeps the run's state). The records past the count are the base's, as
// everywhere in a document a text makes, not the copies Delete leaves there.
// A memory-channel selection the text gives (selectionsGiven: A, B) stays as given.
Document DeleteChannels(const Document& d, const QList<int>& numbers, const Document& base,
                        const std::array<bool, 2>& selectionsGiven);

// Whether a field of a channel is one the text names: the scan flag of VFO1, VFO2 and RT is
// none, as neither the editor nor the radio's memory holds it; the record keeps the base's.
bool ChannelFieldNamed(int member, int number);
// The record with what the text does not name of it taken from held.
ChannelRecord WithUnnamedOf(ChannelRecord record, const ChannelRecord& held);

// ---------------------------------------------------------------- what the text leaves unnamed

struct Unnamed {
    std::optional<QList<int>> Order;
    QList<std::pair<int, QByteArray>> Bytes; // offset, bytes
};

// ---------------------------------------------------------------- channel judgement

using CodeplugYamlRules::Escaped;

// The record judged as unchanged: the held one with the stored values the text gives.
ChannelRecord HeldWithStored(const ChannelRecord& held, const ChannelRecord& wanted, const Escaped& escaped);

// The fields a decoded channel writes as stored values: those without a person's form, then
// any the judgement would refuse, until it refuses none. A refusal of a field already stored
// comes from the settings judged with it: the channel's changed fields are then all stored.
Escaped EscapedFields(const Document& base, const ChannelRecord& record);

// ---------------------------------------------------------------- what the text keeps

// The mark that lets a value the file held, which no person's form or no rule takes, come back
// without a base: decode lists each such value's path with this mark under "kept", and encode
// takes the value as it is while it is the one marked (the mark is a digest of the band, the
// path and the stored value, so an edited, moved or typed value is judged as any other).
inline constexpr char kKeptKey[] = "kept";
QString KeptMark(int band, const QString& path, const Value& value);
// The path a record of the channel order is kept under when the text does not give its channel.
QString OrderPath(int number);

QString Hex(const QByteArray& bytes);

QString OffsetText(int offset);

Unnamed FindUnnamed(const Document& d, const Document& base);

// A key's path under its parent's ("channels.7" and "rx" give "channels.7.rx").
QString JoinPath(const QString& path, const QString& key);

// Decode's text as the YAML library's emitter writes it, which ours writes byte for byte: for
// the tests that hold ours to it.
QByteArray DecodeThroughLibrary(const Document& d);

std::optional<QString> Utf8Text(QByteArrayView bytes);

QString ChannelPath(int number);

QString ShownText(const Shown& s);

// The first field the text names whose value differs between two documents (the band, a
// header field, a channel the text gives or one of its fields, a channel only b holds), else
// empty: bytes without a name must not reach one.
QString FirstNamedChange(const Document& a, const Document& b, const std::set<int>& given);

QString WithFlowQuestionMarksQuoted(const QString& text);

} // namespace CodeplugYaml
