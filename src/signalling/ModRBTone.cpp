/*
 * Holds the built-in captions of the tone tips editor in a key table and tells which tone tips of
 * a record are in use. ConnectLanguageTexts routes the language look-up's built-in keys to that
 * table.
 */
#include "signalling/ModRBTone.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"

#include <algorithm>

namespace ModRBTone {
namespace {

struct ToneTipsText {
    long key;
    const char* english;
    const char* chinese;
};

// Each key has an English and a Chinese text; a look-up scans the table in order, so a duplicate
// key would give its first entry.
constexpr ToneTipsText kTexts[] = {
    {10221, "&Roger Beep", "RB音(&R)"},
    {12014, "Roger Beep", "RB音"},
    {29000, "Roger Beep", "RB音"},
    {29001, "RB Tone", "RB音"},
    {29002, "Recycle Times", "循环次数"},
    {29003, "Inter Time[ms]", "间隔时间[ms]"},
    {29004, "Frequency[Hz]", "频率[Hz]"},
    {29005, "Tone Long[ms]", "音长[ms]"},
    {29006, "&Play", "播放(&P)"},
    {29007, "&Stop", "停止(&S)"},
    {29100, "First Tone", "第一个音"},
    {29101, "Second Tone", "第二个音"},
    {29102, "Third Tone", "第三个音"},
    {29103, "Fourth Tone", "第四个音"},
    {29104, "Fifth Tone", "第五个音"},
    {29105, "Sixth Tone", "第六个音"},
    {29106, "Seventh Tone", "第七个音"},
    {29107, "Eighth Tone", "第八个音"},
    {29108, "Ninth Tone", "第九个音"},
    {29109, "Tenth Tone", "第十个音"},
    {29110, "Eleventh Tone", "第十一个音"},
    {29111, "Twelfth Tone", "第十二个音"},
    {29112, "Thirteenth Tone", "第十三个音"},
    {29113, "Fourteenth Tone", "第十四个音"},
    {29200, "Off", "关"},
    {29201, "None", "无"},
};

} // namespace

QString GetToneTipsText(long key) {
    for (const auto& t : kTexts) {
        // LanguageIndex 2 picks the Chinese text, and any other index picks the English one.
        if (t.key == key)
            return QString::fromUtf8(ModMain::LanguageIndex == 2 ? t.chinese : t.english);
    }
    return QString();
}

bool IsToneTipInUse(const ToneTipItem& item) {
    // Lengths of 0 or below do not count, so a tone tip whose lengths are all 0 is unused even
    // with repetitions set.
    return item.RecycleTimes >= 1 && std::any_of(item.Tones.begin(), item.Tones.end(),
                                                 [](const ToneTipTone& t) { return t.Length > 0; });
}

int GetToneTipToneCount(int item) {
    if (item < 1 || item > kToneTipItems)
        return 0;
    // Gives back the item number, not a count: item 3 in use gives 3.
    return IsToneTipInUse(Codeplug::DataHeaderMain.ToneTips[item - 1]) ? item : 0;
}

int CountUsedToneTips(const ToneTipsRecord& tips) {
    // Counts against whatever record is passed, so a trial copy can be checked before the document
    // is changed.
    return int(std::count_if(tips.begin(), tips.end(), IsToneTipInUse));
}

void ConnectLanguageTexts() {
    ModFunLang::BuiltInTextHook = GetToneTipsText;
}

} // namespace ModRBTone
