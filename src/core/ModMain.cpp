#include "core/ModMain.h"

#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModModel.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "platform/LocaleInfo.h"
#include "platform/MessageBox.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialPortList.h"

#include "platform/SafeFile.h"
#include <QFile>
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
    const QString low = range.left(b1);
    const QString high = range.mid(b2 + 1, b3 - b2 - 1);
    if (!ModPubFun::IsNumeric(low) || !ModPubFun::IsNumeric(high))
        return std::nullopt;
    return Range{ModPubFun::GetNumValue(low, 0), ModPubFun::GetNumValue(high, 0)};
}

const QString kSetupSection = QStringLiteral("language");
const QString kSetupFile = QStringLiteral("\\language\\mysetup.ini");

QString setupFile() {
    return ProgramFolder::settingsFile(kSetupFile);
}

QString setupText(const char* key) {
    return ProfileIni::getString(kSetupSection, QLatin1String(key), QString(), 512, setupFile());
}

// A missing key, a missing file or a text that is no number reads as 0.
std::int16_t setupInteger(const char* key) {
    const long value = ModPubFun::GetLongOrDefault(setupText(key), 0);
    return value < -32768 || value > 32767 ? 0 : static_cast<std::int16_t>(value);
}

// "True"/"False" or a number, which may carry a minus sign (-1 is true as the settings
// files of old wrote it); non-zero is true, anything else is false.
bool setupBoolean(const char* key) {
    QString text = setupText(key).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return ModPubFun::GetNumValue(text, 0) != 0;
}

QString settingFile() {
    return ProgramFolder::settingsFile(QStringLiteral("\\Setting.ini"));
}

} // namespace

void ChooseLanguage() {
    // The locale id written in hexadecimal and read as a decimal number: only 0x0804 gives 804.
    bool ok = false;
    const int asDecimal = QString::number(LocaleInfo::systemDefaultLcid(), 16).toUpper().toInt(&ok, 10);
    ModFunLang::UseLanguage(ok && asDecimal == 804 ? 2 : 1);
}

void ReadSetupFile() {
    // An installed program's first start gives the user the set-up file it comes with.
    ProgramFolder::PrepareSettingsFiles({kSetupFile});
    const ProfileIni::ReadCacheScope readOnce;
    FirstRunFlag = setupBoolean("IsFirstRun") ? -1 : 0;
    Skin = setupText("Skin").trimmed();
    ComPortNumber = setupInteger("comPort");
    SerialPortList::setTypedDevice(setupText("comDevice").trimmed());
    Handshaking = setupInteger("Handshaking");
    StopBit = setupInteger("StopBit");
    FactoryFresFlag = setupInteger("FactoryFres");
}

void WriteSetupFile() {
    // One message is enough when the file cannot be written at all.
    if (FirstRunFlag && !WriteSetupValue(QStringLiteral("IsFirstRun"), QStringLiteral("0")))
        return;
    WriteComPort();
}

bool WriteSetupValue(const QString& key, const QString& value) {
    QString reason;
    if (ProfileIni::writeString(kSetupSection, key, value, setupFile(), &reason))
        return true;
    MessageBox::show(ModPreFile::FileWriteErrorMessage(setupFile(), reason));
    return false;
}

void WriteComPort() {
    WriteSetupValue(QStringLiteral("comPort"), QString::number(ComPortNumber));
}

void ReadSettingFlags() {
    std::array<std::int16_t, 4> flags{};
    QFile file(settingFile());
    // Opened for reading and writing so a missing file is created, as the program always has.
    if (file.open(QIODevice::ReadWrite)) {
        const QByteArray bytes = file.read(8);
        if (bytes.size() == 8) {
            for (int i = 0; i < 4; ++i)
                flags[i] = static_cast<std::int16_t>(static_cast<quint8>(bytes[2 * i]) |
                                                     (static_cast<quint8>(bytes[2 * i + 1]) << 8));
        }
    }
    ShowFiveToneFlag = flags[0];
    ShowTwoToneFlag = flags[1];
    ShowDtmfFlag = flags[2];
    ReservedFlag = flags[3];
}

bool WriteSettingFlags() {
    QByteArray bytes;
    for (const std::int16_t flag : {ShowFiveToneFlag, ShowTwoToneFlag, ShowDtmfFlag, ReservedFlag}) {
        bytes.append(static_cast<char>(flag & 0xFF));
        bytes.append(static_cast<char>((flag >> 8) & 0xFF));
    }
    QString reason;
    if (SafeFile::writeAtStart(settingFile(), bytes, &reason))
        return true;
    MessageBox::show(ModPreFile::FileWriteErrorMessage(settingFile(), reason));
    return false;
}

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
    const auto pair = MakeBilingual;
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

void PrepareConstants() {
    NoEchoFlag = 0;
    BuildSwitch = 0;
    SkipResetConfirm = 0;

    // Numbers are read and written with "." inside this program only; the user's own
    // setting is left alone, so there is nothing to broadcast.
    UserLcid = static_cast<std::int32_t>(LocaleInfo::userDefaultLcid());
    SavedDecimalSeparator = LocaleInfo::userDecimalSeparator();
    if (SavedDecimalSeparator != QLatin1String("."))
        LocaleInfo::useDotDecimalSeparator();

    ChooseLanguage();
    CurrentChannelNumber = 0;
    TypedPassword.clear();
    FmLowLimit = 76.0;
    FmHighLimit = 108.0;
    ModelCode = ProgramModelCode;
    BandText = ModPreFile::GetBandText(0);
    BandIndex = 0;
    ProgramVersionText = QStringLiteral("V100");
    ModelDisplayText = ModModel::GetModelName(ModelCode);
    InitBandLimits();
    ReadBlockSize = 16;
    WriteBlockSize = 16;
    IsNT60 = 0; // no system here keeps its serial ports out of the list
}

void PrepareDocument() {
    ClearGridEditState();
    ModInitData::NewDefaultData();
    ModInitData::InitRadioInfoDefaults();
    InitCommMessages();
}

} // namespace ModMain
