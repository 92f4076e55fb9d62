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

// One line per difference, in the current language: channel by channel (1-200, VFO1, VFO2,
// RT), field by field, then the options, then by address each differing byte that no field
// shows. Empty when the images hold the same.
QStringList Describe(const Image& fileImage, const Image& radioImage);

} // namespace ImageDifferences
