// The fleet register, in an SQLite file and in a PostgreSQL server of the test's own: rows are
// handed out in order, a bound row to its radio only, a known radio gets its own row again; many
// processes at once never get one row twice; a process killed in the middle loses and doubles
// nothing; a changed table cannot rewrite a row handed out; the password never shows.
#include "core/ModMain.h"
#include "fleet/FleetRegister.h"
#include "support/CliRun.h"
#include "support/PostgresServer.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using FleetRegister::Handout;

// A register for the test, or the test skipped when the server's programs are missing.
#define NEW_REGISTER(name)                                                                                   \
    if (const QString why = missing(); !why.isEmpty())                                                       \
        QSKIP(qPrintable(why));                                                                              \
    const QString name = newRegister()
using FleetRegister::Register;

// A register for the test, opened by `reg` and holding a table of `rows` rows.
#define LOADED_REGISTER(address, reg, error, rows)                                                           \
    NEW_REGISTER(address);                                                                                   \
    Register reg;                                                                                            \
    QString error;                                                                                           \
    QVERIFY2(reg.open(address, error), qPrintable(error));                                                   \
    QVERIFY2(reg.load(Table(rows), error), qPrintable(error))

namespace {

// What the child processes read: the register and the serial numbers to ask rows for.
constexpr char kChildAddress[] = "KM_FLEET_TEST_ADDRESS";
constexpr char kChildSerials[] = "KM_FLEET_TEST_SERIALS";

// A table of rows 2..n+1 with a DTMF own ID each; bound: row -> serial.
FleetTable::Table Table(int rows, const QHash<int, QString>& bound = {}) {
    FleetTable::Table table;
    table.Columns = {"dtmf.own_id"};
    for (int i = 0; i < rows; ++i) {
        const int row = i + 2;
        table.Rows << FleetTable::Row{row, bound.value(row), {{"dtmf.own_id", QString::number(100 + i)}}};
    }
    return table;
}

// The row each serial holds, from the register.
QHash<QString, int> Holders(Register& reg) {
    QList<FleetRegister::Entry> entries;
    QString error;
    if (!reg.entries(entries, error))
        qWarning("%s", qPrintable(error));
    QHash<QString, int> holders;
    for (const FleetRegister::Entry& e : entries)
        if (!e.Serial.isEmpty())
            holders.insert(e.Serial, e.Row);
    return holders;
}

// A connection of the test's own to the register, beside the program's.
QSqlDatabase Connect(const QString& address, const QString& name) {
    const QUrl url(address);
    QSqlDatabase db = QSqlDatabase::addDatabase(url.scheme() == "postgresql" ? "QPSQL" : "QSQLITE", name);
    if (url.scheme() == "postgresql") {
        db.setHostName(url.host());
        db.setPort(url.port());
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
    } else {
        db.setDatabaseName(address);
    }
    if (!db.open())
        qWarning("%s", qPrintable(db.lastError().text()));
    return db;
}

// The register's history: "row serial event who" each.
QStringList History(const QString& address) {
    QStringList events;
    {
        QSqlQuery q(Connect(address, "history"));
        if (!q.exec("SELECT row_number, serial, event, who, at FROM fleet_history ORDER BY id"))
            qWarning("%s", qPrintable(q.lastError().text()));
        while (q.next())
            if (!q.value(4).toString().isEmpty())
                events << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toString()}
                              .join(' ');
    }
    QSqlDatabase::removeDatabase("history");
    return events;
}

// Processes that ask for rows at once, each for its serials; what each printed: "serial row".
QProcess* StartChild(const QString& address, const QStringList& serials) {
    auto* child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildAddress, address);
    env.insert(kChildSerials, serials.join(','));
    child->setProcessEnvironment(env);
    child->start(QCoreApplication::applicationFilePath(), {});
    return child;
}

