#pragma once
// The fleet on the command line: the programming line writes each radio with the base plus its
// own row of the fleet table (--fleet TABLE --register REG), and "fleet status" and "fleet
// export" tell what the register holds.
//
// The program that runs the line reads the table onto the base and loads it into the register
// before any port starts, so that a bad table touches no radio. Each port's process then asks
// the register for a radio's row just before its write and records the result just after;
// what it tells the line ("line fleet ...") is the row, a table used up, or a register that
// failed, after which the line writes no further radio.
#include "cli/CliTable.h"
#include "fleet/FleetRegister.h"
#include "fleet/FleetTable.h"

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace CliFleet {

// What --fleet and --register ask of the other options; false with the reason.
bool CheckOptions(const CliCommands::Options& options, QString& error);
bool Wanted(const CliCommands::Options& options);

// The line's part, in the program the user started: the table read and the register loaded.
// Done, or the exit status with the reason printed (bad use, or interrupted while the table
// was read); no radio has been touched then.
int Prepare(const CliCommands::Options& options, FleetTable::Table& table);

// Readies the options of a port's process: a password in the register's address goes in its
// environment (PGPASSWORD, as PostgreSQL's client takes it), never among its arguments.
void HandOver(CliCommands::Options& one, QProcessEnvironment& environment);

// One port's part, in that port's process.
class Bench {
public:
    // Opens the register and the base; false with the reason.
    bool open(const CliCommands::Options& options, QString& error);
    // The radio's row, its codeplug saved for the write `one` then makes; `event` is what the
    // line is told. False when the radio is not to be written (the reason is printed): a radio
    // of another band than the base's gets no row.
    bool before(const QString& serial, int band, const QString& port, CliCommands::Options& one,
                QJsonObject& event);
    // Records what became of the radio that got a row; a row it got for a write that sent it
    // nothing goes back to the register. False (the reason printed and in `event`) when the
    // register could not take it.
    bool after(int status, bool interrupted, const QString& pass, bool sentNothing, QJsonObject& event);

private:
    FleetRegister::Register m_register;
    std::optional<CodeplugYaml::Document> m_base;
    std::unique_ptr<FleetTable::Applier> m_applier;
    QTemporaryDir m_files;
    bool m_verify = false;
    int m_row = 0;        // the row handed to the radio in progress
    bool m_fresh = false; // which was free until then
    QString m_serial;
    QString m_sha256;
};

// "fleet status" and "fleet export", which only read the register, and "fleet release".
int Status(const CliCommands::Options& options);
int Export(const CliCommands::Options& options);
int Release(const CliCommands::Options& options);

} // namespace CliFleet
