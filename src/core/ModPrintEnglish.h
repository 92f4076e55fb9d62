#pragma once
// The captions of the print-list dialog (English / Chinese), indexed by LanguageIndex.
#include <QString>
#include <array>

namespace ModPrintEnglish {

struct PrintCaptions {
    using Pair = std::array<QString, 3>; // [1] English, [2] Chinese
    Pair FileName, SelectAll, ClearAll, Set, ChannelInfo, VhfChannelInfo, RadioChannelInfo, Option, Dtmf,
        TwoTone, FiveTone, CommunicationBook, EmbeddedMessage, ProgrammingInfo, Ok, Cancel, ModelType,
        Frequency, SelectPrompt, Off, On;
};
inline PrintCaptions PrintListCaptions;

void InitPrintListCaptions();

} // namespace ModPrintEnglish
