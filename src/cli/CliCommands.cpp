/*
 * Runs the command-line commands of the radio program. A table maps each command name to the
 * options it takes, the files it reads and writes, and its handler. `PrepareRun` must come first:
 * it snapshots the document start-up leaves and sets the `OpenCodeplug` hook. All handlers share
 * the program's global codeplug state, so each file open first restores that snapshot and then
 * loads the file over it. `InputUsable` opens the inputs and tries every output before any radio
 * is touched. Radio work then goes through `RunSession` with a phase: `sameRadio` is asked before
 * each pass, and `linkFailed` reports a pass that did not finish.
 */
#include "cli/CliCommands.h"

#include "check/CodeplugCheck.h"
#include "cli/CliFleet.h"
#include "cli/CliPortNames.h"
#include "cli/CliReport.h"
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
    // A copy of the global header and channel table, taken when the struct is built.
    DataFileHeader header;
    ChannelTableArray channels;
    Document() : header(Codeplug::DataHeaderMain), channels(Codeplug::ChannelTable) {}
    void restore() const {
        Codeplug::DataHeaderMain = header;
        Codeplug::ChannelTable = channels;
    }
};

// Empty until `PrepareRun` emplaces it, so `openFile`, `readRadio` and `write` may only run after
// `PrepareRun`.
std::optional<Document>& startDocument() {
    static std::optional<Document> document;
    return document;
}

// Opens a data file as File > Open does; false with its message printed. What File > Open
// would say of a file it takes (frequencies that are no number) is printed when `report`.
bool openFile(const QString& path, bool report, const CodeplugYaml::Document* textBase = nullptr) {
    // Each open starts from the start-up document, so a second file opened in one run (as in
    // `diff` or `write --backup`) keeps nothing of the first.
    startDocument()->restore();
    ModPreFile::DataFileName = path;
    const bool opened = CodeplugFiles::Open(textBase);
    if (!opened || report)
        PrintMessages();
    // Queued messages are dropped either way, so they do not reappear in a later step's output.
    TakeMessages();
    return opened;
}

// A file the command saves, tried before any radio is touched. Files are written beside
// their target (through a symbolic link, the file it names) and renamed over it, so that
// folder is what must take a new file.
bool canWrite(const QString& path) {
    const QFileInfo info(path);
    QString reason;
    if (info.isDir()) {
        reason = ModFunLang::GetLangText(7423);
    } else if (const QString notAFile = ModPreFile::NotAFileReason(path); !notAFile.isEmpty()) {
        reason = notAFile;
    } else {
        // The probe goes into the folder of the link's target, where the real save will create its
        // file; the temporary file is removed when `probe` goes out of scope, so a successful try
        // leaves nothing behind.
        QTemporaryFile probe(QFileInfo(SafeFile::target(path)).absolutePath() +
                             QStringLiteral("/.km290q-XXXXXX"));
        if (probe.open())
            return true;
        reason = probe.errorString();
    }
    Err(ModPreFile::FileWriteErrorMessage(path, reason));
    return false;
}

// Builds the image a write of the document sends; false with the reason printed.
bool buildImage() {
    // Earlier image data is cleared so that the image is built from the document now loaded and
    // nothing else.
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
    // For example, if three comments would be lost, the warning gives the path, the count 3, and
    // the first lost comment as echoed text.
    const QStringList lost = CodeplugFiles::CommentsLostOver(path, written);
    if (!lost.isEmpty())
        Err(ModFunLang::GetLangText(3704).arg(path).arg(lost.size()).arg(CodeplugYaml::Echoed(lost.first())));
}

// `Save` writes to `DataFileName`, so the name is set first. The comment warning is worked out
// from the bytes about to be saved, before the old file is replaced and its comments are gone.
bool saveFile(const QString& path) {
    ModPreFile::DataFileName = path;
    warnLostComments(path, CodeplugFiles::BytesToSave());
    if (CodeplugFiles::Save())
        return true;
    PrintMessages();
    return false;
}

} // namespace

