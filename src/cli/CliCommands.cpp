#include "cli/CliCommands.h"

#include "cli/CliFleet.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "core/Codeplug.h"
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/CodeplugFiles.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/text/CodeplugYaml.h"
#include "link/ImageDifferences.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"
#include "link/ModSetComm2.h"
#include "platform/SafeFile.h"
#include "platform/SerialPortList.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryFile>

using namespace CliTerminal;

namespace CliCommands {
namespace {

// ---------------------------------------------------------------- files and ports

// The document as start-up leaves it, which every command starts from.
struct Document {
    DataFileHeader header;
    ChannelTableArray channels;
    Document() : header(Codeplug::DataHeaderMain), channels(Codeplug::ChannelTable) {}
    void restore() const {
        Codeplug::DataHeaderMain = header;
        Codeplug::ChannelTable = channels;
    }
};

std::optional<Document>& startDocument() {
    static std::optional<Document> document;
    return document;
}

// Opens a data file as File > Open does; false with its message printed. What File > Open
// would say of a file it takes (frequencies that are no number) is printed when `report`.
bool openFile(const QString& path, bool report, const CodeplugYaml::Document* textBase = nullptr) {
    startDocument()->restore();
    ModPreFile::DataFileName = path;
    const bool opened = CodeplugFiles::Open(textBase);
    if (!opened || report)
        PrintMessages();
    TakeMessages();
    return opened;
}

// A file the command saves, tried before any radio is touched. Files are written beside
// their target and renamed over it, so the folder is what must take a new file.
bool canWrite(const QString& path) {
    const QFileInfo info(path);
    QString reason;
    if (info.isDir()) {
        reason = Text("It is a folder.", "这是一个文件夹。");
    } else if (const QString notAFile = ModPreFile::NotAFileReason(path); !notAFile.isEmpty()) {
        reason = notAFile;
    } else {
        QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.km290q-XXXXXX"));
        if (probe.open())
            return true;
        reason = probe.errorString();
    }
    Err(ModPreFile::FileWriteErrorMessage(path, reason));
    return false;
}

// Builds the image a write of the document sends; false with the reason printed.
bool buildImage() {
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    if (ModComm::ImageBuildOK)
        return true;
    // The message box's first line names an internal procedure, which says nothing here.
    TakeMessages();
    Err(ModComm::BuildError);
    return false;
}

// A text written over one that holds comments a person wrote loses them: said, not asked.
void warnLostComments(const QString& path, const QByteArray& written) {
    const QStringList lost = CodeplugFiles::CommentsLostOver(path, written);
    if (!lost.isEmpty())
        Err(ModFunLang::GetLangText(3704).arg(path).arg(lost.size()).arg(CodeplugYaml::Echoed(lost.first())));
}

bool saveFile(const QString& path) {
    ModPreFile::DataFileName = path;
    warnLostComments(path, CodeplugFiles::BytesToSave());
    if (CodeplugFiles::Save())
        return true;
    PrintMessages();
    return false;
}

} // namespace

void UsePort(const QString& port) {
    const QString device = PortDevice(port);
    int number = ComNumber(port);
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        if (number == 0 && p.device == device)
            number = p.number;
    }
    ModMain::ComPortNumber = std::int16_t(number);
    ModFun_Pro::PortDevice = [device](int) { return device; };
    SetRadioName(device.isEmpty() ? port : PortLabel(device));
}

