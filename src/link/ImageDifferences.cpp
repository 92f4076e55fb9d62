/*
 * Compares two radio images the way a user sees them. Both are decoded through the program's own
 * read path, which works on global state, so each decode and the byte pass run inside a
 * DecodeScope. That scope puts back the link's image, channel table, options and DTMF send time.
 * Channels are matched by number and compared field by field, a channel held by one image only
 * gives a presence line, and then the options are compared. Last, each differing byte that no
 * field shows joins a run of neighbours, where a byte counts as shown if putting the file's byte
 * into the radio's image changes a decoded text.
 */
#include "link/ImageDifferences.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"

#include <QSet>

using CodeplugText::Field;

namespace ImageDifferences {
namespace {

// The decoders work on the link's image and the open codeplug: what they overwrite is kept
// here and put back, so looking at an image changes nothing the user has open.
class DecodeScope {
public:
    // Copies are taken at construction. The destructor writes all five back, also when the scope
    // is left by an exception.
    DecodeScope()
        : image_(ModComm::RadioImage), channels_(Codeplug::ChannelTable), count_(Codeplug::ChannelCount),
          options_(Codeplug::OptionsMain), sendTime_(Codeplug::SettingsMain.Dtmf.SendTimeIndex) {}
    ~DecodeScope() {
        ModComm::RadioImage = image_;
        Codeplug::ChannelTable = channels_;
        Codeplug::ChannelCount = count_;
        Codeplug::OptionsMain = options_;
        Codeplug::SettingsMain.Dtmf.SendTimeIndex = sendTime_;
    }
    DecodeScope(const DecodeScope&) = delete;
    DecodeScope& operator=(const DecodeScope&) = delete;

private:
    Image image_;
    ChannelTableArray channels_;
    Integer count_;
    OptionsRecord options_;
    Integer sendTime_;
};

QList<Field> OptionFieldsOf(const OptionsRecord& options, int sendTimeIndex) {
    return CodeplugText::OptionFields(options) << CodeplugText::DtmfSendTimeField(sendTimeIndex);
}

const ChannelRecord* FindChannel(const DecodedImage& decoded, int channelNo) {
    for (int i = 0; i < UsedChannelSlots(decoded.ChannelCount); ++i)
        if (decoded.Channels[size_t(i)].ChannelNo == channelNo)
            return &decoded.Channels[size_t(i)];
    return nullptr;
}

// The channels whose record a byte of the image goes into: its slot, or a bit of a bitmap.
QList<int> ChannelsAt(long address) {
    // Each normal channel owns 32 bytes from address 0. Example: 0x0180 is 384, and 384 / 32 = 12,
    // so the byte belongs to channel 13.
    if (address < kNormalChannels * 32)
        return {int(address / 32) + 1};
    for (int n : {201, 202, 203})
        if (address >= ModComm::SlotAddress(n) && address < ModComm::SlotAddress(n) + 32)
            return {n};
    QList<int> channels;
    // Each bitmap byte holds one bit per channel, so the byte at 0x1942 covers channels 17 to 24.
    // Numbers above kNormalChannels are dropped.
    for (long bitmap : {0x1940L, 0x1960L})
        if (address >= bitmap && address < bitmap + 32)
            for (int bit = 0; bit < 8; ++bit)
                if (const int n = int(address - bitmap) * 8 + bit + 1; n <= kNormalChannels)
                    channels << n;
    return channels;
}

bool IsOptionByte(long address) {
    return (address >= 0x1980 && address < 0x1987) || (address >= 0x3200 && address < 0x3280);
}

// What the user sees of a channel or of the options in the link's image as it is now.
QStringList ChannelTexts(int channelNo) {
    // Decodes from the link's RadioImage, which Differences sets to the radio's image. An
    // unprogrammed channel gives an empty list.
    const ChannelRecord record = ModComm::GetChannelNoFromComm(channelNo, ChannelRecord{});
    QStringList texts;
    if (record.IsProgrammed())
        for (const Field& field : CodeplugText::ChannelFields(record))
            texts << field.value;
    return texts;
}

QStringList OptionTexts() {
    // Overwrites OptionsMain and the DTMF send time; the caller's DecodeScope puts them back.
    ModComm::GetOptionDataFromComm();
    QStringList texts;
    for (const Field& field :
         OptionFieldsOf(Codeplug::OptionsMain, Codeplug::SettingsMain.Dtmf.SendTimeIndex))
        texts << field.value;
    return texts;
}

// True when the file's byte alone, put into the radio's image, changes what a field shows, or
// when it belongs to a channel only one of the images holds (its line says so).
bool ShownByAField(long address, Byte fileByte, const QSet<int>& inOneImageOnly) {
    // A reference into the link's image, so the lambda can swap this one byte in and out.
    Byte& byte = ModComm::RadioImage[size_t(address)];
    const Byte radioByte = byte;
    const auto changes = [&](const auto& texts) {
        const QStringList before = texts();
        byte = fileByte;
        const QStringList after = texts();
        // The radio's byte goes back before returning, so each address is tested against the
        // radio's image alone and not against earlier file bytes.
        byte = radioByte;
        return before != after;
    };
    for (int n : ChannelsAt(address))
        if (inOneImageOnly.contains(n) || changes([n] { return ChannelTexts(n); }))
            return true;
    return IsOptionByte(address) && changes(OptionTexts);
}

} // namespace

DecodedImage Decode(const Image& image) {
    // keep is destroyed after decoded has copied the globals, so the restore comes after the copy.
    const DecodeScope keep;
    ModComm::RadioImage = image;
    ModComm::GetDataFromComm();
    DecodedImage decoded;
    decoded.Channels = Codeplug::ChannelTable;
    decoded.ChannelCount = Codeplug::ChannelCount;
    decoded.Options = Codeplug::OptionsMain;
    decoded.DtmfSendTimeIndex = Codeplug::SettingsMain.Dtmf.SendTimeIndex;
    return decoded;
}

QList<Difference> Differences(const Image& fileImage, const Image& radioImage) {
    const ModFunLang::TextCacheScope sameTexts;
    const DecodedImage file = Decode(fileImage);
    const DecodedImage radio = Decode(radioImage);
    QList<Difference> differences;
    const auto fields = [&](Difference::Where where, int channelNo, const QString& subject,
                            const QList<Field>& inFile, const QList<Field>& inRadio) {
        // Both lists come from the same field function, so index i names the same field in each.
        // The comparison stops at the shorter list.
        for (qsizetype i = 0; i < std::min(inFile.size(), inRadio.size()); ++i)
            if (inFile[i].value != inRadio[i].value)
                differences << Difference{
                    where,
                    channelNo,
                    subject,
                    inFile[i].name,
                    inFile[i].value,
                    inRadio[i].value,
                    CodeplugText::DifferenceLine(subject, inFile[i].name, inFile[i].value, inRadio[i].value)};
    };
    QSet<int> inOneImageOnly;
    // Each slot number is looked up in both decodings, because a channel can sit at a different
    // index in each packed table.
    for (int n = 1; n <= kChannelSlots; ++n) {
        const ChannelRecord* inFile = FindChannel(file, n);
        const ChannelRecord* inRadio = FindChannel(radio, n);
        const QString subject = CodeplugText::ChannelSubject(n);
        if (inFile && inRadio) {
            fields(Difference::Where::Channel, n, subject, CodeplugText::ChannelFields(*inFile),
                   CodeplugText::ChannelFields(*inRadio));
        } else if (inFile || inRadio) {
            const QString present = CodeplugText::PresenceText(true);
            const QString absent = CodeplugText::PresenceText(false);
            differences << Difference{Difference::Where::Channel,
                                      n,
                                      subject,
                                      QString(),
                                      inFile ? present : absent,
                                      inRadio ? present : absent,
                                      CodeplugText::PresenceLine(subject, inFile != nullptr)};
            inOneImageOnly << n;
        }
    }
    fields(Difference::Where::Options, 0, CodeplugText::OptionSubject(),
           OptionFieldsOf(file.Options, file.DtmfSendTimeIndex),
           OptionFieldsOf(radio.Options, radio.DtmfSendTimeIndex));

    // The byte pass sets the link's image and decodes again for each candidate byte, so the
    // globals need a second guard.
    const DecodeScope keep;
    ModComm::RadioImage = radioImage;
    // Bytes no field shows, a run of neighbours on one line.
    QByteArray fileRun, radioRun;
    long runStart = 0;
    // Closes the current run, if there is one, as one difference. Example: differing, unshown
    // bytes at 0x0180, 0x0181 and 0x0182 give one entry starting at 0x0180 with three bytes on
    // each side.
    const auto endRun = [&] {
        if (!fileRun.isEmpty()) {
            const CodeplugText::BytesDifference bytes =
                CodeplugText::BytesDifferenceOf(runStart, fileRun, radioRun);
            differences << Difference{
                Difference::Where::Bytes, 0,         bytes.Subject, QString(), bytes.FileValue,
                bytes.RadioValue,         bytes.Line};
        }
        fileRun.clear();
        radioRun.clear();
    };
    for (long address = 0; address < ModComm::kImageSize; ++address) {
        const Byte fileByte = fileImage[size_t(address)];
        const Byte radioByte = radioImage[size_t(address)];
        // An equal byte, or one that a field shows, breaks the run, so a run only spans
        // neighbouring bytes that nothing else explains.
        if (fileByte == radioByte || ShownByAField(address, fileByte, inOneImageOnly)) {
            endRun();
            continue;
        }
        if (fileRun.isEmpty())
            runStart = address;
        fileRun += char(fileByte);
        radioRun += char(radioByte);
    }
    // Flushes a run that reaches the end of the image.
    endRun();
    return differences;
}

QStringList Describe(const Image& fileImage, const Image& radioImage) {
    QStringList lines;
    // The lines come in the order of Differences.
    for (const Difference& d : Differences(fileImage, radioImage))
        lines << d.Line;
    return lines;
}

Image AsWriteSends(const Image& fileImage, const Image& radioImage, const QList<long>& blocks) {
    // Only the blocks a write sends are compared: the rest of the radio reads as the file.
    Image radio = fileImage;
    // Each block copies up to WriteBlockSize bytes but stops at kImageSize, so a block near the
    // end never reads past the image.
    for (const long block : blocks) {
        for (long address = block; address < block + ModMain::WriteBlockSize && address < ModComm::kImageSize;
             ++address)
            radio[size_t(address)] = radioImage[size_t(address)];
    }
    return radio;
}

} // namespace ImageDifferences