// The COM number comes from the port as given; when that is 0, the listed port with the same
// device supplies it, and the first match wins because the loop only sets it while it is still 0.
// The device is captured by value, so the lambda keeps this port after `port` is gone.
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
    // Several notes may follow one another; each adds to the pending messages just printed rather
    // than replacing them.
    PrintMessages();
    if (PasswordRefused()) {
        Err(ModMain::TypedPassword.isEmpty() ? ModFunLang::GetLangText(5633) : ModFunLang::GetLangText(7425));
    }
    if (Interrupted())
        Err(ModFunLang::GetLangText(7426));
    const QString port = options.ports().value(0);
    const QString device = PortDevice(port);
    // The port list is refreshed here so that the hint names the ports present now, not those
    // found at start-up.
    if (device.isEmpty() || !QFileInfo::exists(device)) {
        QStringList there;
        SerialPortList::refresh();
        for (const SerialPortList::Port& p : SerialPortList::ports())
            there << QStringLiteral("COM%1 (%2)").arg(p.number).arg(p.device);
        Err(ModFunLang::GetLangText(7427).arg(port) + QLatin1Char(' ') +
            (there.isEmpty() ? ModFunLang::GetLangText(7428)
                             : ModFunLang::GetLangText(7429).arg(there.join(QStringLiteral(", ")))));
    }
    // Blocks already sent mean the radio holds part of the new codeplug, and the note points to
    // the backup when one was given.
    if (phase == Phase::Write && ModCommSpeed::BlocksDone > 0)
        Err(PartWrittenText(options.value(QStringLiteral("--backup"))));
    if (phase == Phase::Backup)
        Err(ModFunLang::GetLangText(7430));
    // An interrupted pass reports the interrupt status, so Ctrl+C is not taken for a broken link.
    return Interrupted() ? InterruptStatus() : LinkFailed;
}

// Whether the pass may start on the radio on the cable; false with the reason printed.
bool sameRadio(Phase phase) {
    // An empty reason means the pass may start.
    const QString why = PassCheck(phase);
    if (!why.isEmpty())
        Err(why);
    return why.isEmpty();
}

// What a command that writes a file does when Ctrl+C or SIGTERM came before it wrote it.
bool stopBeforeWriting() {
    if (!Interrupted())
        return false;
    Err(ModFunLang::GetLangText(7431));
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
    // With a base file the read lands on the document `openFile` already loaded. Without one, the
    // document is reset to the start-up state and made new before the read data is taken in, so
    // nothing of an earlier file survives.
    if (!RunSession(&ModCommFun::StartRead, phase))
        return false;
    if (!intoBase) {
        startDocument()->restore();
        ModPreFile::NewDataFile();
        ModFun_Pro::TakeReadData();
    }
    return true;
}

// The radio's image is compared with what a write of `expected` would send, limited to `blocks`.
// With `line` set, one output line carries the first three differences: for example, 5 differences
// show three followed by a note of 2 more. Otherwise up to 20 differences are printed, then the
// total. Returns `Done` only when there are no differences.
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
        QString text = ModFunLang::GetLangText(7433, 7850, lines.size())
                           .arg(lines.size())
                           .arg(lines.mid(0, kShown).join(ModFunLang::GetLangText(7434)));
        if (lines.size() > kShown)
            text += ModFunLang::GetLangText(7435).arg(lines.size() - kShown);
        Out(text + ModFunLang::GetLangText(7436));
        return Differs;
    }
    constexpr int kShown = 20;
    for (const QString& difference : lines.mid(0, kShown))
        Out(difference);
    Out(ModFunLang::GetLangText(7437, 7848, lines.size()).arg(lines.size()));
    return Differs;
}

