#include "core/ModMain.h"

#include <optional>

namespace ModMain {
namespace {

// The range text between prefix ("Rx(") and the next ")", or nothing.
std::optional<QString> rangeText(const QString& text, const QString& prefix) {
    const qsizetype start = text.indexOf(prefix);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + prefix.size();
    const qsizetype close = text.indexOf(QLatin1Char(')'), from);
    if (close < 0)
        return std::nullopt;
    return text.mid(from, close - from);
}

struct Range {
    double low = 0;
    double high = 0;
};

// "476 - 478 MHz": the number before the first blank and the one between the second and
// the third blank (or the end).
std::optional<Range> limitsOf(const QString& range) {
    const qsizetype b1 = range.indexOf(QLatin1Char(' '));
    if (b1 < 0)
        return std::nullopt;
    const qsizetype b2 = range.indexOf(QLatin1Char(' '), b1 + 1);
    if (b2 < 0)
        return std::nullopt;
    qsizetype b3 = range.indexOf(QLatin1Char(' '), b2 + 1);
    if (b3 < 0)
        b3 = range.size();
    bool okLow = false;
    bool okHigh = false;
    Range r;
    r.low = range.left(b1).toDouble(&okLow); // QString::toDouble always reads "."
    r.high = range.mid(b2 + 1, b3 - b2 - 1).toDouble(&okHigh);
    if (!okLow || !okHigh)
        return std::nullopt;
    return r;
}

} // namespace

void ClearGridEditState() {
    GridEditRow = 0;
    GridEditCol = 0;
    Grid2EditRow = 0;
    Grid2EditCol = 0;
}

void InitBandLimits() {
    const QString head = QStringLiteral("UHF{");
    const qsizetype p = BandText.indexOf(head);
    if (p < 0)
        return;
    const qsizetype q = BandText.indexOf(QLatin1Char('}'), p + head.size());
    if (q < 0)
        return;
    const QString inner = BandText.mid(p + head.size(), q - p - head.size());
    ParseBandRange(inner, 0);
    ParseBandRange(inner, 1);
}

void ParseBandRange(const QString& text, int slot) {
    if (slot < 0 || slot > 1)
        return;
    const auto rx = rangeText(text, QStringLiteral("Rx("));
    const auto tx = rangeText(text, QStringLiteral("Tx("));
    if (!rx || !tx)
        return;
    const auto rxLimits = limitsOf(*rx);
    const auto txLimits = limitsOf(*tx);
    // A text that does not describe both ranges leaves the slot as it was.
    if (!rxLimits || !txLimits)
        return;
    RxRangeText[slot] = *rx;
    TxRangeText[slot] = *tx;
    RxBandLow[slot] = rxLimits->low;
    RxBandHigh[slot] = rxLimits->high;
    TxBandLow[slot] = txLimits->low;
    TxBandHigh[slot] = txLimits->high;
}

void InitCommMessages() {
    auto pair = [](const char* english, const char* chinese) {
        return CommMessages::Pair{QString(), QString::fromUtf8(english), QString::fromUtf8(chinese)};
    };
    const QString crlf = QStringLiteral("\r\n");
    CommMessages& t = CommMessageTable;
    t = CommMessages();
    t.LinkTitle[1] = pair("Read data from radio", "从对讲机读取数据");
    t.LinkTitle[2] = pair("Write data to radio", "向对讲机写入数据");
    t.LinkTitle[4] = pair("Read Reset data from radio", "从对讲机读取复位数据");
    t.LinkTitle[5] = pair("Write Reset data to radio", "向对讲机写入复位数据");
    t.ProgressLabel = pair("Completion percentage:", "完成进度:");
    t.ReadConfirm = pair("Read data from radio.", "从对讲机读取数据。");
    t.WriteConfirm = pair("Write data to radio.", "向对讲机写入数据。");
    const CommMessages::Pair goOn = pair("Do you wish continue?", "是否继续？");
    for (int i = 1; i <= 2; ++i) {
        t.ReadConfirm[i] += crlf + goOn[i];
        t.WriteConfirm[i] += crlf + goOn[i];
    }
    t.ModelWrongMessage = pair("Model type is wrong. Overwrite?", "机型类型错误。");
    t.RadioKilledMessage = pair("Radio is killed,can't be written!", "对讲机被遥毙，不能写入！");
    t.RadioStunnedMessage = pair("Radio is fainted,can't be written!", "对讲机被遥晕，不能写入！");
    t.VersionWrongMessage = pair("Version is wrong.", "版本错误。");
    t.BandErrorMessage = pair("Band Error!", "频段错误！");
    t.ResetWarning = pair("All data will be reset.", "所有数据将被重置。");
    t.FileErrorMessage = pair("file error.", "文件错误。");
    t.OverwriteConfirm = pair("file will be Overwrite,Continue?", "文件将被覆盖，是否继续？");
    t.SaveModifiedPrompt = pair("File has been modify,save it now?", "当前文件已被修改，是否现在保存？");
    t.DataFileLabel = pair("Data File", "数据文件");
    t.FreqClearWarning = pair("Frequency data will be cleared.", "频率数据将被清除。");
    t.WarningTitle = pair("Warning", "警告");
}

} // namespace ModMain
