#include "core/ModPreFile.h"

#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModShowFreFun.h"
#include "core/RecordCodec.h"
#include "platform/MessageBox.h"

#include "platform/SafeFile.h"
#include <QFile>
#include <algorithm>

namespace ModPreFile {
namespace {

const QString kProgramVersion = QStringLiteral("V100");

enum class ReadResult { Ok, Unreadable, WrongLength, BadContent };

// Reads and checks a whole data file into the given records; they are written only when
// the file is usable, so a bad file never changes anything in memory.
ReadResult ReadDataFile(const QString& path, DataFileHeader& header, ChannelTableArray& channels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    if (file.size() != RecordCodec::kDataFileSize)
        return ReadResult::WrongLength;
    const QByteArray bytes = file.read(RecordCodec::kDataFileSize + 1);
    if (bytes.size() != RecordCodec::kDataFileSize)
        return ReadResult::Unreadable;
    DataFileHeader h;
    ChannelTableArray c{};
    RecordCodec::decodeDataFile(bytes, h, c);
    if (h.BandIndex < 0 || h.BandIndex > 1 || h.ChannelCount < 0 || h.ChannelCount > kChannelSlots)
        return ReadResult::BadContent;
    header = h;
    channels = c;
    return ReadResult::Ok;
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

} // namespace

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

QString FileErrorMessage() {
    return ModMain::BilingualText(ModMain::CommMessageTable.FileErrorMessage);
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
    Codeplug::DataHeaderMain = Codeplug::DataHeaderSaved;
    ModMain::ModelCode = ModShowFreFun::FixStrToText(Codeplug::DataHeaderSaved.ModelCode);
    ModMain::BandIndex = Codeplug::DataHeaderSaved.BandIndex;
    ModMain::BandText = GetBandText(ModMain::BandIndex);
    ModMain::InitBandLimits();
    const int count = UsedChannelSlots(Codeplug::DataHeaderSaved.ChannelCount);
    std::copy(Codeplug::ChannelTableSaved.begin(), Codeplug::ChannelTableSaved.begin() + count,
              Codeplug::ChannelTable.begin());
}

void NewDataFile() {
    ModInitData::NewDefaultData();
    Codeplug::ShowListByData();
}

bool SaveDataFile() {
    DataFileHeader header;
    ChannelTableArray channels;
    BuildSavedCopy(header, channels);
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    if (!SafeFile::write(DataFileName, RecordCodec::encodeDataFile(header, channels))) {
        MessageBox::show(FileErrorMessage());
        return false;
    }
    PrepareSavedCopy();
    IsUntitled = false;
    return true;
}

bool OpenDataFile() {
    DataFileHeader header;
    ChannelTableArray channels;
    switch (ReadDataFile(DataFileName, header, channels)) {
    case ReadResult::Ok:
        break;
    case ReadResult::WrongLength:
        MessageBox::show(QStringLiteral("File Data Error!"));
        return false;
    case ReadResult::Unreadable:
    case ReadResult::BadContent:
        MessageBox::show(FileErrorMessage());
        return false;
    }
    TakeSavedCopy(header, channels);
    RestoreFromSavedCopy();
    Codeplug::ShowListByData();
    IsUntitled = false;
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
    for (int i = 0; i < UsedChannelSlots(Codeplug::ChannelCount); ++i)
        if (Codeplug::ChannelTable[i].ChannelNo == number)
            return i;
    return -1;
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