// A child's other tasks: "load N" loads a table of N rows; "hold A B MS" holds rows A to B in
// a transaction of its own for MS milliseconds, saying "held" once it holds them.
int RunChildTask(const QStringList& task) {
    QTextStream out(stdout);
    const QString address = qEnvironmentVariable(kChildAddress);
    if (task[0] == "load") {
        Register reg;
        QString error;
        if (!reg.open(address, error) || !reg.load(Table(task[1].toInt()), error)) {
            out << "error " << error << Qt::endl;
            return 1;
        }
        return 0;
    }
    {
        QSqlDatabase db = Connect(address, "hold");
        QSqlQuery q(db);
        if (!q.exec("BEGIN") ||
            !q.exec(QStringLiteral("SELECT row_number FROM fleet_rows WHERE row_number BETWEEN %1 AND %2 "
                                   "FOR UPDATE")
                        .arg(task[1].toInt())
                        .arg(task[2].toInt()))) {
            out << "error " << q.lastError().text() << Qt::endl;
            return 1;
        }
        out << "held" << Qt::endl;
        QThread::msleep(task[3].toULong());
        q.exec("COMMIT");
    }
    QSqlDatabase::removeDatabase("hold");
    return 0;
}

int RunChild() {
    if (const QStringList task = qEnvironmentVariable(kChildSerials).split(' '); task.size() > 1)
        return RunChildTask(task);
    Register reg;
    QString error;
    QTextStream out(stdout);
    if (!reg.open(qEnvironmentVariable(kChildAddress), error)) {
        out << "error " << error << Qt::endl;
        return 1;
    }
    for (const QString& serial : qEnvironmentVariable(kChildSerials).split(',')) {
        FleetRegister::Entry entry;
        const Handout h = reg.handOut(serial, "child", entry, error);
        if (h == Handout::Failed) {
            out << "error " << error << Qt::endl;
            return 1;
        }
        out << serial << ' ' << (h == Handout::Handed ? entry.Row : 0) << Qt::endl;
    }
    return 0;
}

} // namespace

class tst_FleetRegister : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    QTemporaryDir dir;
    std::unique_ptr<PostgresServer> server;
    int made = 0;

    // Why the test row's kind of register cannot be made here.
    QString missing() {
        QFETCH_GLOBAL(QString, kind);
        return kind == "postgresql" ? PostgresServer::Missing() : QString();
    }
    // A new, empty register of the kind the test row names.
    QString newRegister() {
        QFETCH_GLOBAL(QString, kind);
        if (kind == "sqlite")
            return dir.filePath(QStringLiteral("register-%1.sqlite").arg(++made));
        QString why;
        if (!server) {
            server = std::make_unique<PostgresServer>();
            if (!server->start(why)) {
                server.reset();
                qFatal("the test's PostgreSQL server does not start: %s", qPrintable(why));
            }
        }
        const QString address = server->newDatabase(why);
        if (address.isEmpty())
            qFatal("%s", qPrintable(why));
        return address;
    }