// The radio against the image a write of the document sends.
int verifyRadio(const Options& options) {
    // Refusals come in this order: a different radio gives `LinkFailed`, and a document that
    // cannot be built into an image gives `BadUse`, before any read starts.
    const bool quiet = options.flag(QStringLiteral("--quiet"));
    if (!sameRadio(Phase::Verify))
        return LinkFailed;
    if (!buildImage())
        return BadUse;
    // The verify read is compared through `ModComm::RadioImage`, so the built image is copied out
    // first to keep it.
    const ImageDifferences::Image expected = ModComm::RadioImage;
    // The speed-write preparation fixes which blocks a write would transfer, and only those blocks
    // are compared.
    ModCommSpeed::PrepareSpeedWrite();
    const QList<long> blocks = ModCommSpeed::TransferBlocks();
    if (!RunSession(&ModCommFun::StartVerifyRead, Phase::Verify))
        return linkFailed(options, Phase::Verify);
    TakeMessages();
    return differences(expected, blocks, quiet, options.flag(QStringLiteral("--watch")));
}

// ---------------------------------------------------------------- commands

int ports(const Options& options) {
    // The list is refreshed so that ports plugged in since start-up are shown. With `--json` all
    // ports go out as a single array after the loop.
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
    // The unary `+` turns the capture-less lambda into a plain function pointer for `RunSession`.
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
    // A base that cannot be opened is refused before the radio is asked for anything.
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
    // The backup is read into a fresh document and saved before the file to send is opened.
    // Opening it first would have the backup read overwrite it. A backup that cannot be saved
    // stops the command before any block reaches the radio.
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
            Err(ModFunLang::GetLangText(7438));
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
    // The verify builds its image from the document still loaded from `IN.dat`.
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
    Out(ModFunLang::GetLangText(7439).arg(ModMain::BandText));
    Out(QString());
    for (const QString& line : CodeplugText::ChannelGridLines())
        Out(line);
    Out(QString());
    for (const CodeplugText::Field& field : CodeplugText::OptionFields(Codeplug::OptionsMain))
        Out(field.name + QStringLiteral(": ") + field.value);
    return Interrupted() ? InterruptStatus() : Done;
}