namespace {

// ---------------------------------------------------------------- sessions

int linkFailed(const Options& options, Phase phase) {
    PrintMessages();
    if (PasswordRefused()) {
        Err(ModMain::TypedPassword.isEmpty()
                ? ModFunLang::GetLangText(5633)
                : Text("The password given is not the radio's.", "给出的密码与对讲机的密码不符。"));
    }
    if (Interrupted())
        Err(Text("Interrupted.", "已中断。"));
    const QString port = options.ports().value(0);
    const QString device = PortDevice(port);
    if (device.isEmpty() || !QFileInfo::exists(device)) {
        QStringList there;
        SerialPortList::refresh();
        for (const SerialPortList::Port& p : SerialPortList::ports())
            there << QStringLiteral("COM%1 (%2)").arg(p.number).arg(p.device);
        Err(Text("There is no port %1.", "没有端口 %1。").arg(port) + QLatin1Char(' ') +
            (there.isEmpty() ? Text("This system has no serial port.", "本系统没有串口。")
                             : Text("The ports there are: %1.", "现有的端口：%1。")
                                   .arg(there.join(QStringLiteral(", ")))));
    }
    if (phase == Phase::Write && ModCommSpeed::BlocksDone > 0)
        Err(PartWrittenText(options.value(QStringLiteral("--backup"))));
    if (phase == Phase::Backup)
        Err(Text("The backup read failed: nothing was written to the radio.",
                 "备份读取失败：未向对讲机写入任何数据。"));
    return Interrupted() ? InterruptStatus() : LinkFailed;
}

// Whether the pass may start on the radio on the cable; false with the reason printed.
bool sameRadio(Phase phase) {
    const QString why = PassCheck(phase);
    if (!why.isEmpty())
        Err(why);
    return why.isEmpty();
}

// What a command that writes a file does when Ctrl+C or SIGTERM came before it wrote it.
bool stopBeforeWriting() {
    if (!Interrupted())
        return false;
    Err(Text("Interrupted: nothing was written.", "已中断：未写入任何文件。"));
    return true;
}

void reportDone(bool quiet) {
    const QStringList messages = TakeMessages();
    if (!quiet) {
        for (const QString& message : messages)
            Err(message);
    }
}

// Reads the radio into the document. Without a base file the document becomes what File >
// New gives for the radio's band before the read, as in the window program.
bool readRadio(bool intoBase, Phase phase) {
    if (!RunSession(&ModCommFun::StartRead, phase))
        return false;
    if (!intoBase) {
        startDocument()->restore();
        ModPreFile::NewDataFile();
        ModFun_Pro::TakeReadData();
    }
    return true;
}

int differences(const ImageDifferences::Image& expected, const QList<long>& blocks, bool quiet, bool line) {
    const QStringList lines = ImageDifferences::Describe(
        expected, ImageDifferences::AsWriteSends(expected, ModComm::RadioImage, blocks));
    if (lines.isEmpty()) {
        if (!quiet)
            Err(ModFunLang::GetLangText(6223));
        return Done;
    }
    if (line) {
        // A line's row holds the first few, which tell what went wrong.
        constexpr int kShown = 3;
        QString text = Text("%1 differences: %2", "共 %1 处不同：%2")
                           .arg(lines.size())
                           .arg(lines.mid(0, kShown).join(Text("; ", "；")));
        if (lines.size() > kShown)
            text += Text(" and %1 more", " 等另外 %1 处").arg(lines.size() - kShown);
        Out(text + Text(".", "。"));
        return Differs;
    }
    constexpr int kShown = 20;
    for (const QString& difference : lines.mid(0, kShown))
        Out(difference);
    Out(Text("%1 differences.", "共 %1 处不同。").arg(lines.size()));
    return Differs;
}

// The radio against the image a write of the document sends.
int verifyRadio(const Options& options) {
    const bool quiet = options.flag(QStringLiteral("--quiet"));
    if (!sameRadio(Phase::Verify))
        return LinkFailed;
    if (!buildImage())
        return BadUse;
    const ImageDifferences::Image expected = ModComm::RadioImage;
    ModCommSpeed::PrepareSpeedWrite();
    const QList<long> blocks = ModCommSpeed::TransferBlocks();
    if (!RunSession(&ModCommFun::StartVerifyRead, Phase::Verify))
        return linkFailed(options, Phase::Verify);
    TakeMessages();
    return differences(expected, blocks, quiet, options.flag(QStringLiteral("--watch")));
}

// ---------------------------------------------------------------- commands

int ports(const Options& options) {
    SerialPortList::refresh();
    QJsonArray array;
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        const QString name = QStringLiteral("COM%1").arg(p.number);
        const QString description = SerialPortList::systemDescription(p.device);
        if (options.flag(QStringLiteral("--json")))
            array.append(QJsonObject{{"name", name}, {"device", p.device}, {"description", description}});
        else
            Out(QStringLiteral("%1\t%2\t%3").arg(name, p.device, description));
    }
    if (options.flag(QStringLiteral("--json")))
        Out(QJsonValue(array));
    return Done;
}

