#pragma once
// The radio's memory image and its conversion to and from the codeplug.
#include "core/Codeplug.h"
#include <QString>
#include <array>
#include <functional>

namespace ModComm {

constexpr int kImageSize = 12960; // radio addresses 0x0000..0x329F
constexpr int kInfoBlockAddress = 0x3B00;
constexpr int kTestBlockAddress = 0x3F80;

// Mirrors radio addresses 0x0000..0x329F. Rebuilt for each write, refilled for each read.
inline std::array<Byte, kImageSize> RadioImage{};
// Radio information block 0x3B00..0x3BFF and service test block 0x3F80..0x3FBF.
inline std::array<Byte, 256> InfoBlockImage{};
inline std::array<Byte, 64> TestBlockImage{};
// True (-1) from the start of an image build until a conversion failure clears it.
inline Integer ImageBuildOK = 0;
// What stopped the last build, without the name of the procedure the message box shows
// above it (the command line prints only this).
inline QString BuildError;
// Band of the radio as its last identification gave it.
inline QString RadioBandText;
inline Integer RadioBandIndex = 0;

// The service tools of the settings layer, above the link, that the link consults; start-up
// connects them. Unconnected, both tools count as off.
struct ServiceToolHooks {
    // The production export is open (AutoTestMode), and which of its check boxes are ticked:
    // while it is open the image build reports cleared and built blocks and channels to it.
    std::function<bool()> AutoTestMode;
    std::function<bool(int check)> AutoTestChecked;
    std::function<void()> ClearAutoTestBuffer;
    std::function<void(long start, long length)> MarkAutoTestBlocks;
    std::function<void(const ChannelRecord& record, int displayOffset, int memoryOffset)> BuildAutoTestList;
    // The test-data mode: a transfer goes on past the image with the service test block.
    std::function<bool()> TestMode;
};
inline ServiceToolHooks ServiceTools;

constexpr long SlotAddress(int channelNo) {
    return channelNo == 201   ? 0x1900
           : channelNo == 202 ? 0x1920
           : channelNo == 203 ? 0x3280
                              : long(channelNo - 1) * 32;
}

void ClearCommData();
// Channels, then the options while ImageBuildOK still holds.
void SetCommData();
void SetCommDataByFrequency();
void SetCommDataByOption();
// Writes one 32-byte slot; false (nothing promised about the slot) for a value that does
// not fit its bytes.
bool SetChannelToComm(const ChannelRecord& record, long address);

void GetDataFromComm();
void GetFrequencyDataFromComm();
void GetOptionDataFromComm();
// Decodes one slot into the record; a slot without a receive frequency only clears Used.
void GetChannelFromComm(ChannelRecord& record, long address);
// Channel n (1-203) as the image holds it, on top of base (the fields the image lacks stay
// as base has them); Used is 0 when the image holds no such channel.
ChannelRecord GetChannelNoFromComm(int n, const ChannelRecord& base);
// The radio's band becomes the codeplug's, with its limits.
void TakeRadioIdent();

} // namespace ModComm
