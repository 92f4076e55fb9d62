#include "cli/CliFleet.h"

#include "cli/CliCommands.h"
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
    if (status == Done)
        return verify ? QStringLiteral("verified") : QStringLiteral("written");
    return interrupted ? QStringLiteral("interrupted") : QStringLiteral("failed");
}

// Every row of the register the options name; the exit status when they cannot be read.
std::optional<int> ReadRegister(const CliCommands::Options& options, QList<FleetRegister::Entry>& entries) {
    const QString address = options.value(QStringLiteral("--register"));
    QString error;
    // A report of a register that is not there would make an empty one.
    if (!FleetRegister::IsServerAddress(address) && !QFileInfo::exists(address)) {
        Err(Lang(5644).arg(address));
        return BadUse;
    }
    FleetRegister::Register reg;
    if (!reg.open(address, error)) {
        Err(error);
        return BadUse;
    }
    if (!reg.entries(entries, error)) {
        Err(error);
        return LinkFailed;
    }
    return std::nullopt;
}

// "power_on.text=UNIT 1  channels.1.name=DEPOT", each value as the program shows a text.
QString ValuesLine(const FleetTable::Values& values) {
    QStringList parts;
    for (const auto& [key, value] : values)
        parts << key + QLatin1Char('=') + ModShowFreFun::EscapeControls(value);
    return parts.join(QStringLiteral("  "));
}

QString StateText(const QString& state) {
    if (state == QLatin1String("done"))
        return Lang(5661);
    if (state == QLatin1String("failed"))
        return Lang(5662);
    if (state == QLatin1String("handed"))
        return Lang(5663);
    return Lang(5664);
}

// The exit status of a table not taken, its problems printed; none for a table taken, whose
// cells a spreadsheet may have rewritten are named for the user to check.
std::optional<int> Refused(const QString& path, const FleetTable::ReadResult& read) {
    if (read.Stopped)
        return InterruptStatus();
    const bool refused = !read.Accepted();
    const QStringList& lines = refused ? read.Problems : read.Warnings;
    if (!lines.isEmpty())
        Err(Lang(refused ? 5600 : 7317).arg(path));
    for (const QString& line : lines)
        Err(QStringLiteral("  ") + line);
    return refused ? std::optional<int>(BadUse) : std::nullopt;
}

// What a radio written with a document gives back, read onto the base: the image a write
// builds, decoded as a read decodes it.
CodeplugYaml::Document RadioKeeps(const CodeplugYaml::Document& written, const CodeplugYaml::Document& base) {
    const CodeplugDocument::Working working = CodeplugDocument::CaptureWorking();
    Codeplug::DataHeaderMain = written.Header;
    Codeplug::ChannelTable = written.Channels;
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    Codeplug::DataHeaderMain = base.Header;
    Codeplug::ChannelTable = base.Channels;
    ModComm::GetDataFromComm();
    const CodeplugYaml::Document kept{Codeplug::DataHeaderMain, Codeplug::ChannelTable};
    CodeplugDocument::RestoreWorking(working);
    return kept;
}

} // namespace

bool Wanted(const CliCommands::Options& options) {
    return options.flag(QStringLiteral("--fleet")) && options.command == QLatin1String("write");
}

