#pragma once
// What differs between two radio memory images, as a person reads it: the image a write of a
// file would send against the one read from the radio.
#include "core/Codeplug.h"
#include "link/ModComm.h"

#include <QStringList>
#include <array>

namespace ImageDifferences {

using Image = std::array<Byte, ModComm::kImageSize>;

// The channels and options an image holds, decoded as a read from the radio decodes them.
struct DecodedImage {
    ChannelTableArray Channels{};
    int ChannelCount = 0;
    OptionsRecord Options;
    Integer DtmfSendTimeIndex = 0;
};
// Nothing of the open codeplug nor of the link's own image changes.
DecodedImage Decode(const Image& image);

// One difference: a field of a channel or of the options, a channel only one image holds, or
// a run of bytes no field shows; values as the program shows them, and its line.
struct Difference {
    enum class Where { Channel, Options, Bytes };
    Where Place = Where::Bytes;
    int ChannelNo = 0; // Channel
    QString Subject;   // "channel 12", "options", "address 0x0180-0x0182"
    QString Name;      // the field's caption; empty for a channel only one image holds, or bytes
    QString FileValue;
    QString RadioValue;
    QString Line;
};
// In the current language: channel by channel (1-200, VFO1, VFO2, RT), field by field, then
// the options, then by address each run of differing bytes that no field shows. Empty when the
// images hold the same.
QList<Difference> Differences(const Image& fileImage, const Image& radioImage);
// The lines of Differences.
QStringList Describe(const Image& fileImage, const Image& radioImage);

// The radio's image as a verify compares it: the blocks a write sends as the radio holds them,
// every other byte as the file's image has it.
Image AsWriteSends(const Image& fileImage, const Image& radioImage, const QList<long>& blocks);

} // namespace ImageDifferences