int info(const Options& options) {
    if (!RunSession(
            +[](QObject*) { ModCommFun::ReadRMGDataFromRadio(); }, Phase::Info))
        return linkFailed(options, Phase::Info);
    const QList<ModEMG::Line> lines = ModEMG::InfoLines();
    if (options.flag(QStringLiteral("--json"))) {
        // Scripts read the same keys whatever the language.
        QJsonObject object;
        for (const ModEMG::Line& line : ModEMG::InfoLines(1))
            object.insert(line.caption, line.value);
        Out(QJsonValue(object));
    } else {
        for (const ModEMG::Line& line : lines)
            Out(line.caption + QStringLiteral(": ") + line.value);
    }
    return Done;
}

int read(const Options& options) {
    const QString base = options.value(QStringLiteral("--base"));
    if (!base.isEmpty() && !openFile(base, false))
        return BadUse;
    if (!sameRadio(Phase::Read))
        return LinkFailed;
    if (!readRadio(!base.isEmpty(), Phase::Read))
        return linkFailed(options, Phase::Read);
    reportDone(options.flag(QStringLiteral("--quiet")));
    if (stopBeforeWriting())
        return InterruptStatus();
    return saveFile(options.files.first()) ? Done : LinkFailed;
}

int write(const Options& options) {
    const QString backup = options.value(QStringLiteral("--backup"));
    if (!backup.isEmpty()) {
        startDocument()->restore();
        if (!sameRadio(Phase::Backup))
            return LinkFailed;
        if (!readRadio(false, Phase::Backup))
            return linkFailed(options, Phase::Backup);
        TakeMessages();
        if (stopBeforeWriting())
            return InterruptStatus();
        if (!saveFile(backup)) {
            Err(Text("Nothing was written to the radio.", "未向对讲机写入任何数据。"));
            return LinkFailed;
        }
    }
    if (!openFile(options.files.first(), false))
        return BadUse;
    // A write that fails before its first block has put nothing into the radio.
    ModCommSpeed::BlocksDone = 0;
    if (!sameRadio(Phase::Write))
        return LinkFailed;
    if (!RunSession(&ModCommFun::StartWrite, Phase::Write))
        return linkFailed(options, Phase::Write);
    reportDone(options.flag(QStringLiteral("--quiet")));
    return options.flag(QStringLiteral("--verify")) ? verifyRadio(options) : Done;
}

int verify(const Options& options) {
    if (!openFile(options.files.first(), false))
        return BadUse;
    return verifyRadio(options);
}

int show(const Options& options) {
    if (!openFile(options.files.first(), false))
        return BadUse;
    if (Interrupted())
        return InterruptStatus();
    Out(Text("Band: %1", "频段：%1").arg(ModMain::BandText));
    Out(QString());
    for (const QString& line : CodeplugText::ChannelGridLines())
        Out(line);
    Out(QString());
    for (const CodeplugText::Field& field : CodeplugText::OptionFields(Codeplug::OptionsMain))
        Out(field.name + QStringLiteral(": ") + field.value);
    return Interrupted() ? InterruptStatus() : Done;
}

int exportChannels(const Options& options) {
    if (!openFile(options.files[0], false))
        return BadUse;
    if (stopBeforeWriting())
        return InterruptStatus();
    QString message;
    if (ChannelCsv::ExportChannelsToFile(options.files[1], Codeplug::ChannelTable, Codeplug::ChannelCount,
                                         &message))
        return Done;
    Err(message);
    return BadUse;
}

int importChannels(const Options& options) {
    if (!openFile(options.files[0], false))
        return BadUse;
    const auto mode = options.flag(QStringLiteral("--replace")) ? ChannelCsv::ImportMode::Replace
                                                                : ChannelCsv::ImportMode::Merge;
    int from = 0;
    if (const QString given = options.value(QStringLiteral("--from")); !given.isEmpty()) {
        bool number = false;
        from = given.toInt(&number);
        if (!number || from < 1 || from > kNormalChannels) {
            Err(Text("--from takes a channel number, 1-%1: \"%2\"", "--from 需要信道号 1-%1：\"%2\"")
                    .arg(kNormalChannels)
                    .arg(given));
            return BadUse;
        }
    }
    const ChannelCsv::ImportResult result =
        ChannelCsv::ImportChannelsFromFile(options.files[1], Codeplug::ChannelTable, Codeplug::ChannelCount,
                                           ChannelCsv::ImportOptions(mode, from));
    if (!result.FileError.isEmpty()) {
        Err(result.FileError);
        return BadUse;
    }
    if (!result.Problems.isEmpty()) {
        for (const QString& problem : result.Problems)
            Err(problem);
        return BadUse;
    }
    if (stopBeforeWriting())
        return InterruptStatus();
    ChannelCsv::StoreInCodeplug(result);
    if (!saveFile(options.files[2]))
        return BadUse;
    // What changed is said once it is in the file.
    if (!options.flag(QStringLiteral("--quiet"))) {
        for (const QString& line : ChannelCsv::SummaryLines(result))
            Err(line);
    }
    return Done;
}

