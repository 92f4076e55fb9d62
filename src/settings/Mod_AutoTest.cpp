/*
 * Gathers the production export while ModComm builds the radio image, then writes it.
 * ConnectServiceTools gives ModComm hooks through which the build can clear the buffer, flag the
 * 16-byte image blocks it fills and append a nine-field entry per channel. BuildEPMText turns the
 * count, the entries, the block flags and the RadioImage bytes into GBK text for WriteEPMFile. The
 * flags, list and count are shared state that persists between builds until ClearAutoTestBuffer
 * resets them.
 */
#include "settings/Mod_AutoTest.h"

#include "core/ModShowFreFun.h"
#include "core/Mod_Show_Item.h"
#include "link/ModComm.h"

#include "platform/SafeFile.h"
#include <QStringEncoder>
#include <algorithm>

namespace Mod_AutoTest {

void InitAutoTestFlags() {
    AutoTestChecks.fill(0);
    AutoTestChecks[0] = 1;
}

void ConnectServiceTools() {
    ModComm::ServiceTools = {
        .AutoTestMode = [] { return AutoTestMode != 0; },
        .AutoTestChecked =
            [](int check) {
                // An index outside the twelve boxes reports unchecked instead of reading past the
                // array.
                return check >= 0 && check < int(AutoTestChecks.size()) && AutoTestChecks[size_t(check)] > 0;
            },
        .ClearAutoTestBuffer = ClearAutoTestBuffer,
        .MarkAutoTestBlocks = MarkAutoTestBlocks,
        .BuildAutoTestList = BuildAutoTestList,
        .TestMode = [] { return TestMode != 0; },
    };
}

void ClearAutoTestBuffer() {
    AutoTestBlockFlags.fill(0);
    AutoTestCount = 0;
}

void MarkAutoTestBlocks(long start, long length) {
    if (length <= 0)
        return;
    // Example: start 40 and length 20 cover bytes 40-59, which are blocks 2 to 3. The clamps drop
    // any part before block 0 or past block 809.
    const long first = std::max<long>(0, start / 16);
    const long last = std::min<long>(kAutoTestBlocks - 1, (start + length - 1) / 16);
    for (long block = first; block <= last; ++block)
        AutoTestBlockFlags[block] = 1;
}

void JoinAutoTestLine(int fieldIndex, const QString& label, const QString& value) {
    // Field f of entry n sits at n*9+f; a write past the 4096-string list is dropped.
    const int index = AutoTestCount * kAutoTestFields + fieldIndex;
    if (index >= 0 && index < kAutoTestListSize)
        AutoTestList[index] = label + QLatin1Char('|') + value;
}

void BuildAutoTestList(const ChannelRecord& record, int displayOffset, int memoryOffset) {
    // A channel is added only when all nine fields fit, so at most 455 entries are kept (455*9 =
    // 4095 slots).
    if ((AutoTestCount + 1) * kAutoTestFields > kAutoTestListSize)
        return;
    ChannelRecord copy = record; // the display texts may correct out-of-range tone fields
    const auto field = [](const char* label) { return QString::fromUtf8(label); };
    JoinAutoTestLine(0, field("显示信道ID"), QString::number(copy.ChannelNo + displayOffset));
    JoinAutoTestLine(1, field("通信信道ID"), QString::number(copy.ChannelNo + memoryOffset));
    // A frequency that is no number stops the build that runs this, which names it.
    const auto quiet = ModShowFreFun::NotNumeric::Blank;
    JoinAutoTestLine(2, field("接收频率"), ModShowFreFun::StoredFreqToText(copy.RxFreq, quiet));
    JoinAutoTestLine(3, field("发射频率"), ModShowFreFun::GetTxFreqText(copy, quiet));
    JoinAutoTestLine(4, field("解码"), Mod_Show_Item::GetChannelCellText(QStringLiteral("Decode"), copy));
    JoinAutoTestLine(5, field("编码"), Mod_Show_Item::GetChannelCellText(QStringLiteral("Encode"), copy));
    JoinAutoTestLine(6, field("功率"), Mod_Show_Item::GetItemShowText(QStringLiteral("Power"), copy.Power));
    JoinAutoTestLine(7, field("宽窄带"),
                     Mod_Show_Item::GetItemShowText(QStringLiteral("WN"), copy.Bandwidth));
    // The production line reads this field as a constant.
    JoinAutoTestLine(8, field("可选信令"), QStringLiteral("Off"));
    // The count rises only after all nine fields are written, so BuildEPMText's count line matches
    // the entries.
    ++AutoTestCount;
}

QByteArray BuildEPMText() {
    QString text;
    const QLatin1String crlf("\r\n");
    // The first line is, for example, "3,9" for three channels of nine fields each.
    text += QString::number(AutoTestCount) + QLatin1Char(',') + QString::number(kAutoTestFields) + crlf;
    // The min keeps the loop within the list's 4096 slots.
    const int lines = std::min(AutoTestCount * kAutoTestFields, kAutoTestListSize);
    for (int i = 0; i < lines; ++i)
        text += QLatin1Char('"') + AutoTestList[i] + QLatin1Char('"') + crlf;
    // Each of the 810 block flags, and then each image byte, gets its own decimal line.
    for (Byte flag : AutoTestBlockFlags)
        text += QString::number(flag) + crlf;
    for (Byte b : ModComm::RadioImage)
        text += QString::number(b) + crlf;
    // The production line reads the labels in the Chinese ANSI code page.
    QStringEncoder gbk("GBK");
    // An empty result means GBK is unavailable; otherwise the count line alone keeps the output
    // non-empty, which is why WriteEPMFile can treat empty as this failure.
    return gbk.isValid() ? gbk.encode(text) : QByteArray();
}

bool WriteEPMFile(const QString& fileName, QString* reason) {
    const QByteArray bytes = BuildEPMText();
    if (bytes.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("no GBK text encoder");
        return false;
    }
    return SafeFile::write(fileName, bytes, reason);
}

} // namespace Mod_AutoTest
