#pragma once
// The fleet register: which row of the fleet table each radio holds, shared by every port and
// every bench of a rollout. An SQLite file by default; a PostgreSQL database when several
// benches share one ("postgresql://user@host:port/db"). A row is handed out in one
// transaction, so two ports or two benches never get the same one, and a bench killed part
// way neither loses nor doubles one: a row handed to a radio stays that radio's.
//
// The address may hold a password; it never appears in a message. Without one, the
// PostgreSQL client library takes it from PGPASSWORD or the password file (PGPASSFILE,
// ~/.pgpass), as PostgreSQL's own clients do.
#include "fleet/FleetTable.h"

#include <QList>
#include <QString>
#include <memory>

namespace FleetRegister {

// The address as it may be shown: without its password, however it is spelled (in the user
// part or as "?password=", with "?", "#", "/", "@" or percent-escapes in it).
QString ShownAddress(const QString& address);
// The password an address gives, as PostgreSQL's client reads it ("?password=" over the user
// part's); "" for none.
QString AddressPassword(const QString& address);
// Whether the address names a PostgreSQL database rather than an SQLite file.
bool IsServerAddress(const QString& address);

// A row of the register: the table's row and what became of it.
struct Entry {
    int Row = 0;
    FleetTable::Values Cells;
    QString BoundSerial; // the table's serial column
    QString State;       // "free", "handed", "done" or "failed"
    QString Serial;      // the radio it was handed to
    QString Result;      // the line's word: "written", "verified", "failed", "interrupted"
    QString Sha256;      // of the codeplug written
    QString Message;
    QString Bench;
    QString Port;
    QString HandedAt;
    QString DoneAt;
};

// What became of a request for a radio's row.
enum class Handout {
    Handed, // the row is the radio's
    UsedUp, // every row is handed out
    Failed  // the register could not be asked (the reason says why)
};

class Register {
public:
    Register();
    ~Register();
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    // Opens the register, making its file (readable by its owner only) or its tables when
    // they are new; false with the reason.
    bool open(const QString& address, QString& error);
    // Adds the table's rows the register lacks. A row not handed out yet takes the table's
    // values; a row handed out must hold them already: a table changed under a rollout is
    // refused, naming the row.
    bool load(const FleetTable::Table& table, QString& error);
    // The radio's row: the one handed to it before, else the free row bound to its serial,
    // else the first free row bound to none; recorded as handed to it (bench, port, time).
    Handout handOut(const QString& serial, const QString& port, Entry& entry, QString& error);
    // Records what became of the radio's write: state "done" for a success, else "failed"
    // (the row stays the radio's).
    bool record(int row, const QString& serial, bool success, const QString& result, const QString& sha256,
                const QString& message, QString& error);
    // Every row, in the table's order; false with the reason.
    bool entries(QList<Entry>& list, QString& error);

    // The bench's name in the register: the host name.
    static QString BenchName();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace FleetRegister