// ---------------------------------------------------------------- codeplug texts

// The codeplug a file holds as it was read, its model and version as they are.
CodeplugYaml::Document openedDocument() {
    return {Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    warnLostComments(path, bytes);
    QString reason;
    if (SafeFile::write(path, bytes, &reason))
        return true;
    Err(ModPreFile::FileWriteErrorMessage(path, reason));
    return false;
}

int decode(const Options& options) {
    if (!openFile(options.files[0], false))
        return BadUse;
    if (stopBeforeWriting())
        return InterruptStatus();
    return writeFile(options.files[1], CodeplugYaml::Decode(openedDocument())) ? Done : BadUse;
}

int encode(const Options& options) {
    std::optional<CodeplugYaml::Document> base;
    if (options.flag(QStringLiteral("--base"))) {
        if (!openFile(options.value(QStringLiteral("--base")), false))
            return BadUse;
        base = openedDocument();
    }
    const QString in = options.files[0];
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        Err(ModPreFile::FileReadErrorMessage(in, file.errorString()));
        return BadUse;
    }
    // One byte past the largest text is enough to refuse a larger one unread.
    const QByteArray bytes = file.read(CodeplugYaml::kLargestText + 1);
    if (file.error() != QFileDevice::NoError) {
        Err(ModPreFile::FileReadErrorMessage(in, file.errorString()));
        return BadUse;
    }
    const CodeplugYaml::ReadResult result = CodeplugYaml::Encode(bytes, base ? &*base : nullptr);
    if (Interrupted())
        return InterruptStatus();
    if (!result.Accepted()) {
        for (const QString& line : CodeplugYaml::ProblemLines(result, in))
            Err(line);
        return BadUse;
    }
    if (stopBeforeWriting())
        return InterruptStatus();
    return writeFile(options.files[1], CodeplugYaml::DataFileBytes(result.Result)) ? Done : BadUse;
}

int diff(const Options& options) {
    // A text compared with a data file is read onto it, as encode --base reads it, so that a data
    // file and its own text are equal; two texts are read each on its own.
    const bool textFirst = CodeplugFiles::HoldsText(options.files[0]);
    const bool swapped = textFirst && !CodeplugFiles::HoldsText(options.files[1]);
    const QString& first = options.files[swapped ? 1 : 0];
    if (!openFile(first, false))
        return BadUse;
    const CodeplugYaml::Document opened = openedDocument();
    if (!openFile(options.files[swapped ? 0 : 1], false, textFirst && !swapped ? nullptr : &opened))
        return BadUse;
    const CodeplugYaml::Document a = swapped ? openedDocument() : opened;
    const CodeplugYaml::Document b = swapped ? opened : openedDocument();
    const QList<CodeplugYaml::Difference> differences = CodeplugYaml::Differences(a, b);
    if (Interrupted())
        return InterruptStatus();
    if (options.flag(QStringLiteral("--json"))) {
        Out(QJsonValue(CodeplugYaml::DifferencesJson(differences)));
    } else {
        for (const CodeplugYaml::Difference& d : differences)
            Out(CodeplugYaml::DifferenceLine(d));
    }
    return differences.isEmpty() ? Done : Differs;
}

} // namespace

bool InputUsable(const Options& options, bool report) {
    const CommandInfo* command = FindCommand(options.command);
    const QList<FileSlot> inputs = FilesOf(options);
    const auto isCodeplug = [](const FileSlot& slot) {
        return slot.role == Role::Input && slot.kind == FileKind::DataFile;
    };
    // A text beside a data file is read onto it by the command (diff), not on its own here.
    const bool dataFileGiven = std::any_of(inputs.begin(), inputs.end(), [&](const FileSlot& slot) {
        return isCodeplug(slot) && !CodeplugFiles::HoldsText(slot.path);
    });
    for (const FileSlot& slot : inputs) {
        if (isCodeplug(slot) && dataFileGiven && CodeplugFiles::HoldsText(slot.path))
            continue;
        if (isCodeplug(slot)) {
            if (!openFile(slot.path, report))
                return false;
            if (command->buildsImage && !buildImage())
                return false;
        } else if ((slot.role == Role::Output || slot.role == Role::Backup) && !canWrite(slot.path)) {
            return false;
        } else if (const QString notAFile = ModPreFile::NotAFileReason(slot.path);
                   slot.role == Role::Input && !notAFile.isEmpty()) {
            // Opening a FIFO would wait for a writer for ever, past Ctrl+C.
            Err(ModPreFile::FileReadErrorMessage(slot.path, notAFile));
            return false;
        }
    }
    return true;
}

