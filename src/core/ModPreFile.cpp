#include "core/ModPreFile.h"

#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "platform/MessageBox.h"

#include "platform/SafeFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace ModPreFile {
namespace {

const QString kProgramVersion = QStringLiteral("V100");

enum class ReadResult { Ok, Unreadable, WrongLength, BadContent, Refused };

// Counts as the user reads them in both languages: "45,755".
QString Grouped(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

// Reads and checks a whole data file into the given records; they are written only when
// the file is usable, so a bad file never changes anything in memory. An unreadable file
// leaves the system's reason in reason, a file of no use what is wrong with it. With other, a
// file of that form is read as well (told apart by content); a refused one leaves the message
// of its refusal in reason.
ReadResult ReadDataFile(const QString& path, DataFileHeader& header, ChannelTableArray& channels,
                        QString* reason = nullptr, const OtherForm* other = nullptr) {
    QFile file(path);
    const auto failed = [&](ReadResult result, const QString& why) {
        if (reason)
            *reason = why;
        return result;
    };
    if (const QString why = NotAFileReason(path); !why.isEmpty())
        return failed(ReadResult::Unreadable, why);
    if (!file.open(QIODevice::ReadOnly))
        return failed(ReadResult::Unreadable, file.errorString());
    const auto wrongLength = [&] {
        return failed(
            ReadResult::WrongLength,
            ModFunLang::GetLangText(7123).arg(Grouped(file.size()), Grouped(RecordCodec::kDataFileSize)));
    };
    if (file.size() != RecordCodec::kDataFileSize && !other)
        return wrongLength();
    // A text past the largest is read no further than one byte past it, and refused.
    const qint64 largest =
        other ? std::max<qint64>(RecordCodec::kDataFileSize, other->Largest) : RecordCodec::kDataFileSize;
    const QByteArray bytes = file.read(largest + 1);
    if (bytes.size() != std::min(file.size(), largest + 1))
        return failed(ReadResult::Unreadable, file.errorString());
    // What a file is shows in its first lines, which a text cut short still holds whole.
    QByteArrayView head = bytes;
    if (bytes.size() > largest)
        head = head.first(head.lastIndexOf('\n', 64 * 1024) + 1);
    DataFileHeader h;
    ChannelTableArray c{};
    switch (other ? other->ContentOf(head) : OtherForm::Content::DataFile) {
    case OtherForm::Content::Other: {
        QString refusal;
        if (!other->Read(bytes, QFileInfo(path).fileName(), h, c, refusal))
            return failed(ReadResult::Refused, refusal);
        break;
    }
    case OtherForm::Content::DataFile:
    // No text and a data file's length: a data file, however damaged (erased to 0xFF it holds
    // no zero byte); what its content lacks says more than its length.
    case OtherForm::Content::Neither:
        if (bytes.size() != RecordCodec::kDataFileSize)
            return wrongLength();
        RecordCodec::decodeDataFile(bytes, h, c);
        break;
    }
    if (const QString problem = ContentProblem(h, c); !problem.isEmpty())
        return failed(ReadResult::BadContent, problem);
    header = h;
    channels = c;
    return ReadResult::Ok;
}

// The places of the working copy whose frequency is no number ("channel 3 RX", "FM 12"),
// the first few of them.
QStringList FrequenciesNotNumeric() {
    QStringList places;
    const QString channel = ModFunLang::GetLangText(7137);
    for (int i = 0; i < UsedChannelSlots(Codeplug::ChannelCount); ++i) {
        const ChannelRecord& r = Codeplug::ChannelTable[size_t(i)];
        const QString label = ModShowFreFun::GetChannelLabel(r.ChannelNo);
        if (!ModShowFreFun::IsStoredFreqNumeric(r.RxFreq))
            places << channel.arg(label, ModFunLang::GetLangText(7138));
        if (!ModShowFreFun::IsStoredFreqNumeric(r.OffsetFreq))
            places << channel.arg(label, ModFunLang::GetLangText(7139));
    }
    for (int i = 0; i < kFmEntries; ++i) {
        const FmChannelEntry& e = Codeplug::DataHeaderMain.FmChannels[size_t(i)];
        if (e.InUse == 1 && !ModShowFreFun::IsStoredFMFreqNumeric(e.FmFreq))
            places << QStringLiteral("FM %1").arg(i + 1 == kFmEntries ? QStringLiteral("VFO")
                                                                      : QString::number(i + 1));
    }
    return places;
}

// One message for all the frequencies of an opened file that are no number; the grid shows
// them blank.
void ReportFrequenciesNotNumeric() {
    QStringList places = FrequenciesNotNumeric();
    if (places.isEmpty())
        return;
    // A whole damaged file would make a box taller than the screen.
    constexpr int kNamed = 8;
    const qsizetype more = places.size() - kNamed;
    if (more > 0) {
        places = places.mid(0, kNamed);
        places << ModFunLang::GetLangText(7134).arg(more);
    }
    const QString list = places.join(ModFunLang::GetLangText(7135));
    MessageBox::show(ModFunLang::GetLangText(7136).arg(list), MessageBox::Buttons::Ok,
                     MessageBox::Icon::Warning);
}

// What the saved copy becomes: the stamped working header, and the working records over
// the saved ones up to the count (saved records past it keep what they held).
void BuildSavedCopy(DataFileHeader& header, ChannelTableArray& channels) {
    header = Codeplug::DataHeaderMain;
    header.ModelCode = FixedText(ModMain::ProgramModelCode, 8);
    header.Version = kProgramVersion;
    header.BandIndex = ModMain::BandIndex;
    channels = Codeplug::ChannelTableSaved;
    const int count = UsedChannelSlots(Codeplug::ChannelCount);
    std::copy(Codeplug::ChannelTable.begin(), Codeplug::ChannelTable.begin() + count, channels.begin());
}

void TakeSavedCopy(const DataFileHeader& header, const ChannelTableArray& channels) {
    Codeplug::DataHeaderSaved = header;
    Codeplug::ChannelTableSaved = channels;
}

// ---------------------------------------------------------------- modified check
// The forms the modified check compares: texts cut at NUL and right-trimmed, codes over
// their stored length, and the fields it does not look at cleared.
QString CodeOver(const QString& code, int length, int capacity) {
    return length >= 1 && length <= capacity ? code.left(length) : QString();
}

ChannelRecord Comparable(ChannelRecord c) {
    c.RxFreq = ModShowFreFun::FixStrToText(c.RxFreq);
    c.OffsetFreq = ModShowFreFun::FixStrToText(c.OffsetFreq);
    c.Name = ModShowFreFun::FixStrToText(c.Name);
    c.Reserved = {};
    return c;
}

void MakeComparable(FiveToneCodeEntry& e) {
    e.Code = CodeOver(e.Code, e.CodeLength, 40);
    e.Name = ModShowFreFun::FixStrToText(e.Name);
}

DataFileHeader Comparable(DataFileHeader h) {
    h.ModelCode.clear();
    h.BandIndex = 0;
    h.Version.clear();
    h.ChannelCount = 0;
    h.Reserved = 0;

    DtmfData& d = h.Settings.Dtmf;
    for (DtmfCodeEntry& e : d.CodeMemory)
        e.DtmfCode = CodeOver(e.DtmfCode, e.DtmfCodeLength, 24);
    for (DtmfCodeEntry* e : {&d.PttIdBegin, &d.PttIdEnd})
        e->DtmfCode = CodeOver(e->DtmfCode, e->DtmfCodeLength, 24);
    for (DtmfShortCode* e : {&d.KillCode, &d.StunCode})
        e->Code = CodeOver(e->Code, e->CodeLength, 14);
    d.OwnId = ModShowFreFun::FixStrToText(d.OwnId);

    for (TwoToneEncodeEntry& e : h.Settings.TwoTone.Entries)
        e.Name = ModShowFreFun::FixStrToText(e.Name);

    FiveToneData& f = h.Settings.FiveTone;
    f.OwnId = CodeOver(f.OwnId, f.OwnIdLength, 5);
    for (FiveToneSpecialRecord& s : f.SpecialRecords) {
        s.Code = CodeOver(s.Code, s.CodeLength, 12);
        s.Name = ModShowFreFun::FixStrToText(s.Name);
    }
    MakeComparable(f.PttIdBegin);
    MakeComparable(f.PttIdEnd);
    for (FiveToneCodeEntry& e : f.Codes)
        MakeComparable(e);

    OptionsRecord& o = h.Settings.Options;
    o.PowerOnPassword = ModShowFreFun::FixStrToText(o.PowerOnPassword);
    o.PowerOnText = ModShowFreFun::FixStrToText(o.PowerOnText);
    o.OptionsReserved = {};

    for (FmChannelEntry& e : h.FmChannels)
        e.FmFreq = ModShowFreFun::FixStrToText(e.FmFreq);
    for (BookEntry& e : h.Contacts) {
        e.CallId = ModShowFreFun::FixStrToText(e.CallId);
        e.BookName = ModShowFreFun::FixStrToText(e.BookName);
    }
    return h;
}

// A template that cannot be used is not read: the working copy stays and becomes the
// saved copy.
bool ReadTemplate(const QString& path, DataFileHeader& header, ChannelTableArray& channels) {
    if (ReadDataFile(path, header, channels) == ReadResult::Ok)
        return true;
    PrepareSavedCopy();
    return false;
}

// What failed, the file and the system's reason.
QString FileErrorMessage(const QString& failed, const QString& path, const QString& reason) {
    return failed + QStringLiteral("\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") +
           ModFunLang::SystemReason(reason);
}

} // namespace

// The records its channel count puts in use must each carry a channel number of its own: a
// record numbered outside 1-203, or a second record of a number, would be hidden from the grid
// yet kept, and the next write refused.
QString ContentProblem(const DataFileHeader& header, const ChannelTableArray& channels) {
    if (header.BandIndex < 0 || header.BandIndex > 1)
        return ModFunLang::GetLangText(7124).arg(header.BandIndex);
    if (header.ChannelCount < 0 || header.ChannelCount > kChannelSlots)
        return ModFunLang::GetLangText(7125).arg(header.ChannelCount).arg(kChannelSlots);
    std::array<int, kChannelSlots + 1> record{}; // the record that holds each number, from 1
    for (int i = 0; i < UsedChannelSlots(header.ChannelCount); ++i) {
        const int n = channels[size_t(i)].ChannelNo;
        if (n < 1 || n > kChannelSlots)
            return ModFunLang::GetLangText(7126).arg(i + 1).arg(n).arg(kChannelSlots);
        if (record[size_t(n)] > 0)
            return ModFunLang::GetLangText(7127).arg(record[size_t(n)]).arg(i + 1).arg(n);
        record[size_t(n)] = i + 1;
    }
    return QString();
}

QString GetBandText(int bandIndex) {
    switch (bandIndex) {
    case 0:
        return QStringLiteral("UHF{Rx(476 - 478 MHz) Tx(476 - 478 MHz)}");
    case 1:
        return QStringLiteral("UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}");
    default:
        return QString();
    }
}

QString GetBandText2(int bandIndex) {
    return GetBandText(bandIndex);
}

QString FileWriteErrorMessage(const QString& path, const QString& reason) {
    return FileErrorMessage(ModFunLang::GetLangText(7128), path, reason);
}

QString FileReadErrorMessage(const QString& path, const QString& reason) {
    return FileErrorMessage(ModFunLang::GetLangText(7129), path, reason);
}

QString NotAFileReason(const QString& path) {
    if (SafeFile::Replaceable(path))
        return QString();
    return ModFunLang::GetLangText(7130);
}

void PrepareSavedCopy() {
    DataFileHeader header;
    ChannelTableArray channels;
    BuildSavedCopy(header, channels);
    Codeplug::DataHeaderMain.ModelCode = header.ModelCode;
    Codeplug::DataHeaderMain.Version = header.Version;
    Codeplug::DataHeaderMain.BandIndex = header.BandIndex;
    TakeSavedCopy(header, channels);
}

void RestoreFromSavedCopy() {
    // Only what a data file holds and what follows from its band: the records past the count
    // stay, and the document's whole snapshot (CodeplugDocument, above this module) is not needed.
    Codeplug::DataHeaderMain = Codeplug::DataHeaderSaved;
    const int count = UsedChannelSlots(Codeplug::DataHeaderSaved.ChannelCount);
    std::copy(Codeplug::ChannelTableSaved.begin(), Codeplug::ChannelTableSaved.begin() + count,
              Codeplug::ChannelTable.begin());
    ModMain::ModelCode = ModShowFreFun::FixStrToText(Codeplug::DataHeaderSaved.ModelCode);
    ModMain::BandIndex = Codeplug::DataHeaderSaved.BandIndex;
    ModMain::BandText = GetBandText(ModMain::BandIndex);
    // The limits are read from the band's text.
    ModMain::InitBandLimits();
}

void NewDataFile() {
    ModInitData::NewDefaultData();
    Codeplug::ShowListByData();
}

QByteArray DataFileBytes() {
    DataFileHeader header;
    ChannelTableArray channels;
    BuildSavedCopy(header, channels);
    return RecordCodec::encodeDataFile(header, channels);
}

bool SaveDataFile() {
    return SaveDataFile(DataFileBytes());
}

bool SaveDataFile(const QByteArray& bytes) {
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    QString reason;
    if (!SafeFile::write(DataFileName, bytes, &reason)) {
        MessageBox::show(FileWriteErrorMessage(DataFileName, reason));
        return false;
    }
    PrepareSavedCopy();
    IsUntitled = false;
    return true;
}

bool ReadDataFileShown(const QString& path, DataFileHeader& header, ChannelTableArray& channels,
                       const OtherForm* other) {
    QString reason;
    switch (ReadDataFile(path, header, channels, &reason, other)) {
    case ReadResult::Ok:
        return true;
    case ReadResult::Refused:
        MessageBox::show(reason, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return false;
    case ReadResult::WrongLength:
    case ReadResult::BadContent:
        // The program's own words first, then which file and what is wrong with it.
        MessageBox::show(FileErrorMessage(QStringLiteral("File Data Error!"), path, reason));
        return false;
    case ReadResult::Unreadable:
        MessageBox::show(FileReadErrorMessage(path, reason));
        return false;
    }
    return false;
}

bool OpenDataFile(const OtherForm* other) {
    DataFileHeader header;
    ChannelTableArray channels;
    if (!ReadDataFileShown(DataFileName, header, channels, other))
        return false;
    TakeSavedCopy(header, channels);
    RestoreFromSavedCopy();
    Codeplug::ShowListByData();
    IsUntitled = false;
    ReportFrequenciesNotNumeric();
    return true;
}

bool LoadDataFile(const QString& path) {
    DataFileHeader header;
    ChannelTableArray channels;
    if (!ReadTemplate(path, header, channels))
        return false;
    TakeSavedCopy(header, channels);
    RestoreFromSavedCopy();
    return true;
}

bool LoadDataFileForce(const QString& path) {
    DataFileHeader header;
    ChannelTableArray channels;
    if (!ReadTemplate(path, header, channels))
        return false;
    header.ModelCode = FixedText(ModMain::ProgramModelCode, 8);
    header.BandIndex = ModMain::BandIndex;
    header.Version = kProgramVersion;
    TakeSavedCopy(header, channels);
    RestoreFromSavedCopy();
    ModInitData::InitChannelsFromBand();
    PrepareSavedCopy();
    return true;
}

int FindChannelIndex(Integer number) {
    return ModFreDataFun::FindChannelIndex(Codeplug::ChannelTable, Codeplug::ChannelCount, number);
}

bool IsDataSame() {
    const DataFileHeader& saved = Codeplug::DataHeaderSaved;
    if (saved.ToneTips != Codeplug::DataHeaderMain.ToneTips)
        return false;
    if (saved.ChannelCount != Codeplug::ChannelCount)
        return false;
    // Channels are matched by number, so the same records in another order are unchanged.
    for (int i = 0; i < UsedChannelSlots(saved.ChannelCount); ++i) {
        const ChannelRecord& s = Codeplug::ChannelTableSaved[i];
        int w = i;
        if (Codeplug::ChannelTable[i].ChannelNo != s.ChannelNo)
            w = FindChannelIndex(s.ChannelNo);
        if (w < 0 || Comparable(Codeplug::ChannelTable[w]) != Comparable(s))
            return false;
    }
    return Comparable(Codeplug::DataHeaderMain) == Comparable(saved);
}

bool IsDataChanged() {
    return !IsDataSame();
}

} // namespace ModPreFile
