#include "fleet/FleetRegister.h"

#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <pwd.h>
#include <unistd.h>

namespace FleetRegister {
namespace {

QString Lang(long key) {
    return ModFunLang::GetLangText(key);
}

QString Now() {
    // With the zone, so that the rows of benches in several time zones stay in order.
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString ValuesText(const FleetTable::Values& values) {
    return QString::fromUtf8(QJsonDocument(FleetTable::ValuesJson(values)).toJson(QJsonDocument::Compact));
}

QVariant NullIfEmpty(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Rows are read by their columns' names, so that a register made before a column was added
// (a report opens it as it is) reads as well; the names are looked up once a query.
class EntryReader {
public:
    explicit EntryReader(const QSqlQuery& q) : m_q(q) {
        const QSqlRecord r = q.record();
        for (const char* name : kColumns)
            m_at.append(r.indexOf(QLatin1String(name)));
    }
    Entry read() const {
        Entry e;
        e.Row = value(0).toInt();
        e.Cells = FleetTable::ValuesFromJson(QJsonDocument::fromJson(value(1).toString().toUtf8()).array());
        e.BoundSerial = value(2).toString();
        e.State = value(3).toString();
        e.Withdrawn = value(4).toInt() != 0;
        e.Serial = value(5).toString();
        e.Result = value(6).toString();
        e.Sha256 = value(7).toString();
        e.Message = value(8).toString();
        e.Bench = value(9).toString();
        e.Port = value(10).toString();
        e.HandedAt = value(11).toString();
        e.DoneAt = value(12).toString();
        return e;
    }

private:
    static constexpr const char* kColumns[] = {
        "row_number", "row_values", "bound_serial", "state", "withdrawn", "serial", "result",
        "sha256",     "message",    "bench",        "port",  "handed_at", "done_at"};
    QVariant value(int i) const { return m_at[i] < 0 ? QVariant() : m_q.value(m_at[i]); }
    const QSqlQuery& m_q;
    QList<int> m_at;
};

bool IsFree(const QString& state) {
    return state == QLatin1String("free");
}

// A PostgreSQL address taken apart as PostgreSQL's client takes it: scheme://user:password@
// host:port/database?key=value&... A password may hold any character, "@" and "/" too, so the
// user part runs to the last "@"; what follows it is read as the client reads it.
struct ServerAddress {
    QString scheme;   // "postgresql://"
    QString rawUser;  // as written, for the shown address
    QString user;     // percent-escapes decoded
    QString password; // from the user part, or "?password=", which wins as it does for the client
    QString host;
    int port = 5432;
    QString database;
    QList<std::pair<QString, QString>> options; // the other parameters, decoded
    QString shown;                              // the address without its password
};

QString Decoded(QStringView text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

ServerAddress ParseServerAddress(const QString& address) {
    ServerAddress a;
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://")) + 3;
    a.scheme = address.left(schemeEnd);
    const QStringView rest = QStringView(address).mid(schemeEnd);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    const QStringView userPart = at >= 0 ? rest.left(at) : QStringView();
    const QStringView hostPart = rest.mid(at + 1);
    const qsizetype colon = userPart.indexOf(QLatin1Char(':'));
    a.rawUser = (colon >= 0 ? userPart.left(colon) : userPart).toString();
    a.user = Decoded(a.rawUser);
    if (colon >= 0)
        a.password = Decoded(userPart.mid(colon + 1));
    const qsizetype queryAt = hostPart.indexOf(QLatin1Char('?'));
    const QStringView beforeQuery = queryAt >= 0 ? hostPart.left(queryAt) : hostPart;
    const qsizetype slash = beforeQuery.indexOf(QLatin1Char('/'));
    const QStringView hostPort = slash >= 0 ? beforeQuery.left(slash) : beforeQuery;
    if (slash >= 0)
        a.database = Decoded(beforeQuery.mid(slash + 1));
    // "[::1]:5433", "host:5433" or "host".
    const qsizetype bracket = hostPort.lastIndexOf(QLatin1Char(']'));
    const qsizetype portAt = hostPort.lastIndexOf(QLatin1Char(':'));
    if (portAt > bracket) {
        a.host = Decoded(hostPort.left(portAt));
        a.port = hostPort.mid(portAt + 1).toInt();
    } else {
        a.host = Decoded(hostPort);
    }
    if (a.host.startsWith(QLatin1Char('[')) && a.host.endsWith(QLatin1Char(']')))
        a.host = a.host.mid(1, a.host.size() - 2);
    QStringList shownOptions;
    if (queryAt >= 0) {
        for (const QStringView item : hostPart.mid(queryAt + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const QString key = Decoded(equals >= 0 ? item.left(equals) : item);
            const QString value = equals >= 0 ? Decoded(item.mid(equals + 1)) : QString();
            if (key == QLatin1String("password")) {
                a.password = value;
                continue;
            }
            shownOptions << item.toString();
            if (key == QLatin1String("host"))
                a.host = value;
            else if (key == QLatin1String("port"))
                a.port = value.toInt();
            else
                a.options.append({key, value});
        }
    }
    a.shown = a.scheme + (a.rawUser.isEmpty() ? QString() : a.rawUser + QLatin1Char('@')) +
              beforeQuery.toString() +
              (shownOptions.isEmpty() ? QString() : QLatin1Char('?') + shownOptions.join(QLatin1Char('&')));
    return a;
}

// Rows added to the register at once: a statement each, well within both databases' limits on
// bound values.
constexpr int kRowsAStatement = 500;

} // namespace

bool IsServerAddress(const QString& address) {
    return address.startsWith(QLatin1String("postgresql://")) ||
           address.startsWith(QLatin1String("postgres://"));
}

bool SameCells(const FleetTable::Values& a, const FleetTable::Values& b) {
    if (a.size() != b.size())
        return false;
    FleetTable::Values x = a, y = b;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

QStringList ChangedKeys(const FleetTable::Values& a, const FleetTable::Values& b) {
    QHash<QString, QString> before;
    for (const auto& [key, value] : a)
        before.insert(key, value);
    QStringList changed;
    for (const auto& [key, value] : b) {
        if (!before.contains(key) || before.take(key) != value)
            changed << key;
    }
    for (const auto& [key, value] : a)
        if (before.contains(key))
            changed << key;
    return changed;
}

namespace {

// The columns a row of the table gives otherwise than the register holds it, "serial" among
// them; none when it holds the same.
QStringList Differences(const FleetTable::Row& row, const Entry& held, const SameCodeplug& same) {
    QStringList columns;
    if (row.Serial != held.BoundSerial)
        columns << QLatin1String(FleetTable::kSerialColumn);
    if (!SameCells(row.Cells, held.Cells) && !(same && same(row.Cells, held.Cells)))
        columns += ChangedKeys(held.Cells, row.Cells);
    return columns;
}

} // namespace

QList<Mismatch> Mismatches(const FleetTable::Table& table, const QList<Entry>& entries,
                           const SameCodeplug& same) {
    QHash<int, const FleetTable::Row*> rows;
    for (const FleetTable::Row& row : table.Rows)
        rows.insert(row.Number, &row);
    QList<Mismatch> found;
    for (const Entry& e : entries) {
        const FleetTable::Row* row = rows.value(e.Row);
        if (!row) {
            if (!e.Withdrawn)
                found << Mismatch{e.Row, Lang(7263).arg(e.Row)};
            continue;
        }
        if (e.Withdrawn)
            found << Mismatch{e.Row, Lang(7264).arg(e.Row)};
        if (const QStringList columns = Differences(*row, e, same); !columns.isEmpty())
            found << Mismatch{e.Row, Lang(7265).arg(e.Row).arg(columns.join(QStringLiteral(", ")))};
    }
    return found;
}

QString Register::UserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString ShownAddress(const QString& address) {
    return IsServerAddress(address) ? ParseServerAddress(address).shown : address;
}

QString AddressPassword(const QString& address) {
    return IsServerAddress(address) ? ParseServerAddress(address).password : QString();
}

struct Register::Data {
    QString connection;
    QString shown;    // the address without its password
    QString password; // kept out of every message
    bool server = false;
    bool readOnly = false;
    std::function<bool()> cancelled;

    // How long a report waits for a register another process holds before it gives up.
    static constexpr int kReportWaitMs = 30000;

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    // The reason a statement failed, as a message that names the register.
    QString failure(const QSqlError& e) const {
        QString reason = e.text().trimmed();
        if (!password.isEmpty())
            reason.replace(password, QStringLiteral("***"));
        return Lang(5620).arg(shown, reason);
    }
    // A report waits in short steps for a register another process holds, so that Ctrl+C
    // ends the wait at once; a line waits in SQLite for as long as its time-out says.
    template <typename Run> bool run(QSqlQuery& q, Run runOnce, QString& error) const {
        QElapsedTimer waited;
        waited.start();
        while (!runOnce()) {
            const bool busy = !server && (q.lastError().nativeErrorCode().toInt() & 0xff) == 5;
            if (!readOnly || !busy || waited.elapsed() > kReportWaitMs || (cancelled && cancelled())) {
                error = failure(q.lastError());
                return false;
            }
        }
        return true;
    }
    bool exec(QSqlQuery& q, QString& error) const {
        return run(
            q, [&] { return q.exec(); }, error);
    }
    // A statement without values (PostgreSQL prepares no SET or BEGIN).
    bool exec(const QString& statement, QString& error) const {
        QSqlQuery q(db());
        return run(
            q, [&] { return q.exec(statement); }, error);
    }
    // SQLite takes the write lock at once, so that two processes never both read a row as
    // free; PostgreSQL locks the rows it reads with FOR UPDATE.
    bool begin(QString& error) const {
        return exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error);
    }
    bool commit(QString& error) const { return exec(QStringLiteral("COMMIT"), error); }
    void rollback() const {
        QString ignored;
        exec(QStringLiteral("ROLLBACK"), ignored);
    }
    // Ends a transaction that failed; false for the caller to return.
    bool fail() const {
        rollback();
        return false;
    }
    QString forUpdate(bool skipLocked) const {
        if (!server)
            return QString();
        return skipLocked ? QStringLiteral(" FOR UPDATE SKIP LOCKED") : QStringLiteral(" FOR UPDATE");
    }
    bool history(int row, const QString& serial, const QString& event, const QString& result,
                 const QString& sha256, const QString& message, const QString& port, QString& error) const {
        QSqlQuery q(db());
        q.prepare(
            QStringLiteral("INSERT INTO fleet_history (row_number, serial, event, result, sha256, message, "
                           "bench, port, at, who) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v : {QVariant(row), QVariant(serial), QVariant(event), NullIfEmpty(result),
                                  NullIfEmpty(sha256), NullIfEmpty(message), QVariant(BenchName()),
                                  QVariant(port), QVariant(Now()), QVariant(UserName())})
            q.addBindValue(v);
        return exec(q, error);
    }
    // Runs a change of the row the radio holds; false (the reason in `error`) when it holds it
    // no longer.
    bool changeHeld(QSqlQuery& q, int row, const QString& serial, QString& error) const {
        if (!exec(q, error))
            return false;
        if (q.numRowsAffected() == 1)
            return true;
        error = Lang(5624).arg(shown, QString::number(row), serial);
        return false;
    }
    // The rows a condition selects.
    bool select(const QString& where, const QVariantList& values, QList<Entry>& found, QString& error,
                const QString& lock = QString()) const {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM fleet_rows") + where + lock);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!exec(q, error))
            return false;
        found.clear();
        const EntryReader reader(q);
        while (q.next())
            found << reader.read();
        return true;
    }
    // A column added since the first registers were made.
    bool addColumn(const QString& table, const QString& column, const QString& type, QString& error) const {
        if (db().record(table).indexOf(column) >= 0)
            return true;
        return exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), error);
    }
    bool createTables(QString& error) const {
        const QString id = server ? QStringLiteral("id BIGSERIAL PRIMARY KEY")
                                  : QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
        if (!begin(error))
            return false;
        // Two benches starting at once must not both create the tables.
        if (server && !exec(QStringLiteral("SELECT pg_advisory_xact_lock(290290)"), error))
            return fail();
        const bool made =
            exec(
                QStringLiteral("CREATE TABLE IF NOT EXISTS fleet_rows ("
                               "row_number INTEGER PRIMARY KEY, row_values TEXT NOT NULL, bound_serial TEXT, "
                               "state TEXT NOT NULL DEFAULT 'free', serial TEXT UNIQUE, result TEXT, "
                               "sha256 TEXT, message TEXT, bench TEXT, port TEXT, handed_at TEXT, "
                               "done_at TEXT, withdrawn INTEGER NOT NULL DEFAULT 0)"),
                error) &&
            exec(QStringLiteral("CREATE TABLE IF NOT EXISTS fleet_history (%1, row_number INTEGER NOT NULL, "
                                "serial TEXT NOT NULL, event TEXT NOT NULL, result TEXT, sha256 TEXT, "
                                "message TEXT, bench TEXT, port TEXT, at TEXT NOT NULL, who TEXT)")
                     .arg(id),
                 error) &&
            addColumn(QStringLiteral("fleet_rows"), QStringLiteral("withdrawn"),
                      QStringLiteral("INTEGER NOT NULL DEFAULT 0"), error) &&
            addColumn(QStringLiteral("fleet_history"), QStringLiteral("who"), QStringLiteral("TEXT"),
                      error) &&
            // The next free row is found without reading the rows handed out before it.
            exec(QStringLiteral(
                     "CREATE INDEX IF NOT EXISTS fleet_rows_free ON fleet_rows (state, row_number)"),
                 error);
        return made ? commit(error) || fail() : fail();
    }
    // Whether the database holds a register's tables; with tables of another program it is no
    // register. False with the reason when it cannot be asked.
    bool holdsRegister(bool& holds, bool& holdsOther, QString& error) const {
        QStringList tables;
        if (server) {
            tables = db().tables();
        } else {
            QSqlQuery q(db());
            q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            if (!exec(q, error))
                return false;
            while (q.next())
                tables << q.value(0).toString();
        }
        holds =
            tables.contains(QLatin1String("fleet_rows")) && tables.contains(QLatin1String("fleet_history"));
        holdsOther = !holds && std::any_of(tables.cbegin(), tables.cend(), [](const QString& t) {
            return !t.startsWith(QLatin1String("sqlite_"));
        });
        return true;
    }
    // Adds rows in statements of many rows each; `added` counts those that were not there.
    bool insert(const QList<const FleetTable::Row*>& rows, QList<int>& taken, QString& error) const {
        for (qsizetype at = 0; at < rows.size(); at += kRowsAStatement) {
            const qsizetype n = std::min<qsizetype>(kRowsAStatement, rows.size() - at);
            QStringList places;
            for (qsizetype i = 0; i < n; ++i)
                places << QStringLiteral("(?, ?, ?, 'free')");
            QSqlQuery q(db());
            q.prepare(QStringLiteral("INSERT INTO fleet_rows (row_number, row_values, bound_serial, state) "
                                     "VALUES %1 ON CONFLICT (row_number) DO NOTHING")
                          .arg(places.join(QStringLiteral(", "))));
            for (qsizetype i = 0; i < n; ++i) {
                const FleetTable::Row& row = *rows[at + i];
                q.addBindValue(row.Number);
                q.addBindValue(ValuesText(row.Cells));
                q.addBindValue(NullIfEmpty(row.Serial));
            }
            if (!exec(q, error))
                return false;
            // Another bench added some of them meanwhile: they are compared as rows held.
            if (q.numRowsAffected() != n)
                for (qsizetype i = 0; i < n; ++i)
                    taken << rows[at + i]->Number;
        }
        return true;
    }
    // Sets the withdrawn mark of these rows.
    bool markWithdrawn(const QList<int>& rows, bool withdrawn, QString& error) const {
        for (qsizetype at = 0; at < rows.size(); at += kRowsAStatement) {
            const qsizetype n = std::min<qsizetype>(kRowsAStatement, rows.size() - at);
            QSqlQuery q(db());
            q.prepare(QStringLiteral("UPDATE fleet_rows SET withdrawn = ? WHERE row_number IN (%1)")
                          .arg(QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "))));
            q.addBindValue(withdrawn ? 1 : 0);
            for (qsizetype i = 0; i < n; ++i)
                q.addBindValue(rows[at + i]);
            if (!exec(q, error))
                return false;
        }
        return true;
    }
    // A free row takes the table's values; false in `updated` when it is free no longer.
    bool takeValues(const FleetTable::Row& row, bool& updated, QString& error) const {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE fleet_rows SET row_values = ?, bound_serial = ?, withdrawn = 0 "
                                 "WHERE row_number = ? AND state = 'free'"));
        q.addBindValue(ValuesText(row.Cells));
        q.addBindValue(NullIfEmpty(row.Serial));
        q.addBindValue(row.Number);
        if (!exec(q, error))
            return false;
        updated = q.numRowsAffected() == 1;
        return true;
    }
};

Register::Register() : d(std::make_unique<Data>()) {
    static std::atomic<int> count{0};
    d->connection = QStringLiteral("fleet-register-%1").arg(++count);
}

Register::~Register() {
    if (QSqlDatabase::contains(d->connection)) {
        d->db().close();
        QSqlDatabase::removeDatabase(d->connection);
    }
}

QString Register::BenchName() {
    return QSysInfo::machineHostName();
}

void Register::setCancel(std::function<bool()> cancelled) {
    d->cancelled = std::move(cancelled);
}

namespace {

// What an SQLite file's header says: whether it is a database, and one in write-ahead mode.
struct SqliteHeader {
    bool database = false;
    bool wal = false;
};

SqliteHeader ReadSqliteHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(100);
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return {};
    return {true, head.at(18) == 2};
}

} // namespace

bool Register::open(const QString& address, QString& error, Access access) {
    d->server = IsServerAddress(address);
    d->shown = ShownAddress(address);
    d->readOnly = access == Access::ReadOnly;
    if (d->server) {
        const ServerAddress parsed = ParseServerAddress(address);
        d->password = parsed.password;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->connection);
        if (!db.isValid()) {
            error = Lang(5621).arg(QStringLiteral("QPSQL"), QStringLiteral("libqt6sql6-psql"));
            return false;
        }
        // A socket folder or a port may come as PostgreSQL's own parameters of the address.
        db.setHostName(parsed.host);
        db.setPort(parsed.port);
        db.setUserName(parsed.user);
        if (!d->password.isEmpty())
            db.setPassword(d->password);
        db.setDatabaseName(parsed.database);
        QStringList options{QStringLiteral("connect_timeout=5")};
        for (const auto& [key, value] : parsed.options)
            options << key + QLatin1Char('=') + value;
        db.setConnectOptions(options.join(QLatin1Char(';')));
    } else {
        const QFileInfo info(address);
        QString reason;
        SqliteHeader header;
        // A device, a pipe or a folder is no register, and another program's file is not made one.
        if (info.isDir())
            reason = Lang(5622);
        else if (info.exists() && !info.isFile())
            reason = Lang(7260);
        else if (d->readOnly && !(header = ReadSqliteHeader(address)).database)
            reason = Lang(7261);
        else if (!d->readOnly && !SafeFile::createOwnerOnly(address, &reason))
            reason = ModFunLang::SystemReason(reason);
        if (!reason.isEmpty()) {
            error = Lang(5620).arg(address, reason);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
        if (!db.isValid()) {
            error = Lang(5621).arg(QStringLiteral("QSQLITE"), QStringLiteral("libqt6sql6-sqlite"));
            return false;
        }
        if (d->readOnly) {
            // A report leaves nothing beside the file: SQLite would make the write-ahead log and
            // its index for a reader when no line has them open. Without a log every committed
            // row is in the file itself, which is then read as it is.
            const bool alone = header.wal && !QFileInfo::exists(address + QStringLiteral("-wal"));
            db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                               (alone ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro")));
            db.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=100"));
        } else {
            db.setDatabaseName(address);
            // Another port or bench holding the write lock is waited for, not failed.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        }
    }
    QSqlDatabase db = d->db();
    if (!db.open()) {
        error = d->failure(db.lastError());
        return false;
    }
    // The server's notes ("already exists, skipping") are no business of the bench's.
    if (d->server && !d->exec(QStringLiteral("SET client_min_messages TO warning"), error))
        return false;
    if (d->server && d->readOnly &&
        !d->exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), error))
        return false;
    bool holds = false, holdsOther = false;
    if (!d->holdsRegister(holds, holdsOther, error))
        return false;
    if ((d->readOnly && !holds) || holdsOther) {
        error = Lang(5620).arg(d->shown, Lang(7261));
        return false;
    }
    if (d->readOnly)
        return true;
    // A commit costs one flush of the write-ahead log instead of three of a rollback journal;
    // each commit still reaches the disk before the radio is written.
    if (!d->server && !d->exec(QStringLiteral("PRAGMA journal_mode=WAL"), error))
        return false;
    return d->createTables(error);
}

bool Register::load(const FleetTable::Table& table, QString& error, const SameCodeplug& same) {
    if (!d->begin(error))
        return false;
    // What the register holds, read without a lock: a row handed out meanwhile is no longer
    // free when it is written below, and is compared again.
    QList<Entry> snapshot;
    if (!d->select(QString(), {}, snapshot, error))
        return d->fail();
    QHash<int, Entry> held;
    for (const Entry& e : snapshot)
        held.insert(e.Row, e);
    QHash<int, const FleetTable::Row*> given;
    QList<const FleetTable::Row*> added;
    QList<int> withdraw, restore, again;
    QStringList refused;
    // A row held and the table's: the table's values for a free row; the same ones for a row a
    // radio holds (or has held: a released row keeps what its radio was given).
    const auto compare = [&](const FleetTable::Row& row, const Entry& e) -> bool {
        const QStringList changed = Differences(row, e, same);
        if (e.Withdrawn && changed.isEmpty())
            restore << row.Number;
        if (changed.isEmpty() || e.State == QLatin1String("released"))
            return true;
        if (IsFree(e.State)) {
            bool updated = false;
            if (!d->takeValues(row, updated, error))
                return false;
            if (updated)
                return true;
            again << row.Number; // handed out meanwhile
            return true;
        }
        refused << Lang(7266)
                       .arg(row.Number)
                       .arg(ModShowFreFun::EscapeControls(e.Serial), changed.join(QStringLiteral(", ")));
        return true;
    };
    for (const FleetTable::Row& row : table.Rows) {
        given.insert(row.Number, &row);
        const auto it = held.constFind(row.Number);
        if (it == held.cend())
            added << &row;
        else if (!compare(row, *it))
            return d->fail();
    }
    for (const Entry& e : snapshot)
        if (!given.contains(e.Row) && !e.Withdrawn)
            withdraw << e.Row;
    if (!d->insert(added, again, error))
        return d->fail();
    if (!again.isEmpty()) {
        QList<Entry> now;
        QStringList places(again.size(), QStringLiteral("?"));
        QVariantList numbers;
        for (int row : again)
            numbers << row;
        if (!d->select(QStringLiteral(" WHERE row_number IN (%1)").arg(places.join(QStringLiteral(", "))),
                       numbers, now, error))
            return d->fail();
        again.clear();
        for (const Entry& e : now)
            if (!compare(*given.value(e.Row), e))
                return d->fail();
        // Free when read, handed out before it was written: refused as any row handed out.
        for (int row : std::as_const(again))
            refused << Lang(7266).arg(row).arg(QString(), QString());
    }
    if (!refused.isEmpty()) {
        error = Lang(7262).arg(d->shown, refused.join(QStringLiteral("; ")));
        return d->fail();
    }
    if (!d->markWithdrawn(withdraw, true, error) || !d->markWithdrawn(restore, false, error))
        return d->fail();
    return d->commit(error) || d->fail();
}

Handout Register::handOut(const QString& serial, const QString& port, Entry& entry, QString& error) {
    if (!d->begin(error))
        return Handout::Failed;
    const auto fail = [&] {
        d->rollback();
        return Handout::Failed;
    };
    // The radio's own row first, then a free one bound to it, then the first free one.
    const QString select = QStringLiteral("SELECT row_number FROM fleet_rows WHERE ");
    const QString own = QStringLiteral("serial = :serial");
    const QStringList free{
        QStringLiteral(
            "state = 'free' AND withdrawn = 0 AND bound_serial = :serial ORDER BY row_number LIMIT 1"),
        QStringLiteral(
            "state = 'free' AND withdrawn = 0 AND bound_serial IS NULL ORDER BY row_number LIMIT 1"),
    };
    // A free row that another transaction holds (a bench adding its table, another port
    // handing it out) is passed over; when none other is free it is waited for, since it may
    // still be free when the other is done: only then is the table used up.
    QStringList wheres{own + d->forUpdate(false)};
    for (const QString& where : free)
        wheres << where + d->forUpdate(true);
    if (d->server)
        for (const QString& where : free)
            wheres << where + d->forUpdate(false);
    int row = 0;
    bool fresh = false;
    for (const QString& where : wheres) {
        QSqlQuery q(d->db());
        q.prepare(select + where);
        if (where.contains(QLatin1String(":serial")))
            q.bindValue(QStringLiteral(":serial"), serial);
        if (!d->exec(q, error))
            return fail();
        if (q.next()) {
            row = q.value(0).toInt();
            fresh = !where.startsWith(own);
            break;
        }
    }
    if (row == 0) {
        d->rollback();
        return Handout::UsedUp;
    }
    QSqlQuery q(d->db());
    q.prepare(QStringLiteral("UPDATE fleet_rows SET state = 'handed', serial = ?, bench = ?, port = ?, "
                             "handed_at = ? WHERE row_number = ?"));
    for (const QVariant& v :
         {QVariant(serial), QVariant(BenchName()), QVariant(port), QVariant(Now()), QVariant(row)})
        q.addBindValue(v);
    if (!d->exec(q, error) || !d->history(row, serial, QStringLiteral("handed"), {}, {}, {}, port, error))
        return fail();
    QList<Entry> read;
    if (!d->select(QStringLiteral(" WHERE row_number = ?"), {row}, read, error) || read.isEmpty())
        return fail();
    entry = read.first();
    entry.Fresh = fresh;
    if (!d->commit(error))
        return fail();
    return Handout::Handed;
}

bool Register::record(int row, const QString& serial, bool success, const QString& result,
                      const QString& sha256, const QString& message, QString& error) {
    if (!d->begin(error))
        return false;
    QSqlQuery q(d->db());
    q.prepare(
        QStringLiteral("UPDATE fleet_rows SET state = ?, result = ?, sha256 = ?, message = ?, done_at = ? "
                       "WHERE row_number = ? AND serial = ?"));
    for (const QVariant& v :
         {QVariant(success ? QStringLiteral("done") : QStringLiteral("failed")), QVariant(result),
          NullIfEmpty(sha256), NullIfEmpty(message), QVariant(Now()), QVariant(row), QVariant(serial)})
        q.addBindValue(v);
    if (!d->changeHeld(q, row, serial, error) ||
        !d->history(row, serial, QStringLiteral("result"), result, sha256, message, QString(), error))
        return d->fail();
    return d->commit(error) || d->fail();
}

namespace {

// A row given up by its radio, free for the next one: nothing of that radio stays on it.
const char* const kFreed =
    "UPDATE fleet_rows SET state = 'free', serial = NULL, result = NULL, sha256 = NULL, "
    "message = NULL, bench = NULL, port = NULL, handed_at = NULL, done_at = NULL "
    "WHERE row_number = ?";

} // namespace

bool Register::giveBack(int row, const QString& serial, const QString& result, const QString& message,
                        QString& error) {
    if (!d->begin(error))
        return false;
    QSqlQuery q(d->db());
    q.prepare(QLatin1String(kFreed) + QStringLiteral(" AND serial = ? AND state = 'handed'"));
    q.addBindValue(row);
    q.addBindValue(serial);
    if (!d->changeHeld(q, row, serial, error) ||
        !d->history(row, serial, QStringLiteral("result"), result, {}, message, {}, error) ||
        !d->history(row, serial, QStringLiteral("given back"), {}, {}, {}, {}, error))
        return d->fail();
    return d->commit(error) || d->fail();
}

bool Register::release(const QString& rowOrSerial, bool reuse, Entry& entry, QString& error) {
    if (!d->begin(error))
        return false;
    bool number = false;
    const int asRow = rowOrSerial.toInt(&number);
    QList<Entry> found;
    if (!d->select(number ? QStringLiteral(" WHERE row_number = ?") : QStringLiteral(" WHERE serial = ?"),
                   {number ? QVariant(asRow) : QVariant(rowOrSerial)}, found, error, d->forUpdate(false)))
        return d->fail();
    if (found.isEmpty()) {
        error = Lang(7270).arg(d->shown, ModShowFreFun::EscapeControls(rowOrSerial));
        return d->fail();
    }
    entry = found.first();
    if (IsFree(entry.State)) {
        error = Lang(7271).arg(entry.Row).arg(d->shown);
        return d->fail();
    }
    // A radio that was written holds the row's values (a verify that failed came after a
    // whole write): they are not handed out again unless the user says so.
    QSqlQuery written(d->db());
    written.prepare(
        QStringLiteral("SELECT 1 FROM fleet_history WHERE row_number = ? AND serial = ? AND "
                       "event = 'result' AND (result IN ('written', 'verified') OR message = 'verify')"));
    written.addBindValue(entry.Row);
    written.addBindValue(entry.Serial);
    if (!d->exec(written, error))
        return d->fail();
    const bool keep = (written.next() || entry.State == QLatin1String("done")) && !reuse;
    QSqlQuery q(d->db());
    q.prepare(keep ? QStringLiteral("UPDATE fleet_rows SET state = 'released' WHERE row_number = ?")
                   : QLatin1String(kFreed));
    q.addBindValue(entry.Row);
    if (!d->exec(q, error) ||
        !d->history(entry.Row, entry.Serial, keep ? QStringLiteral("released") : QStringLiteral("freed"), {},
                    {}, {}, {}, error))
        return d->fail();
    if (!d->commit(error))
        return d->fail();
    entry.State = keep ? QStringLiteral("released") : QStringLiteral("free");
    return true;
}

bool Register::entries(QList<Entry>& list, QString& error) {
    return d->select(QStringLiteral(" ORDER BY row_number"), {}, list, error);
}

} // namespace FleetRegister