int exportChannels(const Options& options) {
    // The first file is the codeplug and the second the CSV it writes.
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
    // `from` stays 0 when `--from` is absent. A given value must be a whole number from 1 to
    // `kNormalChannels`: "0", "abc" or one past the last are refused with `BadUse`.
    int from = 0;
    if (const QString given = options.value(QStringLiteral("--from")); !given.isEmpty()) {
        bool number = false;
        from = given.toInt(&number);
        if (!number || from < 1 || from > kNormalChannels) {
            Err(ModFunLang::GetLangText(7440).arg(kNormalChannels).arg(given));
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
    // Any one problem refuses the whole import, and the output file is not written.
    if (!result.Problems.isEmpty()) {
        for (const QString& problem : result.Problems)
            Err(problem);
        return BadUse;
    }
    if (stopBeforeWriting())
        return InterruptStatus();
    // The imported rows go into the loaded codeplug, and that codeplug is then saved as the third
    // file.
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
    // Built from the `Saved` copies, as opposed to the working document.
    return {Codeplug::DataHeaderSaved, Codeplug::ChannelTableSaved};
}

// `SafeFile::write` fills `reason` when it fails, and that reason goes into the printed message.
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
    // The YAML text comes from the codeplug as the file held it, not from any edited state.
    return writeFile(options.files[1], CodeplugYaml::Decode(openedDocument())) ? Done : BadUse;
}

int encode(const Options& options) {
    std::optional<CodeplugYaml::Document> base;
    // The flag is tested before its value is read; the base is opened through `openFile` and then
    // kept as its own copy, because later opens restore the globals.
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
    // A read error after a successful open is caught here, so a half-read file is not encoded.
    if (file.error() != QFileDevice::NoError) {
        Err(ModPreFile::FileReadErrorMessage(in, file.errorString()));
        return BadUse;
    }
    // Without `--base` the text is encoded on its own.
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
    // Traces of the four cases. A text with a data file swaps the order: the data file opens first
    // and the text is read onto it. A data file with a text keeps the order and reads the text
    // onto the first. Two texts have nothing passed as base. Two data files are given the first as
    // the pointer.
    const bool swapped = textFirst && !CodeplugFiles::HoldsText(options.files[1]);
    const QString& first = options.files[swapped ? 1 : 0];
    if (!openFile(first, false))
        return BadUse;
    const CodeplugYaml::Document opened = openedDocument();
    if (!openFile(options.files[swapped ? 0 : 1], false, textFirst && !swapped ? nullptr : &opened))
        return BadUse;
    // The swap is undone here, so `a` is always the first file named and `b` the second, and the
    // output reads in the order given.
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

// ---------------------------------------------------------------- the check

// The radio on the port as the check needs it: its model and band, asked as `info` asks. A
// radio of another model answers too: that is a finding, not a failure.
std::optional<CodeplugCheck::Radio> askRadio(const Options& options, int& status) {
    // The caller's setting is saved and put back once the session ends, whether or not the radio
    // answered, so only this ask accepts another model.
    const bool acceptOther = ModFun_Pro::AcceptOtherModel;
    ModFun_Pro::AcceptOtherModel = true;
    const bool answered = RunSession(
        +[](QObject*) { ModCommFun::ReadRMGDataFromRadio(); }, Phase::Info);
    ModFun_Pro::AcceptOtherModel = acceptOther;
    if (!answered) {
        status = linkFailed(options, Phase::Info);
        return std::nullopt;
    }
    TakeMessages();
    // The radio is named by the first port given, with the model and band it reported.
    return CodeplugCheck::Radio{options.ports().first(), ModFun_Pro::ReportedModel, ModComm::RadioBandIndex};
}

// Without `--port`, the radio is null and the codeplug is checked alone. A radio that cannot be
// reached returns the link status before any finding is printed.
int check(const Options& options) {
    const std::optional<CodeplugYaml::Document> document = OpenCodeplug(options.files.first());
    if (!document)
        return BadUse;
    std::optional<CodeplugCheck::Radio> radio;
    if (!options.ports().isEmpty()) {
        int status = Done;
        radio = askRadio(options, status);
        if (!radio)
            return status;
    }
    const QList<CodeplugCheck::Finding> findings = CodeplugCheck::Check(*document, radio ? &*radio : nullptr);
    if (Interrupted())
        return InterruptStatus();
    if (options.flag(QStringLiteral("--json"))) {
        Out(QJsonValue(CodeplugCheck::Json(findings)));
    } else {
        for (const CodeplugCheck::Finding& f : findings)
            Out(CodeplugCheck::Line(f));
        if (findings.isEmpty() && !options.flag(QStringLiteral("--quiet")))
            Err(ModFunLang::GetLangText(7703));
    }
    // The exit status is worked out from the findings.
    return CodeplugCheck::ExitStatus(findings);
}

} // namespace

bool InputUsable(const Options& options, bool report) {
    // `options.command` must name an entry of the table, because the result is dereferenced below
    // without a check.
    const CommandInfo* command = FindCommand(options.command);
    const QList<FileSlot> inputs = FilesOf(options);
    const auto isCodeplug = [](const FileSlot& slot) {
        return slot.role == Role::Input && slot.kind == FileKind::DataFile;
    };
    // A text beside a data file is read onto it by the command (diff), not on its own here.
    const bool dataFileGiven = std::any_of(inputs.begin(), inputs.end(), [&](const FileSlot& slot) {
        return isCodeplug(slot) && !CodeplugFiles::HoldsText(slot.path);
    });
    // Slots are tried in the order `FilesOf` gives them, and the first failure stops with its
    // message printed.
    for (const FileSlot& slot : inputs) {
        if (isCodeplug(slot) && dataFileGiven && CodeplugFiles::HoldsText(slot.path))
            continue;
        if (isCodeplug(slot)) {
            if (!openFile(slot.path, report))
                return false;
            // Commands marked as building an image (`write` and `verify` in the table) have the
            // image built here, so a document that cannot be sent is refused before any radio is
            // asked.
            if (command->buildsImage && !buildImage())
                return false;
        } else if ((slot.role == Role::Output || slot.role == Role::Backup) && !canWrite(slot.path)) {
            return false;
        } else if (const QString notAFile = ModPreFile::NotAFileReason(slot.path);
                   slot.role == Role::Input && !notAFile.isEmpty() &&
                   slot.key != QLatin1String("--password-file")) {
            // Opening a FIFO would wait for a writer for ever, past Ctrl+C. The password file
            // is opened without waiting, so that it may come through a pipe.
            Err(ModPreFile::FileReadErrorMessage(slot.path, notAFile));
            return false;
        }
    }
    return true;
}

// Each entry gives the option's name, the placeholder for its value (null for a flag), its role,
// the file kind it expects and the text number of its help line.
const QList<OptionInfo>& OptionTable() {
    static const QList<OptionInfo> table = {
        {"--port", "PORT", Role::Port, FileKind::Any, 7450, false},
        {"--password", "PW", Role::Text, FileKind::Any, 7424, false},
        {"--password-file", "FILE", Role::Input, FileKind::Any, 7479, false},
        {"--base", "FILE.dat", Role::Input, FileKind::DataFile, 7452, false},
        {"--backup", "SAVED.dat", Role::Backup, FileKind::Any, 7453, false},
        {"--verify", nullptr, Role::Flag, FileKind::Any, 7454, false},
        {"--force", nullptr, Role::Flag, FileKind::Any, 7455, false},
        {"--json", nullptr, Role::Flag, FileKind::Any, 7456, false},
        {"--watch", nullptr, Role::Flag, FileKind::Any, 7457, false},
        {"--again", nullptr, Role::Flag, FileKind::Any, 7458, false},
        {"--log", "LINE.csv", Role::Log, FileKind::Any, 7459, false},
        {"--fleet", "TABLE.csv", Role::Input, FileKind::Any, 7447, false},
        {"--check", nullptr, Role::Flag, FileKind::Any, 7700, false},
        {"--register", "REG", Role::Register, FileKind::Any, 7481, false},
        {"--reuse", nullptr, Role::Flag, FileKind::Any, 7275, false},
        {"--replace", nullptr, Role::Flag, FileKind::Any, 7460, false},
        {"--from", "N", Role::Text, FileKind::Any, 7461, false},
        {"--items", "LIST", Role::Text, FileKind::Any, 7749, false},
        {"--page", "a4|letter", Role::Text, FileKind::Any, 7750, false},
        {"--lang", "en|zh", Role::Text, FileKind::Any, 7751, false},
        {"--width", "PX", Role::Text, FileKind::Any, 7752, false},
        {"--quiet", nullptr, Role::Flag, FileKind::Any, 7462, true},
        {"--help", nullptr, Role::Flag, FileKind::Any, 7463, true},
        {"--version", nullptr, Role::Flag, FileKind::Any, 7464, true},
        // One radio of several, run by this program for the others' sake.
        {"--worker", nullptr, Role::Flag, FileKind::Any, 0, true},
    };
    return table;
}

// Each entry gives the name, the help text number, the options allowed, the file slots and the
// handler, followed by the flag `InputUsable` reads as `buildsImage`. A slot's fourth field names
// the slot its output may overwrite: `read` may write over `--base` and `import` over `IN.dat`,
// and `UsageAllowed` allows exactly that, with one port only.
const QList<CommandInfo>& Commands() {
    static const QList<CommandInfo> table = {
        {"ports", 7465, {"--json"}, {}, ports, false},
        {"info",
         7466,
         {"--port", "--password", "--password-file", "--json", "--force", "--watch", "--again", "--log"},
         {},
         info,
         false},
        {"read",
         7467,
         {"--port", "--password", "--password-file", "--base", "--force", "--watch", "--again", "--log",
          "--json"},
         {{"OUT.dat", Role::Output, FileKind::Any, "--base"}},
         read,
         false},
        {"write",
         7468,
         {"--port", "--password", "--password-file", "--verify", "--backup", "--force", "--watch", "--again",
          "--log", "--json", "--fleet", "--register", "--check"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}},
         write,
         true},
        {"verify",
         7469,
         {"--port", "--password", "--password-file", "--force"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}},
         verify,
         true},
        {"show", 7470, {}, {{"IN.dat", Role::Input, FileKind::DataFile, nullptr}}, show, false},
        {"export",
         7471,
         {},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.csv", Role::Output, FileKind::Any, nullptr}},
         exportChannels,
         false},
        {"import",
         7472,
         {"--replace", "--from"},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"LIST.csv", Role::Input, FileKind::Any, nullptr},
          {"OUT.dat", Role::Output, FileKind::Any, "IN.dat"}},
         importChannels,
         false},
        {"decode",
         7473,
         {},
         {{"IN.dat", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.yaml", Role::Output, FileKind::Text, nullptr}},
         decode,
         false},
        {"encode",
         7474,
         {"--base"},
         {{"IN.yaml", Role::Input, FileKind::Any, nullptr},
          {"OUT.dat", Role::Output, FileKind::DataFile, nullptr}},
         encode,
         false},
        {"diff",
         7475,
         {"--json"},
         {{"A", Role::Input, FileKind::DataFile, nullptr}, {"B", Role::Input, FileKind::DataFile, nullptr}},
         diff,
         false},
        {"check",
         7699,
         {"--port", "--password", "--password-file", "--json"},
         {{"CODEPLUG", Role::Input, FileKind::DataFile, nullptr}},
         check,
         false,
         true},
        {"print",
         7747,
         {"--items", "--page", "--lang"},
         {{"CODEPLUG", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.pdf", Role::Output, FileKind::Any, nullptr}},
         CliReport::Print,
         false,
         false,
         true},
        {"chart",
         7748,
         {"--width"},
         {{"CODEPLUG", Role::Input, FileKind::DataFile, nullptr},
          {"OUT.svg|OUT.png", Role::Output, FileKind::Any, nullptr}},
         CliReport::Chart,
         false,
         false,
         true},
        {"sha256",
         7776,
         {},
         {{"CODEPLUG", Role::Input, FileKind::DataFile, nullptr}},
         CliReport::Sha256,
         false},
        {"fleet status",
         7482,
         {"--register", "--fleet", "--json"},
         {{"BASE.dat", Role::Input, FileKind::DataFile, nullptr, true}},
         CliFleet::Status,
         false},
        {"fleet export",
         7483,
         {"--register"},
         {{"OUT.csv", Role::Output, FileKind::Any, nullptr}},
         CliFleet::Export,
         false},
        {"fleet release",
         7274,
         {"--register", "--reuse"},
         {{"ROW|SERIAL", Role::Text, FileKind::Any, nullptr}},
         CliFleet::Release,
         false},
    };
    return table;
}

// Constants and the start-up document are prepared before the snapshot is taken, so `restore`
// returns to that prepared state. The messages start-up queued are dropped first. `OpenCodeplug`
// is used by `check` and by `write --check`.
void PrepareRun() {
    CliTerminal::Install();
    CodeplugYaml::StopHook = [] { return Interrupted(); };
    ModCommSpeed::InitBitmapRange();
    ModMain::PrepareConstants();
    ModMain::PrepareDocument();
    TakeMessages();
    startDocument().emplace();
    OpenCodeplug = [](const QString& path) -> std::optional<CodeplugYaml::Document> {
        if (!openFile(path, false))
            return std::nullopt;
        return openedDocument();
    };
}

} // namespace CliCommands
