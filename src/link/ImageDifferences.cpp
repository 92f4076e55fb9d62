#include "link/ImageDifferences.h"

#include "core/CodeplugText.h"
#include "core/ModFunLang.h"

#include <QSet>

using CodeplugText::Field;

namespace ImageDifferences {
namespace {

// The decoders work on the link's image and the open codeplug: what they overwrite is kept
// here and put back, so looking at an image changes nothing the user has open.
class DecodeScope {
public:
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
    if (address < kNormalChannels * 32)
        return {int(address / 32) + 1};
    for (int n : {201, 202, 203})
        if (address >= ModComm::SlotAddress(n) && address < ModComm::SlotAddress(n) + 32)
            return {n};
    QList<int> channels;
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
    const ChannelRecord record = ModComm::GetChannelNoFromComm(channelNo, ChannelRecord{});
    QStringList texts;
    if (record.IsProgrammed())
        for (const Field& field : CodeplugText::ChannelFields(record))
            texts << field.value;
    return texts;
}

QStringList OptionTexts() {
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
    Byte& byte = ModComm::RadioImage[size_t(address)];
    const Byte radioByte = byte;
    const auto changes = [&](const auto& texts) {
        const QStringList before = texts();
        byte = fileByte;
        const QStringList after = texts();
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

QStringList Describe(const Image& fileImage, const Image& radioImage) {
    const ModFunLang::TextCacheScope sameTexts;
    const DecodedImage file = Decode(fileImage);
    const DecodedImage radio = Decode(radioImage);
    QStringList lines;
    QSet<int> inOneImageOnly;
    for (int n = 1; n <= kChannelSlots; ++n) {
        const ChannelRecord* inFile = FindChannel(file, n);
        const ChannelRecord* inRadio = FindChannel(radio, n);
        const QString subject = CodeplugText::ChannelSubject(n);
        if (inFile && inRadio)
            lines << CodeplugText::FieldDifferences(subject, CodeplugText::ChannelFields(*inFile),
                                                    CodeplugText::ChannelFields(*inRadio));
        else if (inFile || inRadio) {
            lines << CodeplugText::PresenceLine(subject, inFile != nullptr);
            inOneImageOnly << n;
        }
    }
    lines << CodeplugText::FieldDifferences(CodeplugText::OptionSubject(),
                                            OptionFieldsOf(file.Options, file.DtmfSendTimeIndex),
                                            OptionFieldsOf(radio.Options, radio.DtmfSendTimeIndex));

    const DecodeScope keep;
    ModComm::RadioImage = radioImage;
    // Bytes no field shows, a run of neighbours on one line.
    QByteArray fileRun, radioRun;
    long runStart = 0;
    const auto endRun = [&] {
        if (!fileRun.isEmpty())
            lines << CodeplugText::BytesDifferenceLine(runStart, fileRun, radioRun);
        fileRun.clear();
        radioRun.clear();
    };
    for (long address = 0; address < ModComm::kImageSize; ++address) {
        const Byte fileByte = fileImage[size_t(address)];
        const Byte radioByte = radioImage[size_t(address)];
        if (fileByte == radioByte || ShownByAField(address, fileByte, inOneImageOnly)) {
            endRun();
            continue;
        }
        if (fileRun.isEmpty())
            runStart = address;
        fileRun += char(fileByte);
        radioRun += char(radioByte);
    }
    endRun();
    return lines;
}

} // namespace ImageDifferences