const QList<OptionInfo>& OptionTable() {
    static const QList<OptionInfo> table = {
        {"--port", "PORT", Role::Port, FileKind::Any,
         "The serial port: a device path (/dev/ttyUSB0) or a name as \"ports\" lists it (COM101). Given "
         "several "
         "times, every radio at once, one on each port.",
         "串口：设备路径（/dev/ttyUSB0）或 ports "
         "列出的端口名（COM101）。给出多次时同时处理每个端口上的对讲机。",
         false},
        {"--password", "PW", Role::Text, FileKind::Any,
         "The radio's programming password, when it has one. Every user of the machine sees it in the "
         "process list while the command runs: prefer --password-file or the environment variable "
         "KM290Q_PASSWORD. Without any, the password is asked on the terminal when a radio wants one. Give it "
         "once: either --password or --password-file; either of them wins over the environment variable.",
         "对讲机的写频密码（如有）。命令运行期间本机的每个用户都能在进程列表中看到它：请优先使用 "
         "--password-file 或环境变量 KM290Q_PASSWORD。都没有给出时，对讲机需要密码时在终端上询问。"
         "只给出一次：--password 或 --password-file 二者之一；二者都优先于环境变量。",
         false},
        {"--password-file", "FILE", Role::Input, FileKind::Any,
         "Read the radio's programming password from the first line of FILE, which only its owner may read "
         "(chmod 600).",
         "从 FILE 的第一行读取对讲机的写频密码；该文件只能由其所有者读取（chmod 600）。", false},
        {"--base", "FILE.dat", Role::Input, FileKind::DataFile,
         "Read into a copy of this data file instead of a new codeplug of the radio's band.",
         "读入该数据文件的副本，而不是对讲机频段的新数据。", false},
        {"--backup", "SAVED.dat", Role::Backup, FileKind::Any,
         "First read the radio and save what it holds to this new file (never an existing one).",
         "先读取对讲机并把其中的数据保存到这个新文件（不能是已有的文件）。", false},
        {"--verify", nullptr, Role::Flag, FileKind::Any,
         "Then read the radio back and compare every block written.", "写入后读回对讲机并比较写入的每一块。",
         false},
        {"--force", nullptr, Role::Flag, FileKind::Any,
         "Go ahead with a radio that names another model than the KM290Q.",
         "对讲机报告的机型不是 KM290Q 时仍继续。", false},
        {"--json", nullptr, Role::Flag, FileKind::Any, "Print the result as JSON.", "以 JSON 格式打印结果。",
         false},
        {"--watch", nullptr, Role::Flag, FileKind::Any,
         "Run on as a programming line: each radio plugged into a port is handled once, one line a radio "
         "(with --json one JSON object a line for each event); Ctrl+C ends the line after the radios in "
         "progress.",
         "作为写频流水线持续运行：接入端口的每台对讲机只处理一次，每台一行（用 --json 时每个事件一行 JSON "
         "对象）；按 Ctrl+C 在进行中的对讲机完成后结束。",
         false},
        {"--again", nullptr, Role::Flag, FileKind::Any,
         "With --watch: a radio done in this run is done again when it comes back after an absence of 4 s "
         "or more (without it each radio is done once a run, however often it comes back).",
         "与 --watch 一起使用：本次运行中已处理的对讲机离开 4 秒或更久后再次接入时再处理一次（不加此项时"
         "每台对讲机每次运行只处理一次，无论它再接入多少次）。",
         false},
        {"--log", "LINE.csv", Role::Log, FileKind::Any,
         "With --watch: append a row a radio to this CSV file (time, port, model, serial, firmware, file, "
         "sha256, result, seconds, message).",
         "与 --watch 一起使用：为每台对讲机向该 CSV 文件追加一行（时间、端口、机型、序列号、固件、文件、"
         "sha256、结果、秒数、说明）。",
         false},
        {"--fleet", "TABLE.csv", Role::Input, FileKind::Any,
         "With write --watch: each radio gets its own row of this table (columns: codeplug text keys of what "
         "a write sends, such as power_on.text, channels.N.name and other fields of a channel, options.KEY, "
         "and an optional serial), written with the base; needs --register.",
         "与 write --watch 一起使用：每台对讲机得到此表中自己的一行（列为写入时发送的写频数据文本的键，如 "
         "power_on.text、channels.N.name 等信道字段、options.键，以及可选的 serial），与基准数据一起写入；"
         "需要 --register。",
         false},
        {"--register", "REG", Role::Register, FileKind::Any,
         "The fleet register: an SQLite file (made readable by its owner only), or "
         "postgresql://user@host:port/db for several benches (the password from the address, PGPASSWORD or "
         "~/.pgpass; never shown).",
         "车队登记库：SQLite 文件（创建为仅所有者可读），或多个工位共用的 "
         "postgresql://用户@主机:端口/数据库（密码取自地址、PGPASSWORD 或 ~/.pgpass；从不显示）。",
         false},
        {"--replace", nullptr, Role::Flag, FileKind::Any,
         "Also clear every channel the list leaves out (VFO1, VFO2 and RT stay).",
         "同时清除表中没有的信道（VFO1、VFO2 和 RT 保留）。", false},
        {"--from", "N", Role::Text, FileKind::Any,
         "Place the rows in order from channel N, whatever their Location says (a list numbered from 0).",
         "从信道 N 起按顺序放置各行，不管 Location 是什么（从 0 编号的列表）。", false},
        {"--quiet", nullptr, Role::Flag, FileKind::Any, "Print only errors.", "只打印错误。", true},
        {"--help", nullptr, Role::Flag, FileKind::Any, "Print this help and exit.", "打印本帮助并退出。",
         true},
        {"--version", nullptr, Role::Flag, FileKind::Any, "Print the version and exit.", "打印版本并退出。",
         true},
        // One radio of several, run by this program for the others' sake.
        {"--worker", nullptr, Role::Flag, FileKind::Any, nullptr, nullptr, true},
    };
    return table;
}

