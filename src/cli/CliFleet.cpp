/*
 * Runs the fleet side of the programming line, plus the "fleet status", "fleet export" and "fleet
 * release" commands, all on a register reached through FleetRegister. Prepare, in the user's
 * process, reads the table onto the base and loads it into the register; HandOver moves any
 * password into the environment of each port's process. In each port's process, a Bench opens the
 * register and base once, then calls before and after around each radio. The row is held in m_row
 * from the first call to the second. Status and Export read the register only, and Release changes
 * one row.
 */
#include "cli/CliFleet.h"

#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "core/Codeplug.h"
#include "core/CodeplugDocument.h"
#include "core/ModFunLang.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "formats/csv/CsvTokenizer.h"
#include "link/ModComm.h"
#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

using namespace CliTerminal;

namespace CliFleet {
namespace {

QString Lang(long key) {
    return ModFunLang::GetLangText(key);
}

QString Sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The register's word for a result, the line's own.
QString ResultWord(int status, bool interrupted, bool verify) {
    // Only Done counts as a success; any other status is "interrupted" when the stop came from the
    // user, else "failed".
    if (status == Done)
        return verify ? QStringLiteral("verified") : QStringLiteral("written");
    return interrupted ? QStringLiteral("interrupted") : QStringLiteral("failed");
}

// Whether there is a register at the address; says so when there is none. A command on a
// register that is not there would make an empty one.
bool RegisterThere(const QString& address) {
    // A server address is taken as present without being reached; a file address must exist, so a
    // mistyped path is reported here instead of becoming a new register.
    if (FleetRegister::IsServerAddress(address) || QFileInfo::exists(address))
        return true;
    Err(Lang(5644).arg(address));
    return false;
}

// Every row of the register the options name, read without writing anything; the exit status
// when they cannot be read.
std::optional<int> ReadRegister(const CliCommands::Options& options, QList<FleetRegister::Entry>& entries) {
    const QString address = options.value(QStringLiteral("--register"));
    QString error;
    // A missing register is a usage error, like a register that cannot be opened; a register that
    // opened but whose rows could not be read gives LinkFailed.
    if (!RegisterThere(address))
        return BadUse;
    FleetRegister::Register reg;
    // Another process may hold the register for a while: Ctrl+C ends the wait.
    reg.setCancel(Interrupted);
    const bool opened = reg.open(address, error, FleetRegister::Register::Access::ReadOnly);
    if (!opened || !reg.entries(entries, error)) {
        // A failure during an interrupted wait reports the interrupt, not the register's error,
        // and exits with the interrupt status.
        if (Interrupted()) {
            Err(Lang(7426));
            return InterruptStatus();
        }
        Err(error);
        return opened ? LinkFailed : BadUse;
    }
    return std::nullopt;
}

// The table of --fleet read onto the base as the line reads it; the exit status when it is not
// taken, its problems printed.
std::optional<int> ReadTable(const CliCommands::Options& options, const CodeplugYaml::Document& base,
                             FleetTable::Table& table);

// Whether two rows make one codeplug of the base, though their cells are spelled otherwise.
FleetRegister::SameCodeplug SameCodeplugOf(const FleetTable::Applier& applier) {
    // The lambda holds the applier by reference, so the applier must outlive every use of the
    // returned function; Prepare and Status both keep it alive for as long as the register uses
    // it. A row the base refuses is never the same as another, even a refused one.
    return [&applier](const FleetTable::Values& a, const FleetTable::Values& b) {
        const CodeplugYaml::ReadResult x = applier.Apply(a);
        const CodeplugYaml::ReadResult y = applier.Apply(b);
        return x.Accepted() && y.Accepted() &&
               CodeplugYaml::DataFileBytes(x.Result) == CodeplugYaml::DataFileBytes(y.Result);
    };
}

// "power_on.text=UNIT 1  channels.1.name=DEPOT", each value as the program shows a text.
QString ValuesLine(const FleetTable::Values& values) {
    QStringList parts;
    for (const auto& [key, value] : values)
        parts << key + QLatin1Char('=') + ModShowFreFun::EscapeControls(value);
    return parts.join(QStringLiteral("  "));
}

QString StateText(const QString& state) {
    if (state == QLatin1String("released"))
        return Lang(7268);
    if (state == QLatin1String("done"))
        return Lang(5661);
    if (state == QLatin1String("failed"))
        return Lang(5662);
    if (state == QLatin1String("handed"))
        return Lang(5663);
    // Any other state, "free" included, gets this text.
    return Lang(5664);
}

// The exit status of a table not taken, its problems printed; none for a table taken, whose
// cells a spreadsheet may have rewritten are named for the user to check.
std::optional<int> Refused(const QString& path, const FleetTable::ReadResult& read) {
    // An interrupted read returns the interrupt status without printing the table's problems.
    if (read.Stopped)
        return InterruptStatus();
    const bool refused = !read.Accepted();
    const QStringList& lines = refused ? read.Problems : read.Warnings;
    // The heading is printed only when there is a line to follow it; an accepted table without
    // warnings prints nothing.
    if (!lines.isEmpty())
        Err(Lang(refused ? 5600 : 7317).arg(path));
    for (const QString& line : lines)
        Err(QStringLiteral("  ") + line);
    return refused ? std::optional<int>(BadUse) : std::nullopt;
}

// What a radio written with a document gives back, read onto the base: the image a write
// builds, decoded as a read decodes it.
CodeplugYaml::Document RadioKeeps(const CodeplugYaml::Document& written, const CodeplugYaml::Document& base) {
    // The conversion works on the program's global codeplug, so the user's working state is
    // captured first and restored at the end, leaving the globals as they were.
    const CodeplugDocument::Working working = CodeplugDocument::CaptureWorking();
    Codeplug::DataHeaderMain = written.Header;
    Codeplug::ChannelTable = written.Channels;
    ModComm::ClearCommData();
    // The build flag is reset before the image is built, so the result is not mistaken for an
    // earlier build's.
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    // The globals go back to the base before decoding, so anything the image does not carry keeps
    // the base's value, as it would after a real read.
    Codeplug::DataHeaderMain = base.Header;
    Codeplug::ChannelTable = base.Channels;
    ModComm::GetDataFromComm();
    const CodeplugYaml::Document kept{Codeplug::DataHeaderMain, Codeplug::ChannelTable};
    CodeplugDocument::RestoreWorking(working);
    return kept;
}

} // namespace

bool Wanted(const CliCommands::Options& options) {
    // Only a line that writes uses the table; "fleet status" may carry --fleet without this being
    // true.
    return options.flag(QStringLiteral("--fleet")) && options.command == QLatin1String("write");
}

bool CheckOptions(const CliCommands::Options& options, QString& error) {
    const bool fleet = options.flag(QStringLiteral("--fleet"));
    const bool reg = options.flag(QStringLiteral("--register"));
    // A "fleet ..." command needs only --register. Other commands need --watch once either option
    // appears, and then both options together. For example, "write --watch --fleet T" without
    // --register fails the last test.
    if (options.command.startsWith(QLatin1String("fleet "))) {
        if (!reg)
            error = Lang(5643).arg(options.command);
    } else if ((fleet || reg) && !options.flag(QStringLiteral("--watch"))) {
        error = Lang(5642);
    } else if (fleet != reg) {
        error = Lang(5641);
    }
    return error.isEmpty();
}

namespace {

std::optional<int> ReadTable(const CliCommands::Options& options, const CodeplugYaml::Document& base,
                             FleetTable::Table& table) {
    const QString path = options.value(QStringLiteral("--fleet"));
    // RadioKeeps is passed so the table is judged by what a written radio would keep, not only by
    // what its cells say.
    const FleetTable::ReadResult read = FleetTable::ReadFile(path, base, RadioKeeps);
    if (const std::optional<int> refused = Refused(path, read))
        return refused;
    table = read.Result;
    return std::nullopt;
}

} // namespace

int Prepare(const CliCommands::Options& options, FleetTable::Table& table) {
    // The base is the command's first file; if it cannot be opened, the exit is BadUse and nothing
    // is read from the table.
    const std::optional<CodeplugYaml::Document> base = CliCommands::OpenCodeplug(options.files.first());
    if (!base)
        return BadUse;
    if (const std::optional<int> refused = ReadTable(options, *base, table))
        return *refused;
    const QString address = options.value(QStringLiteral("--register"));
    // The user's own process keeps the address it was given for the whole run.
    if (!FleetRegister::AddressPassword(address).isEmpty())
        Err(Lang(7318));
    FleetRegister::Register reg;
    const FleetTable::Applier applier(*base);
    QString error;
    // The register is opened for writing. Rows that apply to the same codeplug are treated as
    // equal, so cells spelled differently are not reported as changed.
    if (!reg.open(address, error) || !reg.load(table, error, SameCodeplugOf(applier))) {
        Err(error + QLatin1Char(' ') + Lang(5645));
        return BadUse;
    }
    return Done;
}

void HandOver(CliCommands::Options& one, QProcessEnvironment& environment) {
    const QString address = one.value(QStringLiteral("--register"));
    const QString password = FleetRegister::AddressPassword(address);
    // Without a password, the options and environment of the port's process stay as they are.
    if (password.isEmpty())
        return;
    environment.insert(QStringLiteral("PGPASSWORD"), password);
    // The process sees the address as shown, with the password removed; it gets the password from
    // PGPASSWORD.
    one.given[QStringLiteral("--register")] = {FleetRegister::ShownAddress(address)};
}

bool Bench::open(const CliCommands::Options& options, QString& error) {
    // A failed base returns false with `error` left empty, and the register is not opened.
    m_verify = options.flag(QStringLiteral("--verify"));
    m_base = CliCommands::OpenCodeplug(options.files.first());
    if (!m_base)
        return false;
    m_applier = std::make_unique<FleetTable::Applier>(*m_base);
    return m_register.open(options.value(QStringLiteral("--register")), error);
}

bool Bench::before(const QString& serial, int band, const QString& port, CliCommands::Options& one,
                   QJsonObject& event) {
    // Cleared first, so after() does nothing for a radio that was refused before it got a row.
    m_row = 0;
    if (serial.isEmpty()) {
        Err(Lang(5651));
        return false;
    }
    // The write would refuse it: its row would stay with a radio never written.
    if (band != m_base->Header.BandIndex) {
        Err(Lang(7276).arg(ModPreFile::GetBandText(band), ModPreFile::GetBandText(m_base->Header.BandIndex)));
        return false;
    }
    FleetRegister::Entry entry;
    QString error;
    // Failed and UsedUp both return false with an event that makes the line stop writing radios;
    // only Handed goes on.
    switch (m_register.handOut(serial, port, entry, error)) {
    case FleetRegister::Handout::Failed:
        Err(error);
        event = {{"stop", true}};
        return false;
    case FleetRegister::Handout::UsedUp:
        Err(Lang(5650));
        event = {{"usedUp", true}};
        return false;
    case FleetRegister::Handout::Handed:
        break;
    }
    m_row = entry.Row;
    m_fresh = entry.Fresh;
    m_serial = serial;
    m_sha256.clear();
    const CodeplugYaml::ReadResult applied = m_applier->Apply(entry.Cells);
    QString reason;
    if (!applied.Accepted()) {
        // The register holds a row the table no longer makes on this base.
        const QStringList problems = CodeplugYaml::ProblemLines(applied, QStringLiteral("row"));
        // The applier's input error takes priority; otherwise the problem lines are joined into
        // one reason.
        reason = applied.InputError.isEmpty() ? problems.join(QLatin1Char(' ')) : applied.InputError;
    } else {
        const QByteArray bytes = CodeplugYaml::DataFileBytes(applied.Result);
        // Each row gets its own file in the temporary folder, e.g. row 7 is saved as "row-7.dat",
        // and the port's write then uses it in place of the base.
        const QString path = m_files.filePath(QStringLiteral("row-%1.dat").arg(entry.Row));
        if (!m_files.isValid() || !SafeFile::write(path, bytes, &reason)) {
            reason = ModPreFile::FileWriteErrorMessage(path, reason);
        } else {
            // The hash is of the exact bytes the write sends; Status later compares it to tell
            // whether a radio still holds its row.
            m_sha256 = Sha256(bytes);
            one.files[0] = path;
        }
    }
    if (!reason.isEmpty()) {
        Err(Lang(5654).arg(QString::number(entry.Row), reason));
        QJsonObject ignored;
        // A row handed out but not usable is recorded as failed at the "identify" pass. Because
        // sentNothing is false here, the row is recorded instead of being given back.
        after(LinkFailed, false, QStringLiteral("identify"), false, ignored);
        return false;
    }
    // This event is what the line's onFleet stores as the radio's fleet row, including the hash it
    // logs.
    event = {{"row", entry.Row}, {"values", FleetTable::ValuesJson(entry.Cells)}, {"sha256", m_sha256}};
    return true;
}

bool Bench::after(int status, bool interrupted, const QString& pass, bool sentNothing, QJsonObject& event) {
    if (m_row == 0)
        return true;
    // Zeroing m_row makes a second call for the same radio do nothing.
    const int row = std::exchange(m_row, 0);
    QString error;
    const QString result = ResultWord(status, interrupted, m_verify);
    // A row the radio held before stays its own: it may hold the row's values already.
    if (status != Done && sentNothing && m_fresh) {
        // A free row given to a radio that received nothing goes back for the next radio. If
        // giving it back fails, the row is not recorded either, and the line is told to stop.
        if (m_register.giveBack(row, m_serial, result, pass, error)) {
            Err(Lang(7277).arg(row));
            return true;
        }
    } else if (m_register.record(row, m_serial, status == Done, result, m_sha256,
                                 status == Done ? QString() : pass, error)) {
        return true;
    }
    Err(error);
    event = {{"stop", true}};
    return false;
}

int Status(const CliCommands::Options& options) {
    QList<FleetRegister::Entry> entries;
    if (const std::optional<int> failed = ReadRegister(options, entries))
        return *failed;
    // With the base, whether each radio holds the codeplug its row makes of it.
    std::optional<CodeplugYaml::Document> base;
    // The base is optional here. If it is named but cannot be opened, the exit is BadUse, and
    // without it no row's holding is judged.
    if (!options.files.isEmpty() && !(base = CliCommands::OpenCodeplug(options.files.first())))
        return BadUse;
    std::unique_ptr<FleetTable::Applier> applier;
    if (base)
        applier = std::make_unique<FleetTable::Applier>(*base);
    // Only a row with a success recorded was checked; of any other, nothing is known.
    const auto holds = [&](const FleetRegister::Entry& e) -> std::optional<bool> {
        // A row in any state but "done", or any row when no base was given, yields no answer,
        // shown as null in JSON.
        if (!applier || e.State != QLatin1String("done"))
            return std::nullopt;
        const CodeplugYaml::ReadResult applied = applier->Apply(e.Cells);
        return applied.Accepted() && Sha256(CodeplugYaml::DataFileBytes(applied.Result)) == e.Sha256;
    };
    // The table's rows the register has not taken yet (no line has run with it), and what else
    // tells the table from the register.
    QList<FleetRegister::Entry> unloaded;
    QList<FleetRegister::Mismatch> mismatches;
    // Comparing against the table needs the base to read it onto; --fleet without a file fails
    // below with 5646.
    if (options.flag(QStringLiteral("--fleet")) && base) {
        FleetTable::Table table;
        if (const std::optional<int> refused = ReadTable(options, *base, table))
            return *refused;
        mismatches = FleetRegister::Mismatches(table, entries, SameCodeplugOf(*applier));
        QSet<int> known;
        for (const FleetRegister::Entry& e : entries)
            known.insert(e.Row);
        // Table rows the register lacks are listed as "free" with their bound serial, so the
        // output covers the whole table.
        for (const FleetTable::Row& row : table.Rows) {
            if (known.contains(row.Number))
                continue;
            FleetRegister::Entry e;
            e.Row = row.Number;
            e.Cells = row.Cells;
            e.BoundSerial = row.Serial;
            e.State = QStringLiteral("free");
            unloaded << e;
        }
    } else if (options.flag(QStringLiteral("--fleet"))) {
        Err(Lang(5646));
        return BadUse;
    }
    entries += unloaded;
    // Register rows and unloaded rows are merged into one list sorted by row number.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Row < b.Row; });
    QHash<QString, int> counts;
    int withdrawn = 0;
    for (const FleetRegister::Entry& e : entries) {
        counts[e.State] += 1;
        withdrawn += e.Withdrawn ? 1 : 0;
    }
    // Any difference between the table and the register makes the exit Differs, even though
    // everything was read.
    const int status = mismatches.isEmpty() ? Done : Differs;
    QStringList texts;
    for (const FleetRegister::Mismatch& m : mismatches)
        texts << m.Text;
    if (options.flag(QStringLiteral("--json"))) {
        QJsonArray rows;
        for (const FleetRegister::Entry& e : entries) {
            QJsonObject values;
            for (const auto& [key, value] : e.Cells)
                values.insert(key, value);
            const std::optional<bool> held = holds(e);
            rows.append(QJsonObject{{"row", e.Row},
                                    {"state", e.State},
                                    {"withdrawn", e.Withdrawn},
                                    {"serial", e.Serial},
                                    {"boundSerial", e.BoundSerial},
                                    {"values", values},
                                    {"result", e.Result},
                                    {"sha256", e.Sha256},
                                    {"holdsBase", held ? QJsonValue(*held) : QJsonValue()},
                                    {"bench", e.Bench},
                                    {"port", e.Port},
                                    {"handedAt", e.HandedAt},
                                    {"doneAt", e.DoneAt},
                                    {"message", e.Message}});
        }
        // The shown address is printed, so a password in --register does not reach the output.
        Out(QJsonValue(QJsonObject{{"register", FleetRegister::ShownAddress(options.value("--register"))},
                                   {"rows", rows},
                                   {"done", counts.value("done")},
                                   {"failed", counts.value("failed")},
                                   {"handed", counts.value("handed")},
                                   {"free", counts.value("free")},
                                   {"released", counts.value("released")},
                                   {"withdrawn", withdrawn},
                                   {"mismatches", QJsonArray::fromStringList(texts)}}));
        return status;
    }
    for (const FleetRegister::Entry& e : entries) {
        QStringList parts{Lang(5660).arg(e.Row)};
        parts << (e.Serial.isEmpty() ? QStringLiteral("-") : ModShowFreFun::EscapeControls(e.Serial));
        // A free row shows only its state, even if an old result is stored with it.
        parts << (e.Result.isEmpty() || e.State == QLatin1String("free")
                      ? StateText(e.State)
                      : QStringLiteral("%1: %2").arg(StateText(e.State), e.Result));
        if (e.Withdrawn)
            parts << Lang(7267);
        if (const std::optional<bool> held = holds(e))
            parts << Lang(*held ? 5665 : 5666).arg(options.files.first());
        else if (applier && e.State != QLatin1String("free"))
            parts << Lang(7845).arg(options.files.first());
        if (!e.Bench.isEmpty())
            parts << QStringLiteral("%1 %2 %3")
                         .arg(e.Bench, e.Port, e.DoneAt.isEmpty() ? e.HandedAt : e.DoneAt);
        parts << ValuesLine(e.Cells);
        Out(parts.join(QStringLiteral("  ")));
    }
    Out(Lang(5667)
            .arg(entries.size())
            .arg(counts.value("done"))
            .arg(counts.value("failed"))
            .arg(counts.value("handed"))
            .arg(counts.value("free")));
    // The withdrawn and released counts get their own line only when at least one of them is
    // nonzero.
    if (withdrawn > 0 || counts.value("released") > 0)
        Out(Lang(7269).arg(withdrawn).arg(counts.value("released")));
    if (!mismatches.isEmpty()) {
        Out(Lang(7278).arg(options.value(QStringLiteral("--fleet"))));
        for (const QString& text : std::as_const(texts))
            Out(QStringLiteral("  ") + text);
    }
    return status;
}

int Export(const CliCommands::Options& options) {
    QList<FleetRegister::Entry> entries;
    if (const std::optional<int> failed = ReadRegister(options, entries))
        return *failed;
    QStringList keys;
    // The cell columns are the union of all rows' keys, in the order each is first seen, so a row
    // without a key gets an empty field.
    for (const FleetRegister::Entry& e : entries)
        for (const auto& [key, value] : e.Cells)
            if (!keys.contains(key))
                keys << key;
    QString csv;
    CsvTokenizer::AppendRecord(csv,
                               QStringList{"row", "serial", "bound_serial", "state", "result", "sha256",
                                           "bench", "port", "handed_at", "done_at", "message", "withdrawn"} +
                                   keys);
    for (const FleetRegister::Entry& e : entries) {
        QHash<QString, QString> values;
        for (const auto& [key, value] : e.Cells)
            values.insert(key, value);
        // These twelve fixed columns match the header above, in the same order, with the cell
        // columns after them.
        QStringList fields{QString::number(e.Row),
                           e.Serial,
                           e.BoundSerial,
                           e.State,
                           e.Result,
                           e.Sha256,
                           e.Bench,
                           e.Port,
                           e.HandedAt,
                           e.DoneAt,
                           e.Message,
                           e.Withdrawn ? QStringLiteral("1") : QString()};
        for (const QString& key : keys)
            fields << values.value(key);
        CsvTokenizer::AppendRecord(csv, fields);
    }
    // The output path is the command's first file.
    const QString out = options.files.first();
    QString reason;
    // The register's secrets stay its owner's in the export too.
    if (!SafeFile::write(out, csv.toUtf8(), &reason,
                         FleetTable::AnySecret(keys) ? SafeFile::Access::OwnerOnly
                                                     : SafeFile::Access::Usual)) {
        Err(ModPreFile::FileWriteErrorMessage(out, reason));
        return BadUse;
    }
    return Done;
}

int Release(const CliCommands::Options& options) {
    const QString address = options.value(QStringLiteral("--register"));
    // A mistyped path is refused here rather than creating an empty register.
    if (!RegisterThere(address))
        return BadUse;
    FleetRegister::Register reg;
    FleetRegister::Entry entry;
    QString error;
    if (!reg.open(address, error) ||
        !reg.release(options.files.first(), options.flag(QStringLiteral("--reuse")), entry, error)) {
        Err(error);
        return BadUse;
    }
    // A row whose state is now "released" gets one message and any other outcome gets the other,
    // each with the row number and the serial escaped.
    Out(Lang(entry.State == QLatin1String("released") ? 7273 : 7272)
            .arg(entry.Row)
            .arg(ModShowFreFun::EscapeControls(entry.Serial)));
    return Done;
}

} // namespace CliFleet