private slots:
    void initTestCase_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgresql") << "postgresql";
    }
    void init() { ModMain::LanguageIndex = 1; }
    void cleanupTestCase() { server.reset(); }

    void rowsAreHandedOutAndKept() {
        NEW_REGISTER(address);
        Register reg;
        QString error;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        QVERIFY2(reg.load(Table(4, {{4, "SN-B"}}), error), qPrintable(error));
        const auto handOut = [&](const QString& serial) {
            FleetRegister::Entry entry;
            const Handout h = reg.handOut(serial, "pts-1", entry, error);
            if (h == Handout::Failed)
                qWarning("%s", qPrintable(error));
            return h == Handout::Handed ? entry.Row : h == Handout::UsedUp ? 0 : -1;
        };
        QCOMPARE(handOut("SN-A"), 2);
        QCOMPARE(handOut("SN-B"), 4); // its own bound row
        QCOMPARE(handOut("SN-C"), 3); // a bound row is never another radio's
        QCOMPARE(handOut("SN-A"), 2); // reprogrammed: its identity again
        QVERIFY2(reg.record(3, "SN-C", false, "failed", QString(), "write failed", error), qPrintable(error));
        QCOMPARE(handOut("SN-C"), 3); // a failed radio keeps its row
        QVERIFY2(reg.record(3, "SN-C", true, "verified", "ab12", QString(), error), qPrintable(error));
        QCOMPARE(handOut("SN-D"), 5);
        QCOMPARE(handOut("SN-E"), 0); // used up
        QCOMPARE(handOut("SN-D"), 5); // and still its own row for a known radio
        // A result is recorded only for the radio that holds the row.
        QVERIFY(!reg.record(3, "SN-A", true, "written", "ab12", QString(), error));
        QVERIFY2(error.contains("row 3") && error.contains("SN-A"), qPrintable(error));

        QList<FleetRegister::Entry> entries;
        QVERIFY2(reg.entries(entries, error), qPrintable(error));
        QCOMPARE(entries.size(), 4);
        const FleetRegister::Entry& c = entries[1];
        QCOMPARE(c.Row, 3);
        QCOMPARE(c.Serial, QString("SN-C"));
        QCOMPARE(c.State, QString("done"));
        QCOMPARE(c.Result, QString("verified"));
        QCOMPARE(c.Sha256, QString("ab12"));
        QCOMPARE(c.Bench, Register::BenchName());
        QCOMPARE(c.Port, QString("pts-1"));
        QCOMPARE(c.Cells, (FleetTable::Values{{"dtmf.own_id", "101"}}));
        QVERIFY(!c.HandedAt.isEmpty() && !c.DoneAt.isEmpty());
        QCOMPARE(entries[0].State, QString("handed"));
        QCOMPARE(entries[2].BoundSerial, QString("SN-B"));
    }

    // A table changed under a rollout: a free row takes the new values, a row handed out does
    // not change, and the whole load is refused, naming the rows and the columns.
    void aRowHandedOutIsNotRewritten() {
        LOADED_REGISTER(address, reg, error, 3);
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        FleetTable::Table changed = Table(4);
        changed.Rows[1].Cells = {{"dtmf.own_id", "999"}};
        QVERIFY2(reg.load(changed, error), qPrintable(error)); // row 3 is free; row 5 is new
        QCOMPARE(reg.handOut("SN-B", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Cells, (FleetTable::Values{{"dtmf.own_id", "999"}}));
        changed.Rows[0].Cells = {{"dtmf.own_id", "555"}};
        changed.Rows[1].Serial = "SN-X";
        QVERIFY(!reg.load(changed, error));
        QVERIFY2(error.contains("row 2 (handed to SN-A): dtmf.own_id") &&
                     error.contains("row 3 (handed to SN-B): serial") && error.contains("fleet release") &&
                     !error.contains("new register"),
                 qPrintable(error));
        QCOMPARE(Holders(reg), (QHash<QString, int>{{"SN-A", 2}, {"SN-B", 3}}));
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Cells, (FleetTable::Values{{"dtmf.own_id", "100"}}));
    }

    // A row is the same whatever the order of its columns; a cell spelled otherwise is the
    // same when the caller says it makes the same codeplug.
    void rowsAreComparedByKeyAndValue() {
        NEW_REGISTER(address);
        Register reg;
        QString error;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        FleetTable::Table table;
        table.Columns = {"power_on.text", "dtmf.own_id"};
        table.Rows = {{2, "", {{"power_on.text", "UNIT 1"}, {"dtmf.own_id", "101"}}}};
        QVERIFY2(reg.load(table, error), qPrintable(error));
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        std::swap(table.Columns[0], table.Columns[1]);
        std::swap(table.Rows[0].Cells[0], table.Rows[0].Cells[1]);
        QVERIFY2(reg.load(table, error), qPrintable(error));
        table.Rows[0].Cells[0].second = "0101";
        QVERIFY(!reg.load(table, error));
        QVERIFY2(error.contains("row 2 (handed to SN-A): dtmf.own_id") && !error.contains("power_on.text"),
                 qPrintable(error));
        const auto numbers = [](const FleetTable::Values& a, const FleetTable::Values& b) {
            return FleetRegister::ChangedKeys(a, b) == QStringList{"dtmf.own_id"};
        };
        QVERIFY2(reg.load(table, error, numbers), qPrintable(error));
    }

    // Rows the table given to a line no longer holds are withdrawn: never handed out again, a
    // radio that holds one keeps it; given again, they come back.
    void rowsLeftOutOfTheTableAreWithdrawn() {
        NEW_REGISTER(address);
        Register reg;
        QString error;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        const FleetTable::Table all = Table(4); // rows 2..5
        QVERIFY2(reg.load(all, error), qPrintable(error));
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 2);
        FleetTable::Table fewer = all;
        fewer.Rows.removeAt(3); // row 5
        fewer.Rows.removeAt(1); // row 3
        fewer.Rows.removeAt(0); // row 2, handed to SN-A
        QVERIFY2(reg.load(fewer, error), qPrintable(error));
        QList<FleetRegister::Entry> entries;
        QVERIFY2(reg.entries(entries, error), qPrintable(error));
        QList<bool> withdrawn;
        for (const FleetRegister::Entry& e : entries)
            withdrawn << e.Withdrawn;
        QCOMPARE(withdrawn, (QList<bool>{true, true, false, true}));
        QVERIFY(FleetRegister::Mismatches(fewer, entries).isEmpty());
        QCOMPARE(FleetRegister::Mismatches(all, entries).size(), 3);
        QCOMPARE(reg.handOut("SN-B", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 4);
        QCOMPARE(reg.handOut("SN-C", "pts-1", entry, error), Handout::UsedUp);
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 2);
        QVERIFY2(reg.load(all, error), qPrintable(error));
        QCOMPARE(reg.handOut("SN-C", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 3);
        QVERIFY2(reg.entries(entries, error), qPrintable(error));
        QVERIFY(std::none_of(entries.cbegin(), entries.cend(), [](const auto& e) { return e.Withdrawn; }));
    }

    // A row handed out for a write that sent nothing goes back; a row released for a radio
    // that never comes back is free again when it was never written, kept from every radio
    // when it was, unless it is to be used again; the history says who and when.
    void rowsGoBackAndAreReleased() {
        LOADED_REGISTER(address, reg, error, 3);
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        QVERIFY(entry.Fresh);
        QVERIFY2(reg.giveBack(2, "SN-A", "failed", "write", error), qPrintable(error));
        QCOMPARE(reg.handOut("SN-B", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 2);
        QVERIFY2(reg.record(2, "SN-B", true, "verified", "ab", QString(), error), qPrintable(error));
        QCOMPARE(reg.handOut("SN-B", "pts-1", entry, error), Handout::Handed);
        QVERIFY(!entry.Fresh);
        QVERIFY(!reg.giveBack(3, "SN-B", "failed", "write", error));           // not its row
        QCOMPARE(reg.handOut("SN-C", "pts-1", entry, error), Handout::Handed); // row 3, never written
        QVERIFY2(reg.record(3, "SN-C", false, "failed", QString(), "write", error), qPrintable(error));
        FleetRegister::Entry released;
        QVERIFY2(reg.release("SN-C", false, released, error), qPrintable(error));
        QCOMPARE(released.Row, 3);
        QCOMPARE(released.State, QString("free"));
        QVERIFY2(reg.release("2", false, released, error), qPrintable(error));
        QCOMPARE(released.State, QString("released"));
        QVERIFY(!reg.release("2", false, released, error) || released.State == "released");
        QVERIFY(!reg.release("SN-Z", false, released, error));
        QVERIFY2(error.contains("SN-Z"), qPrintable(error));
        QVERIFY(!reg.release("4", false, released, error)); // free: nothing to release
        QVERIFY2(error.contains("Row 4"), qPrintable(error));
        // Row 2's values were written to a radio: never handed out again, unless reused.
        QCOMPARE(reg.handOut("SN-D", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 3);
        QCOMPARE(reg.handOut("SN-E", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 4);
        QCOMPARE(reg.handOut("SN-F", "pts-1", entry, error), Handout::UsedUp);
        QVERIFY2(reg.release("2", true, released, error), qPrintable(error));
        QCOMPARE(reg.handOut("SN-F", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Row, 2);
        QCOMPARE(entry.Serial, QString("SN-F"));
        QVERIFY(entry.Result.isEmpty() && entry.Sha256.isEmpty());
        // The history names who released and freed rows, and when.
        const QStringList events = History(address);
        QVERIFY2(events.contains("2 SN-A given back " + Register::UserName()) &&
                     events.contains("3 SN-C freed " + Register::UserName()) &&
                     events.contains("2 SN-B released " + Register::UserName()) &&
                     events.contains("2 SN-B freed " + Register::UserName()),
                 qPrintable(events.join('\n')));
    }

    // Processes asking at once each get rows of their own.
    void processesAtOnceNeverShareARow() {
        NEW_REGISTER(address);
        constexpr int kChildren = 6, kEach = 8;
        {
            Register reg;
            QString error;
            QVERIFY2(reg.open(address, error), qPrintable(error));
            QVERIFY2(reg.load(Table(kChildren * kEach - 3), error), qPrintable(error));
        }
        std::vector<std::unique_ptr<QProcess>> children;
        for (int c = 0; c < kChildren; ++c) {
            QStringList serials;
            for (int i = 0; i < kEach; ++i)
                serials << QStringLiteral("C%1-%2").arg(c).arg(i);
            children.emplace_back(StartChild(address, serials));
        }
        QHash<int, QString> rows;
        int usedUp = 0;
        for (auto& child : children) {
            QVERIFY(child->waitForFinished(60000));
            const QString out = QString::fromUtf8(child->readAllStandardOutput());
            QVERIFY2(child->exitCode() == 0, qPrintable(out));
            for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
                const int row = line.section(' ', 1).toInt();
                if (row == 0) {
                    ++usedUp;
                    continue;
                }
                QVERIFY2(!rows.contains(row), qPrintable(QStringLiteral("row %1 went to %2 and %3")
                                                             .arg(row)
                                                             .arg(rows.value(row), line.section(' ', 0, 0))));
                rows.insert(row, line.section(' ', 0, 0));
            }
        }
        QCOMPARE(rows.size(), kChildren * kEach - 3);
        QCOMPARE(usedUp, 3);
    }

    // A process killed while it hands out rows: every row is either handed to one radio or
    // free, and the radios it served get their rows again.
    void aProcessKilledLosesAndDoublesNothing() {
        NEW_REGISTER(address);
        constexpr int kRows = 400;
        Register reg;
        QString error;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        QVERIFY2(reg.load(Table(kRows), error), qPrintable(error));
        QStringList serials;
        for (int i = 0; i < kRows; ++i)
            serials << QStringLiteral("K%1").arg(i);
        std::unique_ptr<QProcess> child(StartChild(address, serials));
        // Killed once it is well into its work, in the middle of whatever it does then.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += child->readAllStandardOutput()).contains('\n'), 30000);
        QTest::qWait(150);
        ::kill(pid_t(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished(10000));
        const QHash<QString, int> before = Holders(reg);
        QVERIFY2(!before.isEmpty() && before.size() < kRows, qPrintable(QString::number(before.size())));
        // The rows handed out are the first ones, each to its own radio.
        QSet<int> held;
        for (int row : before)
            held.insert(row);
        QCOMPARE(held.size(), before.size());
        for (int row = 2; row < 2 + before.size(); ++row)
            QVERIFY(held.contains(row));
        // Run again for the same radios: those served keep their rows, the rest get the others.
        child.reset(StartChild(address, serials));
        QVERIFY(child->waitForFinished(120000));
        QCOMPARE(child->exitCode(), 0);
        const QHash<QString, int> after = Holders(reg);
        QCOMPARE(after.size(), kRows);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QSet<int> all;
        for (int row : after)
            all.insert(row);
        QCOMPARE(all.size(), kRows);
    }

    // A bench adding its table locks no row that other benches hand out; a free row another
    // transaction holds is passed over, or waited for when no other is free: the table is used
    // up only when no free row is left.
    void aBenchStartingStopsNoOther() {
        QFETCH_GLOBAL(QString, kind);
        if (kind != "postgresql")
            QSKIP("SQLite lets one process at a time write");
        LOADED_REGISTER(address, reg, error, 300); // rows 2..301
        FleetRegister::Entry entry;
        int served = 0;
        const auto handOut = [&] {
            const Handout h = reg.handOut(QStringLiteral("SN%1").arg(served++), "pts-1", entry, error);
            return h == Handout::Handed ? entry.Row : h == Handout::UsedUp ? 0 : -1;
        };
        const auto holding = [&](int first, int last, int ms) {
            std::unique_ptr<QProcess> child(
                StartChild(address, {QStringLiteral("hold %1 %2 %3").arg(first).arg(last).arg(ms)}));
            QByteArray said;
            if (!QTest::qWaitFor([&] { return (said += child->readAllStandardOutput()).contains("held"); },
                                 30000))
                qWarning("the child holds no rows: %s", said.constData());
            return child;
        };
        {
            auto child = holding(2, 3, 3000);
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(handOut(), 4);
            QVERIFY(clock.elapsed() < 2000);
            QVERIFY(child->waitForFinished(30000));
        }
        {
            auto child = holding(2, 301, 500);
            QCOMPARE(handOut(), 2); // waited for, not taken for used up
            QVERIFY(child->waitForFinished(30000));
        }
        // Another bench starts with a table of 8,000 rows while this one hands rows out.
        std::unique_ptr<QProcess> child(StartChild(address, {"load 8000"}));
        QVERIFY(child->waitForStarted());
        QList<int> rows;
        while (child->state() != QProcess::NotRunning || rows.size() < 5) {
            rows << handOut();
            QVERIFY2(rows.last() > 0, qPrintable(error));
            child->waitForFinished(5);
        }
        QVERIFY2(child->exitCode() == 0, child->readAllStandardOutput().constData());
        QList<FleetRegister::Entry> entries;
        QVERIFY2(reg.entries(entries, error), qPrintable(error));
        QCOMPARE(entries.size(), 8000);
    }

    // A report opens the register for reading only: it leaves no file beside it, changes no
    // other program's database and makes no register of an empty file, refuses what is no
    // register, reads a register it may not write, and gives up a register another process
    // holds as soon as it is told.
    void aReportOnlyReads() {
        QFETCH_GLOBAL(QString, kind);
        NEW_REGISTER(address);
        {
            Register reg;
            QString error;
            QVERIFY2(reg.open(address, error), qPrintable(error));
            QVERIFY2(reg.load(Table(3), error), qPrintable(error));
        }
        const auto report = [&](const QString& at, QString& error) {
            Register reg;
            QList<FleetRegister::Entry> entries;
            if (!reg.open(at, error, Register::Access::ReadOnly) || !reg.entries(entries, error))
                return -1;
            return int(entries.size());
        };
        QString error;
        if (kind == "postgresql") {
            QCOMPARE(report(address, error), 3);
            QString why;
            const QString empty = server->newDatabase(why);
            QCOMPARE(report(empty, error), -1);
            QVERIFY2(error.contains("not a fleet register"), qPrintable(error));
            QVERIFY(Connect(empty, "empty").tables().isEmpty());
            QSqlDatabase::removeDatabase("empty");
            return;
        }
        const QDir folder = QFileInfo(address).dir();
        const QStringList before = folder.entryList(QDir::Files);
        const QByteArray bytes = FileBytes(address);
        QCOMPARE(report(address, error), 3);
        QCOMPARE(folder.entryList(QDir::Files), before);
        QCOMPARE(FileBytes(address), bytes);
        // Another program's database, an empty file, a device: refused, and left as they were.
        const QString other = dir.filePath("other.sqlite");
        {
            QSqlQuery q(Connect(other, "other"));
            QVERIFY(q.exec("CREATE TABLE t (a)"));
        }
        QSqlDatabase::removeDatabase("other");
        const QString empty = dir.filePath("empty.sqlite");
        QFile(empty).open(QIODevice::WriteOnly);
        for (const QString& file : {other, empty, QString("/dev/null")}) {
            const QByteArray held = FileBytes(file);
            QCOMPARE(report(file, error), -1);
            QVERIFY2(error.contains(file) &&
                         (error.contains("not a fleet register") || error.contains("not a file")),
                     qPrintable(error));
            QCOMPARE(FileBytes(file), held);
        }
        for (const QString& file : {address, other, empty})
            for (const char* beside : {"-wal", "-shm", "-journal"})
                QVERIFY2(!QFile::exists(file + beside), qPrintable(file + beside));
        // A register that cannot be written is read all the same.
        QFile::setPermissions(address, QFile::ReadOwner);
        QCOMPARE(report(address, error), 3);
        QFile::setPermissions(address, QFile::ReadOwner | QFile::WriteOwner);
        // Held by another process: a report waits until it is told to stop, no longer.
        {
            QSqlQuery hold(Connect(address, "holder"));
            QVERIFY(hold.exec("PRAGMA locking_mode=EXCLUSIVE") &&
                    hold.exec("UPDATE fleet_rows SET port = 'y'") && hold.exec("BEGIN EXCLUSIVE") &&
                    hold.exec("UPDATE fleet_rows SET port = 'x'"));
            Register reg;
            QElapsedTimer clock;
            clock.start();
            reg.setCancel([&] { return clock.elapsed() > 300; });
            QList<FleetRegister::Entry> entries;
            QVERIFY(!reg.open(address, error, Register::Access::ReadOnly) || !reg.entries(entries, error));
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
            hold.exec("ROLLBACK");
        }
        QSqlDatabase::removeDatabase("holder");
    }

    void theFileIsTheOwnersAlone() {
        QFETCH_GLOBAL(QString, kind);
        if (kind != "sqlite")
            QSKIP("a file of SQLite's only");
        NEW_REGISTER(path);
        Register reg;
        QString error;
        QVERIFY2(reg.open(path, error), qPrintable(error));
        QVERIFY2(reg.load(Table(2), error), qPrintable(error));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // Its write-ahead log holds the same rows: it is the owner's alone too.
        QCOMPARE(::stat(QFile::encodeName(path + "-wal").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // A folder is no register.
        Register other;
        QVERIFY(!other.open(dir.path(), error));
        QVERIFY2(error.contains(dir.path()), qPrintable(error));
    }

    // However the address spells its password, it is taken as PostgreSQL's client takes it
    // and the address is shown without any of it.
    void theAddressIsShownWithoutItsPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("password");
        const QString db = "postgresql://fleet@db.example:5433/rollout";
        QTest::newRow("in the user part")
            << "postgresql://fleet:Se7cret@db.example:5433/rollout" << db << "Se7cret";
        QTest::newRow("as a parameter") << db + "?sslmode=require&password=Se7cret" << db + "?sslmode=require"
                                        << "Se7cret";
        QTest::newRow("a parameter over the user part")
            << "postgresql://fleet:Old7cret@db.example:5433/rollout?password=Se7cret%26" << db << "Se7cret&";
        for (const char* odd : {"?", "#", "/", "@", ":"})
            QTest::addRow("with %s", odd)
                << QStringLiteral("postgresql://fleet:Se%1cret@db.example:5433/rollout")
                       .arg(QLatin1String(odd))
                << db << QStringLiteral("Se%1cret").arg(QLatin1String(odd));
        QTest::newRow("percent-escapes")
            << "postgresql://fleet:Se%40%2Fcret@db.example:5433/rollout" << db << "Se@/cret";
        QTest::newRow("a socket folder") << "postgres://fleet:Se7cret@/rollout?host=/run/pg&port=5433"
                                         << "postgres://fleet@/rollout?host=/run/pg&port=5433"
                                         << "Se7cret";
    }
    void theAddressIsShownWithoutItsPassword() {
        QFETCH_GLOBAL(QString, kind);
        if (kind != "sqlite")
            QSKIP("the address alone: once is enough");
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QFETCH(QString, password);
        QCOMPARE(FleetRegister::ShownAddress(address), shown);
        QCOMPARE(FleetRegister::AddressPassword(address), password);
    }

    // The password of the address, or PostgreSQL's own PGPASSWORD, lets the bench in; none is
    // ever part of a message, not even when the server is gone.
    void thePasswordNeverShows() {
        QFETCH_GLOBAL(QString, kind);
        if (kind != "postgresql")
            QSKIP("SQLite files have no password");
        NEW_REGISTER(address);
        QString error;
        {
            Register reg;
            const QString wrong = QString(address).replace(server->password(), "Wrong-Secret-7");
            QVERIFY(!reg.open(wrong, error));
            QVERIFY2(!error.contains("Wrong-Secret-7") && error.contains(server->address(false)),
                     qPrintable(error));
            QCOMPARE(FleetRegister::ShownAddress(address), server->address(false));
        }
        {
            // libpq's own form of the address.
            Register reg;
            QVERIFY2(reg.open(server->address(false) + "?password=" + server->password(), error),
                     qPrintable(error));
        }
        {
            qputenv("PGPASSWORD", server->password().toUtf8());
            Register reg;
            const bool opened = reg.open(server->address(false), error);
            qunsetenv("PGPASSWORD");
            QVERIFY2(opened, qPrintable(error));
        }
        Register reg;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        QVERIFY2(reg.load(Table(2), error), qPrintable(error));
        QVERIFY(server->stop());
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Failed);
        QVERIFY2(!error.contains(server->password()) && error.contains(server->address(false)),
                 qPrintable(error));
        Register late;
        QVERIFY(!late.open(address, error));
        QVERIFY2(!error.contains(server->password()) && error.contains(server->address(false)),
                 qPrintable(error));
        QVERIFY2(server->restart(error), qPrintable(error));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildAddress))
        return RunChild();
    tst_FleetRegister test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FleetRegister.moc"