const QList<CommandInfo>& Commands() {
    static const QList<CommandInfo> table = {
        {"ports",
         "List the serial ports: name, device and what the system says of it.",
         "列出串口：名称、设备以及系统对它的描述。",
         {"--json"},
         {},
         ports,
         false},
        {"info",
         "Read the radio's information block and print it, one \"Label: value\" line each.",
         "读取对讲机的信息块并打印，每项一行“名称: 值”。",
         {"--port", "--password", "--password-file", "--json", "--force", "--watch", "--again", "--log"},
         {},
         info,
         false},
        {"read",
         "Read the radio and save its codeplug to OUT.dat, or as a codeplug text when the name ends in .yaml "
         "or .yml (into a copy of FILE.dat with --base, else into a new codeplug of the radio's band).",
         "读取对讲机并把数据保存到 OUT.dat，文件名以 .yaml 或 .yml 结尾时保存为写频数据文本（用 --base "
         "时读入 "
         "FILE.dat 的副本，否则读入对讲机频段的新数据）。",
         {"--port", "--password", "--password-file", "--base", "--force", "--watch", "--again", "--log",
          "--json"},
         {{"OUT.dat", Role::Output, FileKind::Any, "--base"}},
         read,
         false},
        {"write",
         "Write IN.dat to the radio. --backup first saves what the radio holds; --verify then reads the "
         "radio back and compares every block written.",
         "把 IN.dat 写入对讲机。--backup 先保存对讲机中原有的数据；--verify 写入后读回并比较写入的每一块。",
         {"--port", "--password", "--password-file", "--verify", "--backup", "--force", "--watch", "--again",
          "--log", "--json", "--fleet", "--register"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}},
         write,
         true},
        {"verify",
         "Compare the radio with what writing IN.dat would send; exit 1 and name each difference when they "
         "differ.",
         "比较对讲机与写入 IN.dat 将发送的数据；不同时逐项指出并以状态 1 退出。",
         {"--port", "--password", "--password-file", "--force"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}},
         verify,
         true},
        {"show",
         "Print a data file as a person reads it: band, channels and options.",
         "以易读的形式打印数据文件：频段、信道和选项。",
         {},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}},
         show,
         false},
        {"export",
         "Write the channel list of IN.dat to OUT.csv.",
         "把 IN.dat 的信道表写入 OUT.csv。",
         {},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.csv", Role::Output, FileKind::Any, nullptr}},
         exportChannels,
         false},
        {"import",
         "Set the channels LIST.csv lists in a copy of IN.dat and save it as OUT.dat, or as a codeplug text "
         "when the name ends in .yaml or .yml; --replace also clears every channel the list leaves out. One "
         "refused row and nothing is saved: every problem is printed.",
         "在 IN.dat 的副本中设置 LIST.csv 列出的信道并另存为 OUT.dat，文件名以 .yaml 或 .yml "
         "结尾时保存为写频数据文本；--replace "
         "同时清除表中没有的信道。有一行被拒绝则什么也不保存，并打印每个问题。",
         {"--replace", "--from"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"LIST.csv", Role::Input, FileKind::Any, nullptr},
          {"OUT.dat", Role::Output, FileKind::Any, "IN.dat"}},
         importChannels,
         false},
        {"decode",
         "Write IN.dat as a codeplug text to OUT.yaml: every field by name, values as a person reads them; "
         "encode gives back the same file.",
         "把 IN.dat 写成写频数据文本 OUT.yaml：每个字段都有名称，值为易读的形式；encode 可还原出同样的文件。",
         {},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.yaml", Role::Output, FileKind::Text, nullptr}},
         decode,
         false},
        {"encode",
         "Read the codeplug text IN.yaml and save it as the data file OUT.dat; what the text leaves out "
         "comes "
         "from --base FILE.dat, else from a new codeplug of its band. One problem and nothing is saved: "
         "every "
         "problem is printed with its line, column and path.",
         "读取写频数据文本 IN.yaml 并保存为数据文件 OUT.dat；文本中没有的内容取自 --base "
         "FILE.dat，否则取自其频段的新数据。有一个问题就什么也不保存，并打印每个问题的行、列和路径。",
         {"--base"},
         {{"IN.yaml", Role::Input, FileKind::Any, nullptr},
          {"OUT.dat", Role::Output, FileKind::DataFile, nullptr}},
         encode,
         false},
        {"diff",
         "Print each field that differs between codeplugs A and B (data files or texts), one \"path: old -> "
         "new\" line each, in field order; exit 0 when they are equal, 1 when they differ.",
         "逐行打印写频数据 A 与 B（数据文件或文本）不同的字段，每行“路径: 旧值 -> 新值”，按字段顺序；"
         "相同时以状态 0 退出，不同时以状态 1 退出。",
         {"--json"},
         {{"A", Role::Input, FileKind::DataFile, nullptr}, {"B", Role::Input, FileKind::DataFile, nullptr}},
         diff,
         false},
        {"fleet status",
         "Print every row of the fleet register: its radio, its last result, whether it holds the codeplug "
         "its row makes of BASE.dat (by SHA-256), and the rows not handed out yet (with --fleet, the table's "
         "rows too that no line has taken).",
         "打印车队登记库的每一行：它的对讲机、最近的结果、是否装有该行由 BASE.dat 生成的写频数据（按 "
         "SHA-256），以及尚未交出的行（用 --fleet 时也包括尚无流水线使用过的表中各行）。",
         {"--register", "--fleet", "--json"},
         {{"BASE.dat", Role::Input, FileKind::DataFile, nullptr, true}},
         CliFleet::Status,
         false},
        {"fleet export",
         "Write the fleet register as CSV to OUT.csv: a row each, its radio, state, result, SHA-256, bench, "
         "port, times and values.",
         "把车队登记库以 CSV 格式写入 "
         "OUT.csv：每行一条，含对讲机、状态、结果、SHA-256、工位、端口、时间和值。",
         {"--register"},
         {{"OUT.csv", Role::Output, FileKind::Any, nullptr}},
         CliFleet::Export,
         false},
    };
    return table;
}

std::optional<CodeplugYaml::Document> OpenCodeplug(const QString& path) {
    if (!openFile(path, false))
        return std::nullopt;
    return openedDocument();
}

void PrepareRun() {
    CliTerminal::Install();
    CodeplugYaml::StopHook = [] { return Interrupted(); };
    ModCommSpeed::InitBitmapRange();
    ModMain::PrepareConstants();
    ModMain::PrepareDocument();
    TakeMessages();
    startDocument().emplace();
}

} // namespace CliCommands
