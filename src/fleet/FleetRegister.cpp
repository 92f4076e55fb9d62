#include "fleet/FleetRegister.h"

#include "core/ModFunLang.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>
#include <QVariant>

#include <atomic>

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

const char* const kEntryColumns =
    "row_number, row_values, bound_serial, state, serial, result, sha256, message, "
    "bench, port, handed_at, done_at";

Entry EntryOf(const QSqlQuery& q) {
    Entry e;
    e.Row = q.value(0).toInt();
    e.Cells = FleetTable::ValuesFromJson(QJsonDocument::fromJson(q.value(1).toString().toUtf8()).array());
    e.BoundSerial = q.value(2).toString();
    e.State = q.value(3).toString();
    e.Serial = q.value(4).toString();
    e.Result = q.value(5).toString();
    e.Sha256 = q.value(6).toString();
    e.Message = q.value(7).toString();
    e.Bench = q.value(8).toString();
    e.Port = q.value(9).toString();
    e.HandedAt = q.value(10).toString();
    e.DoneAt = q.value(11).toString();
    return e;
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

} // namespace

bool IsServerAddress(const QString& address) {
    return address.startsWith(QLatin1String("postgresql://")) ||
           address.startsWith(QLatin1String("postgres://"));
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

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    // The reason a statement failed, as a message that names the register.
    QString failure(const QSqlError& e) const {
        QString reason = e.text().trimmed();
        if (!password.isEmpty())
            reason.replace(password, QStringLiteral("***"));
        return Lang(5620).arg(shown, reason);
    }
    bool exec(QSqlQuery& q, QString& error) const {
        if (q.exec())
            return true;
        error = failure(q.lastError());
        return false;
    }
    bool exec(const QString& statement, QString& error) const {
        QSqlQuery q(db());
        if (q.exec(statement))
            return true;
        error = failure(q.lastError());
        return false;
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
                           "bench, port, at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& v :
             {QVariant(row), QVariant(serial), QVariant(event), NullIfEmpty(result), NullIfEmpty(sha256),
              NullIfEmpty(message), QVariant(BenchName()), QVariant(port), QVariant(Now())})
            q.addBindValue(v);
        return exec(q, error);
    }
    bool createTables(QString& error) const {
        const QString id = server ? QStringLiteral("id BIGSERIAL PRIMARY KEY")
                                  : QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
        if (!begin(error))
            return false;
        // Two benches starting at once must not both create the tables.
        if (server && !exec(QStringLiteral("SELECT pg_advisory_xact_lock(290290)"), error)) {
            rollback();
            return false;
        }
        const bool made =
            exec(
                QStringLiteral("CREATE TABLE IF NOT EXISTS fleet_rows ("
                               "row_number INTEGER PRIMARY KEY, row_values TEXT NOT NULL, bound_serial TEXT, "
                               "state TEXT NOT NULL DEFAULT 'free', serial TEXT UNIQUE, result TEXT, "
                               "sha256 TEXT, message TEXT, bench TEXT, port TEXT, handed_at TEXT, "
                               "done_at TEXT)"),
                error) &&
            exec(QStringLiteral("CREATE TABLE IF NOT EXISTS fleet_history (%1, row_number INTEGER NOT NULL, "
                                "serial TEXT NOT NULL, event TEXT NOT NULL, result TEXT, sha256 TEXT, "
                                "message TEXT, bench TEXT, port TEXT, at TEXT NOT NULL)")
                     .arg(id),
                 error);
        if (!made) {
            rollback();
            return false;
        }
        return commit(error);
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

bool Register::open(const QString& address, QString& error) {
    d->server = IsServerAddress(address);
    d->shown = ShownAddress(address);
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
        QString reason;
        // Readable by its owner only before SQLite first writes it: what a fleet's register
        // holds (serial numbers, IDs) is the dealer's.
        if (QFileInfo(address).isDir() || !SafeFile::createOwnerOnly(address, &reason)) {
            error = Lang(5620).arg(address, reason.isEmpty() ? Lang(5622) : ModFunLang::SystemReason(reason));
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
        if (!db.isValid()) {
            error = Lang(5621).arg(QStringLiteral("QSQLITE"), QStringLiteral("libqt6sql6-sqlite"));
            return false;
        }
        db.setDatabaseName(address);
        // Another port or bench holding the write lock is waited for, not failed.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    QSqlDatabase db = d->db();
    if (!db.open()) {
        error = d->failure(db.lastError());
        return false;
    }
    // The server's notes ("already exists, skipping") are no business of the bench's.
    if (d->server && !d->exec(QStringLiteral("SET client_min_messages TO warning"), error))
        return false;
    // A commit costs one flush of the write-ahead log instead of three of a rollback journal;
    // each commit still reaches the disk before the radio is written.
    if (!d->server && !d->exec(QStringLiteral("PRAGMA journal_mode=WAL"), error))
        return false;
    return d->createTables(error);
}

bool Register::load(const FleetTable::Table& table, QString& error) {
    if (!d->begin(error))
        return false;
    const auto fail = [&] {
        d->rollback();
        return false;
    };
    struct Held {
        QString values, bound, state, serial;
    };
    QHash<int, Held> held;
    {
        QSqlQuery q(d->db());
        q.prepare(
            QStringLiteral("SELECT row_number, row_values, bound_serial, state, serial FROM fleet_rows") +
            d->forUpdate(false));
        if (!d->exec(q, error))
            return fail();
        while (q.next())
            held.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(),
                                             q.value(3).toString(), q.value(4).toString()});
    }
    QSqlQuery insert(d->db());
    insert.prepare(QStringLiteral("INSERT INTO fleet_rows (row_number, row_values, bound_serial, state) "
                                  "VALUES (?, ?, ?, 'free') ON CONFLICT (row_number) DO NOTHING"));
    QSqlQuery update(d->db());
    update.prepare(QStringLiteral(
        "UPDATE fleet_rows SET row_values = ?, bound_serial = ? WHERE row_number = ? AND state = 'free'"));
    for (const FleetTable::Row& row : table.Rows) {
        const QString values = ValuesText(row.Cells);
        const auto it = held.constFind(row.Number);
        if (it == held.cend()) {
            insert.bindValue(0, row.Number);
            insert.bindValue(1, values);
            insert.bindValue(2, NullIfEmpty(row.Serial));
            if (!d->exec(insert, error))
                return fail();
        } else if (it->values != values || it->bound != row.Serial) {
            if (it->state != QLatin1String("free")) {
                // The radio holds the row as it was handed out: the table may not say otherwise.
                error = Lang(5623).arg(d->shown, QString::number(row.Number), it->serial);
                return fail();
            }
            update.bindValue(0, values);
            update.bindValue(1, NullIfEmpty(row.Serial));
            update.bindValue(2, row.Number);
            if (!d->exec(update, error))
                return fail();
        }
    }
    return d->commit(error) || fail();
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
    const QStringList wheres{
        QStringLiteral("serial = :serial") + d->forUpdate(false),
        QStringLiteral("state = 'free' AND bound_serial = :serial ORDER BY row_number LIMIT 1") +
            d->forUpdate(true),
        QStringLiteral("state = 'free' AND bound_serial IS NULL ORDER BY row_number LIMIT 1") +
            d->forUpdate(true),
    };
    int row = 0;
    for (const QString& where : wheres) {
        QSqlQuery q(d->db());
        q.prepare(select + where);
        if (where.contains(QLatin1String(":serial")))
            q.bindValue(QStringLiteral(":serial"), serial);
        if (!d->exec(q, error))
            return fail();
        if (q.next()) {
            row = q.value(0).toInt();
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
    QSqlQuery read(d->db());
    read.prepare(
        QStringLiteral("SELECT %1 FROM fleet_rows WHERE row_number = ?").arg(QLatin1String(kEntryColumns)));
    read.addBindValue(row);
    if (!d->exec(read, error) || !read.next())
        return fail();
    entry = EntryOf(read);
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
    if (!d->exec(q, error)) {
        d->rollback();
        return false;
    }
    if (q.numRowsAffected() != 1) {
        error = Lang(5624).arg(d->shown, QString::number(row), serial);
        d->rollback();
        return false;
    }
    if (!d->history(row, serial, QStringLiteral("result"), result, sha256, message, QString(), error)) {
        d->rollback();
        return false;
    }
    if (!d->commit(error)) {
        d->rollback();
        return false;
    }
    return true;
}

bool Register::entries(QList<Entry>& list, QString& error) {
    QSqlQuery q(d->db());
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT %1 FROM fleet_rows ORDER BY row_number").arg(QLatin1String(kEntryColumns)));
    if (!d->exec(q, error))
        return false;
    list.clear();
    while (q.next())
        list << EntryOf(q);
    return true;
}

} // namespace FleetRegister
