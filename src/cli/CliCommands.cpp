#include "cli/CliCommands.h"

#include "cli/CliPorts.h"
#include "cli/CliTerminal.h"
#include "core/ChannelCsv.h"
#include "core/Codeplug.h"
#include "core/CodeplugText.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ImageDifferences.h"
#include "link/ModComm.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "link/ModEMG.h"
#include "link/ModFun_Pro.h"
#include "link/ModSetComm2.h"
#include "platform/SerialPortList.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryFile>

using namespace CliTerminal;

namespace CliCommands {
namespace {

struct CommandInfo {
    const char* name;
    const char* synopsis;
    const char* summary;
    const char* summaryChinese;
    QStringList options; // the options the command takes, --help and --quiet besides
    int files;           // how many file arguments it needs
    bool needsPort;
};

const QList<CommandInfo>& commands() {
    static const QList<CommandInfo> list = {
        {"ports",
         "ports [--json]",
         "List the serial ports: name, device and what the system says of it.",
         "列出串口：名称、设备以及系统对它的描述。",
         {"--json"},
         0,
         false},
        {"info",
         "info --port PORT [--password PW] [--json]",
         "Read the radio's information block and print it, one \"Label: value\" line each.",
         "读取对讲机的信息块并打印，每项一行“名称: 值”。",
         {"--port", "--password", "--json"},
         0,
         true},
        {"read",
         "read --port PORT [--password PW] [--base FILE.dat] OUT.dat",
         "Read the radio and save its codeplug to OUT.dat (into a copy of FILE.dat with --base, else into a "
         "new codeplug of the radio's band).",
         "读取对讲机并把数据保存到 OUT.dat（用 --base 时读入 FILE.dat 的副本，否则读入对讲机频段的新数据）。",
         {"--port", "--password", "--base"},
         1,
         true},
        {"write",
         "write --port PORT [--password PW] [--verify] [--backup SAVED.dat] IN.dat",
         "Write IN.dat to the radio. --backup first saves what the radio holds; --verify then reads the "
         "radio back and compares every block written.",
         "把 IN.dat 写入对讲机。--backup 先保存对讲机中原有的数据；--verify 写入后读回并比较写入的每一块。",
         {"--port", "--password", "--verify", "--backup"},
         1,
         true},
        {"verify",
         "verify --port PORT [--password PW] IN.dat",
         "Compare the radio with what writing IN.dat would send; exit 1 and name each difference when they "
         "differ.",
         "比较对讲机与写入 IN.dat 将发送的数据；不同时逐项指出并以状态 1 退出。",
         {"--port", "--password"},
         1,
         true},
        {"show",
         "show IN.dat",
         "Print a data file as a person reads it: band, channels and options.",
         "以易读的形式打印数据文件：频段、信道和选项。",
         {},
         1,
         false},
        {"export",
         "export IN.dat OUT.csv",
         "Write the channel list of IN.dat to OUT.csv.",
         "把 IN.dat 的信道表写入 OUT.csv。",
         {},
         2,
         false},
        {"import",
         "import IN.dat LIST.csv OUT.dat [--replace]",
         "Set the channels LIST.csv lists in a copy of IN.dat and save it as OUT.dat; --replace also clears "
         "every channel the list leaves out. One refused row and nothing is saved: every problem is printed.",
         "在 IN.dat 的副本中设置 LIST.csv 列出的信道并另存为 OUT.dat；--replace "
         "同时清除表中没有的信道。有一行被拒绝则什么也不保存，并打印每个问题。",
         {"--replace"},
         3,
         false},
    };
    return list;
}

const CommandInfo* findCommand(const QString& name) {
    for (const CommandInfo& c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

bool takesValue(const QString& option) {
    return option == QLatin1String("--port") || option == QLatin1String("--password") ||
           option == QLatin1String("--base") || option == QLatin1String("--backup");
}

// ---------------------------------------------------------------- files and ports

// The number of a port name as the window program lists it ("COM101"); 0 for a device path.
int comNumber(const QString& port) {
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(port);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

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
bool openFile(const QString& path, bool report) {
    startDocument()->restore();
    ModPreFile::DataFileName = path;
    const bool opened = ModPreFile::OpenDataFile();
    if (!opened || report)
        PrintMessages();
    TakeMessages();
    return opened;
}

// A file the command saves, tried before any radio is touched. Files are written beside
// their target and renamed over it, so the folder is what must take a new file.
bool canWrite(const QString& path) {
    const QFileInfo info(path);
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.km290q-XXXXXX"));
    if (!info.isDir() && probe.open())
        return true;
    Err(ModPreFile::FileWriteErrorMessage(path, info.isDir() ? Text("It is a folder.", "这是一个文件夹。")
                                                             : probe.errorString()));
    return false;
}

// Builds the image a write of the document sends; false with the reason printed.
bool buildImage() {
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    if (ModComm::ImageBuildOK)
        return true;
    PrintMessages();
    return false;
}

bool saveFile(const QString& path) {
    ModPreFile::DataFileName = path;
    if (ModPreFile::SaveDataFile())
        return true;
    PrintMessages();
    return false;
}

void usePort(const QString& port) {
    const QString device = PortDevice(port);
    int number = comNumber(port);
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        if (number == 0 && p.device == device)
            number = p.number;
    }
    ModMain::ComPortNumber = std::int16_t(number);
    ModFun_Pro::PortDevice = [device](int) { return device; };
    SetRadioName(device.isEmpty() ? port : PortLabel(device));
}

// ---------------------------------------------------------------- sessions

int linkFailed(bool writing) {
    PrintMessages();
    if (PasswordRefused()) {
        Err(ModMain::TypedPassword.isEmpty()
                ? Text("The radio is protected by a password: give it with --password.",
                       "对讲机设有密码：请用 --password 给出密码。")
                : Text("The password given is not the radio's.", "给出的密码与对讲机的密码不符。"));
    }
    if (Interrupted())
        Err(Text("Interrupted.", "已中断。"));
    if (writing && ModCommSpeed::BlocksDone > 0) {
        Err(Text("The radio may hold part of the new codeplug: write it again.",
                 "对讲机可能只写入了部分新数据：请重新写入。"));
    }
    return LinkFailed;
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
bool readRadio(bool intoBase) {
    if (!RunSession(&ModCommFun::StartRead))
        return false;
    if (!intoBase) {
        startDocument()->restore();
        ModPreFile::NewDataFile();
        ModFun_Pro::TakeReadData();
    }
    return true;
}

int differences(const ImageDifferences::Image& expected, const QList<long>& blocks, bool quiet) {
    // Only the blocks a write sends are compared: the rest of the radio reads as the file.
    ImageDifferences::Image radio = expected;
    for (const long block : blocks) {
        for (long address = block; address < block + ModMain::WriteBlockSize && address < ModComm::kImageSize;
             ++address)
            radio[size_t(address)] = ModComm::RadioImage[size_t(address)];
    }
    const QStringList lines = ImageDifferences::Describe(expected, radio);
    if (lines.isEmpty()) {
        if (!quiet)
            Err(Text("The radio holds what the file would write.", "对讲机中的数据与文件将写入的数据相同。"));
        return Done;
    }
    constexpr int kShown = 20;
    for (const QString& line : lines.mid(0, kShown))
        Out(line);
    Out(Text("%1 differences.", "共 %1 处不同。").arg(lines.size()));
    return Differs;
}

// The radio against the image a write of the document sends.
int verifyRadio(bool quiet) {
    if (!buildImage())
        return BadUse;
    const ImageDifferences::Image expected = ModComm::RadioImage;
    ModCommSpeed::PrepareSpeedWrite();
    const QList<long> blocks = ModCommSpeed::TransferBlocks();
    if (!RunSession(&ModCommFun::StartVerifyRead))
        return linkFailed(false);
    TakeMessages();
    return differences(expected, blocks, quiet);
}

// ---------------------------------------------------------------- commands

int ports(const Options& options) {
    SerialPortList::refresh();
    QJsonArray array;
    for (const SerialPortList::Port& p : SerialPortList::ports()) {
        const QString name = QStringLiteral("COM%1").arg(p.number);
        const QString description = SerialPortList::systemDescription(p.device);
        if (options.json)
            array.append(QJsonObject{{"name", name}, {"device", p.device}, {"description", description}});
        else
            Out(QStringLiteral("%1\t%2\t%3").arg(name, p.device, description));
    }
    if (options.json)
        Out(QJsonValue(array));
    return Done;
}

int info(const Options& options) {
    if (!RunSession(+[](QObject*) { ModCommFun::ReadRMGDataFromRadio(); }))
        return linkFailed(false);
    const QList<ModEMG::Line> lines = ModEMG::InfoLines();
    if (options.json) {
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
    if (!options.base.isEmpty() && !openFile(options.base, false))
        return BadUse;
    if (!readRadio(!options.base.isEmpty()))
        return linkFailed(false);
    reportDone(options.quiet);
    return saveFile(options.files.first()) ? Done : BadUse;
}

int write(const Options& options) {
    if (!options.backup.isEmpty()) {
        startDocument()->restore();
        if (!readRadio(false))
            return linkFailed(false);
        TakeMessages();
        if (!saveFile(options.backup))
            return BadUse;
    }
    if (!openFile(options.files.first(), false))
        return BadUse;
    // A write that fails before its first block has put nothing into the radio.
    ModCommSpeed::BlocksDone = 0;
    if (!RunSession(&ModCommFun::StartWrite))
        return linkFailed(true);
    reportDone(options.quiet);
    return options.verify ? verifyRadio(options.quiet) : Done;
}

int verify(const Options& options) {
    if (!openFile(options.files.first(), false))
        return BadUse;
    return verifyRadio(options.quiet);
}

int show(const Options& options) {
    if (!openFile(options.files.first(), false))
        return BadUse;
    Out(Text("Band: %1", "频段：%1").arg(ModMain::BandText));
    Out(QString());
    for (const QString& line : CodeplugText::ChannelGridLines())
        Out(line);
    Out(QString());
    for (const CodeplugText::Field& field : CodeplugText::OptionFields(Codeplug::OptionsMain))
        Out(field.name + QStringLiteral(": ") + field.value);
    return Done;
}

int exportChannels(const Options& options) {
    if (!openFile(options.files[0], false))
        return BadUse;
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
    const auto mode = options.replace ? ChannelCsv::ImportMode::Replace : ChannelCsv::ImportMode::Merge;
    const ChannelCsv::ImportResult result = ChannelCsv::ImportChannelsFromFile(
        options.files[1], Codeplug::ChannelTable, Codeplug::ChannelCount, mode);
    if (!result.FileError.isEmpty()) {
        Err(result.FileError);
        return BadUse;
    }
    if (!result.Problems.isEmpty()) {
        for (const QString& problem : result.Problems)
            Err(problem);
        return BadUse;
    }
    if (!options.quiet) {
        for (const QString& line : ChannelCsv::SummaryLines(result))
            Err(line);
    }
    ChannelCsv::StoreInCodeplug(result);
    return saveFile(options.files[2]) ? Done : BadUse;
}

// What a command reads and writes, tried before it sends anything: a file that cannot be
// used stops it with no radio touched. One radio's process of several leaves the file's
// remarks to the program that runs it, which has printed them.
bool inputUsable(const Options& options) {
    const bool report = !options.quiet && !options.worker;
    const QString& c = options.command;
    if (c == QLatin1String("read")) {
        return (options.base.isEmpty() || openFile(options.base, report)) && canWrite(options.files.first());
    }
    if (c == QLatin1String("write")) {
        return openFile(options.files.first(), report) && buildImage() &&
               (options.backup.isEmpty() || canWrite(options.backup));
    }
    if (c == QLatin1String("verify"))
        return openFile(options.files.first(), report) && buildImage();
    if (c == QLatin1String("show") || c == QLatin1String("export") || c == QLatin1String("import"))
        return openFile(options.files.first(), report);
    return true;
}

} // namespace

bool Parse(const QStringList& arguments, Options& options, QString& error) {
    options = Options();
    if (arguments.isEmpty()) {
        error = Text("No command given.", "没有给出命令。");
        return false;
    }
    options.command = arguments.first();
    const CommandInfo* command = findCommand(options.command);
    if (!command) {
        error = Text("Unknown command \"%1\".", "未知命令“%1”。").arg(options.command);
        return false;
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            options.files.append(arguments.mid(i + 1));
            break;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            options.files.append(argument);
            continue;
        }
        const bool known = command->options.contains(argument) || argument == QLatin1String("--help") ||
                           argument == QLatin1String("--quiet") || argument == QLatin1String("--worker");
        if (!known) {
            error =
                Text("Unknown option \"%1\" for %2.", "%2 命令没有选项“%1”。").arg(argument, options.command);
            return false;
        }
        QString value;
        if (takesValue(argument)) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                error = Text("The option %1 needs a value.", "选项 %1 需要一个值。").arg(argument);
                return false;
            }
            value = arguments[++i];
        }
        if (argument == QLatin1String("--port"))
            options.ports.append(value);
        else if (argument == QLatin1String("--password"))
            options.password = value;
        else if (argument == QLatin1String("--base"))
            options.base = value;
        else if (argument == QLatin1String("--backup"))
            options.backup = value;
        else if (argument == QLatin1String("--json"))
            options.json = true;
        else if (argument == QLatin1String("--verify"))
            options.verify = true;
        else if (argument == QLatin1String("--replace"))
            options.replace = true;
        else if (argument == QLatin1String("--quiet"))
            options.quiet = true;
        else if (argument == QLatin1String("--worker"))
            options.worker = true;
        else if (argument == QLatin1String("--help"))
            options.help = true;
    }
    if (options.help)
        return true;
    if (options.files.size() != command->files) {
        error = command->files == 0 ? Text("%1 takes no file.", "%1 命令不带文件参数。").arg(options.command)
                                    : Text("%1 needs %2 file(s).", "%1 命令需要 %2 个文件参数。")
                                          .arg(options.command)
                                          .arg(command->files);
        return false;
    }
    if (command->needsPort && options.ports.isEmpty()) {
        error = Text("%1 needs --port.", "%1 命令需要 --port。").arg(options.command);
        return false;
    }
    return true;
}

QStringList Arguments(const Options& options) {
    QStringList arguments{options.command};
    for (const QString& port : options.ports)
        arguments << QStringLiteral("--port") << port;
    if (options.password)
        arguments << QStringLiteral("--password") << *options.password;
    if (!options.base.isEmpty())
        arguments << QStringLiteral("--base") << options.base;
    if (!options.backup.isEmpty())
        arguments << QStringLiteral("--backup") << options.backup;
    const std::pair<bool, const char*> flags[] = {{options.json, "--json"},
                                                  {options.quiet, "--quiet"},
                                                  {options.verify, "--verify"},
                                                  {options.replace, "--replace"},
                                                  {options.worker, "--worker"}};
    for (const auto& [set, flag] : flags) {
        if (set)
            arguments << QLatin1String(flag);
    }
    if (!options.files.isEmpty())
        arguments << QStringLiteral("--") << options.files;
    return arguments;
}

QString Usage(const QString& command) {
    if (const CommandInfo* c = findCommand(command)) {
        return Text("Usage: km290q-cli %1\n\n%2\n\n--quiet prints only errors.",
                    "用法：km290q-cli %1\n\n%2\n\n--quiet 只打印错误。")
            .arg(QLatin1String(c->synopsis), Text(c->summary, c->summaryChinese));
    }
    QString text = Text("Usage:\n", "用法：\n");
    for (const CommandInfo& c : commands())
        text += QStringLiteral("  km290q-cli %1\n").arg(QLatin1String(c.synopsis));
    text += QStringLiteral("  km290q-cli --help | --version\n\n");
    text +=
        Text("PORT is a device path (/dev/ttyUSB0) or a port name as \"ports\" lists it (COM101).\n"
             "Several --port options (info, read, write, verify) work on every radio at once; read then\n"
             "names each file after its port (OUT-ttyUSB0.dat), as write --backup does.\n"
             "Every command takes --quiet (only errors) and --help.\n\n"
             "Exit status:\n"
             "  0  done\n"
             "  1  verify found differences\n"
             "  2  bad use, or a file that cannot be used (nothing is sent to any radio)\n"
             "  3  a port or a radio failed\n"
             "With several ports the status is the worst of theirs.",
             "PORT 是设备路径（/dev/ttyUSB0）或 ports 列出的端口名（COM101）。\n"
             "给出多个 --port（info、read、write、verify）时同时处理每台对讲机；read 按端口给每个文件命名\n"
             "（OUT-ttyUSB0.dat），write --backup 也是如此。\n"
             "每个命令都接受 --quiet（只打印错误）和 --help。\n\n"
             "退出状态：\n"
             "  0  完成\n"
             "  1  verify 发现不同\n"
             "  2  用法错误，或文件无法使用（不向任何对讲机发送数据）\n"
             "  3  端口或对讲机出错\n"
             "多个端口时取其中最差的状态。");
    return text;
}

QString PortLabel(const QString& device) {
    QString label = device;
    if (label.startsWith(QLatin1String("/dev/")))
        label.remove(0, 5);
    return label.replace(QLatin1Char('/'), QLatin1Char('-'));
}

QString FileForPort(const QString& file, const QString& device) {
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString name = info.completeBaseName() + QLatin1Char('-') + PortLabel(device) + suffix;
    return info.path() == QLatin1String(".") && !file.startsWith(QLatin1String("./"))
               ? name
               : info.path() + QLatin1Char('/') + name;
}

QString PortDevice(const QString& port) {
    if (const int number = comNumber(port))
        return SerialPortList::devicePath(number);
    return port;
}

int RunHere(const Options& options) {
    if (!options.ports.isEmpty())
        usePort(options.ports.first());
    if (options.password)
        ModMain::TypedPassword = *options.password;
    if (!inputUsable(options))
        return BadUse;
    const QString& c = options.command;
    if (c == QLatin1String("ports"))
        return ports(options);
    if (c == QLatin1String("info"))
        return info(options);
    if (c == QLatin1String("read"))
        return read(options);
    if (c == QLatin1String("write"))
        return write(options);
    if (c == QLatin1String("verify"))
        return verify(options);
    if (c == QLatin1String("export"))
        return exportChannels(options);
    if (c == QLatin1String("import"))
        return importChannels(options);
    return show(options);
}

int Run(const QStringList& arguments) {
    const QString first = arguments.value(0);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        // Only the help's language is needed; every other command prepares it below.
        ModMain::ChooseLanguage();
        Out(Usage());
        return Done;
    }
    if (first == QLatin1String("--version")) {
        Out(QStringLiteral("km290q-cli %1").arg(QLatin1String(KM_VERSION)));
        return Done;
    }
    CliTerminal::Install();
    ModCommSpeed::InitBitmapRange();
    ModMain::PrepareConstants();
    ModMain::PrepareDocument();
    TakeMessages();
    startDocument().emplace();

    Options options;
    QString error;
    if (!Parse(arguments, options, error)) {
        Err(error);
        Err(options.command.isEmpty() || !findCommand(options.command) ? Usage() : Usage(options.command));
        return BadUse;
    }
    if (options.help) {
        Out(Usage(options.command));
        return Done;
    }
    SetProgressMode(options.worker  ? ProgressMode::Worker
                    : options.quiet ? ProgressMode::Quiet
                                    : ProgressMode::Auto);
    if (options.ports.size() > 1) {
        // Every input is checked once, before any radio is touched.
        if (!inputUsable(options))
            return BadUse;
        return CliPorts::RunSeveral(options);
    }
    return RunHere(options);
}

} // namespace CliCommands
