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
#include <functional>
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
    // "free", "handed", "done", "failed", or "released" (its radio written, then given up: its
    // values are not handed out again)
    QString State;
    bool Withdrawn = false; // the table given to the last line no longer holds it
    bool Fresh = false;     // from a hand-out: the row was free until then
    QString Serial;         // the radio it was handed to
    QString Result;         // the line's word: "written", "verified", "failed", "interrupted"
    QString Sha256;         // of the codeplug written
    QString Message;
    QString Bench;
    QString Port;
    QString HandedAt;
    QString DoneAt;
};

// Whether two rows hold the same values, by key and value whatever their order.
bool SameCells(const FleetTable::Values& a, const FleetTable::Values& b);
// The keys whose values differ between two rows.
QStringList ChangedKeys(const FleetTable::Values& a, const FleetTable::Values& b);
// Whether two rows whose cells differ as text make one codeplug all the same ("5" and "05").
using SameCodeplug = std::function<bool(const FleetTable::Values& a, const FleetTable::Values& b)>;

// A difference between a table and the register.
struct Mismatch {
    int Row = 0;
    QString Text; // as the user reads it
    bool operator==(const Mismatch&) const = default;
};
// Every difference between the table and the register's rows: rows the register holds that
// the table lacks (not yet withdrawn), rows withdrawn that the table holds again, rows whose
// values or bound serial differ.
QList<Mismatch> Mismatches(const FleetTable::Table& table, const QList<Entry>& entries,
                           const SameCodeplug& same = {});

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

    enum class Access {
        ReadWrite, // the line's: the file or the tables are made when they are new
        ReadOnly   // a report's: nothing is written, what is no register is refused
    };
    // Opens the register: for writing, making its file (readable by its owner only) or its
    // tables when they are new; false with the reason.
    bool open(const QString& address, QString& error, Access access = Access::ReadWrite);
    // A wait for a register that another process holds ends when this says so (Ctrl+C).
    void setCancel(std::function<bool()> cancelled);
    // Makes the register hold the table, in one short transaction that locks no row other
    // benches hand out: the rows it lacks are added, a free row takes the table's values, a
    // row the table no longer holds is withdrawn (never handed out again; a radio that holds
    // it keeps it). A row handed out must hold the table's values already (compared by key
    // and value; `same` tells a cell spelled otherwise): a table changed under a rollout is
    // refused, naming the rows and columns.
    bool load(const FleetTable::Table& table, QString& error, const SameCodeplug& same = {});
    // The radio's row: the one handed to it before, else the free row bound to its serial,
    // else the first free row bound to none; recorded as handed to it (bench, port, time).
    // A free row that another transaction holds is passed over, or waited for when it is the
    // only one: the table is used up only when no free row is left.
    Handout handOut(const QString& serial, const QString& port, Entry& entry, QString& error);
    // Records what became of the radio's write: state "done" for a success, else "failed"
    // (the row stays the radio's).
    bool record(int row, const QString& serial, bool success, const QString& result, const QString& sha256,
                const QString& message, QString& error);
    // A row handed out for a write that sent the radio nothing is free again (the result goes
    // to the row's history).
    bool giveBack(int row, const QString& serial, const QString& result, const QString& message,
                  QString& error);
    // Frees the row given by its number or its radio's serial, for a radio that never comes
    // back: a row never written is free again; one written is "released" (its values are not
    // handed out again) unless `reuse` frees it too. Recorded in the history with who and
    // when; `entry` is the row as it was.
    bool release(const QString& rowOrSerial, bool reuse, Entry& entry, QString& error);
    // Every row, in the table's order; false with the reason.
    bool entries(QList<Entry>& list, QString& error);

    // The bench's name in the register: the host name.
    static QString BenchName();
    // Who asks, for the history: the user's login name.
    static QString UserName();

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace FleetRegister