bool CheckOptions(const CliCommands::Options& options, QString& error) {
    const bool fleet = options.flag(QStringLiteral("--fleet"));
    const bool reg = options.flag(QStringLiteral("--register"));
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

int Prepare(const CliCommands::Options& options, FleetTable::Table& table) {
    const std::optional<CodeplugYaml::Document> base = CliCommands::OpenCodeplug(options.files.first());
    if (!base)
        return BadUse;
    const QString path = options.value(QStringLiteral("--fleet"));
    const FleetTable::ReadResult read = FleetTable::ReadFile(path, *base, RadioKeeps);
    if (const std::optional<int> refused = Refused(path, read))
        return *refused;
    const QString address = options.value(QStringLiteral("--register"));
    // The user's own process keeps the address it was given for the whole run.
    if (!FleetRegister::AddressPassword(address).isEmpty())
        Err(Lang(7318));
    FleetRegister::Register reg;
    QString error;
    if (!reg.open(address, error) || !reg.load(read.Result, error)) {
        Err(error + QLatin1Char(' ') + Lang(5645));
        return BadUse;
    }
    table = read.Result;
    return Done;
}

void HandOver(CliCommands::Options& one, QProcessEnvironment& environment) {
    const QString address = one.value(QStringLiteral("--register"));
    const QString password = FleetRegister::AddressPassword(address);
    if (password.isEmpty())
        return;
    environment.insert(QStringLiteral("PGPASSWORD"), password);
    one.given[QStringLiteral("--register")] = {FleetRegister::ShownAddress(address)};
}

bool Bench::open(const CliCommands::Options& options, QString& error) {
    m_verify = options.flag(QStringLiteral("--verify"));
    m_base = CliCommands::OpenCodeplug(options.files.first());
    if (!m_base)
        return false;
    m_applier = std::make_unique<FleetTable::Applier>(*m_base);
    return m_register.open(options.value(QStringLiteral("--register")), error);
}

bool Bench::before(const QString& serial, const QString& port, CliCommands::Options& one,
                   QJsonObject& event) {
    m_row = 0;
    if (serial.isEmpty()) {
        Err(Lang(5651));
        return false;
    }
    FleetRegister::Entry entry;
    QString error;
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
    m_serial = serial;
    m_sha256.clear();
    const CodeplugYaml::ReadResult applied = m_applier->Apply(entry.Cells);
    QString reason;
    if (!applied.Accepted()) {
        // The register holds a row the table no longer makes on this base.
        const QStringList problems = CodeplugYaml::ProblemLines(applied, QStringLiteral("row"));
        reason = applied.InputError.isEmpty() ? problems.join(QLatin1Char(' ')) : applied.InputError;
    } else {
        const QByteArray bytes = CodeplugYaml::DataFileBytes(applied.Result);
        const QString path = m_files.filePath(QStringLiteral("row-%1.dat").arg(entry.Row));
        if (!m_files.isValid() || !SafeFile::write(path, bytes, &reason)) {
            reason = ModPreFile::FileWriteErrorMessage(path, reason);
        } else {
            m_sha256 = Sha256(bytes);
            one.files[0] = path;
        }
    }
    if (!reason.isEmpty()) {
        Err(Lang(5654).arg(QString::number(entry.Row), reason));
        QJsonObject ignored;
        after(LinkFailed, false, QStringLiteral("identify"), ignored);
        return false;
    }
    event = {{"row", entry.Row}, {"values", FleetTable::ValuesJson(entry.Cells)}, {"sha256", m_sha256}};
    return true;
}

bool Bench::after(int status, bool interrupted, const QString& pass, QJsonObject& event) {
    if (m_row == 0)
        return true;
    const int row = std::exchange(m_row, 0);
    QString error;
    if (m_register.record(row, m_serial, status == Done, ResultWord(status, interrupted, m_verify), m_sha256,
                          status == Done ? QString() : pass, error))
        return true;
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
    if (!options.files.isEmpty() && !(base = CliCommands::OpenCodeplug(options.files.first())))
        return BadUse;
    std::unique_ptr<FleetTable::Applier> applier;
    if (base)
        applier = std::make_unique<FleetTable::Applier>(*base);
    // Only a row with a success recorded was checked; of any other, nothing is known.
    const auto holds = [&](const FleetRegister::Entry& e) -> std::optional<bool> {
        if (!applier || e.State != QLatin1String("done"))
            return std::nullopt;
        const CodeplugYaml::ReadResult applied = applier->Apply(e.Cells);
        return applied.Accepted() && Sha256(CodeplugYaml::DataFileBytes(applied.Result)) == e.Sha256;
    };
    // The table's rows the register has not taken yet (no line has run with it).
    QList<FleetRegister::Entry> unloaded;
    if (options.flag(QStringLiteral("--fleet")) && base) {
        const QString path = options.value(QStringLiteral("--fleet"));
        const FleetTable::ReadResult read = FleetTable::ReadFile(path, *base);
        if (const std::optional<int> refused = Refused(path, read))
            return *refused;
        QSet<int> known;
        for (const FleetRegister::Entry& e : entries)
            known.insert(e.Row);
        for (const FleetTable::Row& row : read.Result.Rows)
            if (!known.contains(row.Number))
                unloaded << FleetRegister::Entry{row.Number, row.Cells, row.Serial, QStringLiteral("free")};
    } else if (options.flag(QStringLiteral("--fleet"))) {
        Err(Lang(5646));
        return BadUse;
    }
    entries += unloaded;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Row < b.Row; });
    QHash<QString, int> counts;
    for (const FleetRegister::Entry& e : entries)
        counts[e.State] += 1;
    if (options.flag(QStringLiteral("--json"))) {
        QJsonArray rows;
        for (const FleetRegister::Entry& e : entries) {
            QJsonObject values;
            for (const auto& [key, value] : e.Cells)
                values.insert(key, value);
            const std::optional<bool> held = holds(e);
            rows.append(QJsonObject{{"row", e.Row},
                                    {"state", e.State},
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
        Out(QJsonValue(QJsonObject{{"register", FleetRegister::ShownAddress(options.value("--register"))},
                                   {"rows", rows},
                                   {"done", counts.value("done")},
                                   {"failed", counts.value("failed")},
                                   {"handed", counts.value("handed")},
                                   {"free", counts.value("free")}}));
        return Done;
    }
    for (const FleetRegister::Entry& e : entries) {
        QStringList parts{Lang(5660).arg(e.Row)};
        parts << (e.Serial.isEmpty() ? QStringLiteral("-") : ModShowFreFun::EscapeControls(e.Serial));
        parts << (e.Result.isEmpty() || e.State == QLatin1String("free")
                      ? StateText(e.State)
                      : QStringLiteral("%1: %2").arg(StateText(e.State), e.Result));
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
    return Done;
}

int Export(const CliCommands::Options& options) {
    QList<FleetRegister::Entry> entries;
    if (const std::optional<int> failed = ReadRegister(options, entries))
        return *failed;
    QStringList keys;
    for (const FleetRegister::Entry& e : entries)
        for (const auto& [key, value] : e.Cells)
            if (!keys.contains(key))
                keys << key;
    QString csv;
    CsvTokenizer::AppendRecord(csv, QStringList{"row", "serial", "bound_serial", "state", "result", "sha256",
                                                "bench", "port", "handed_at", "done_at", "message"} +
                                        keys);
    for (const FleetRegister::Entry& e : entries) {
        QHash<QString, QString> values;
        for (const auto& [key, value] : e.Cells)
            values.insert(key, value);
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
                           e.Message};
        for (const QString& key : keys)
            fields << values.value(key);
        CsvTokenizer::AppendRecord(csv, fields);
    }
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

} // namespace CliFleet
