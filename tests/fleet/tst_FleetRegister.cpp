// The fleet register, in an SQLite file and in a PostgreSQL server of the test's own: rows are
// handed out in order, a bound row to its radio only, a known radio gets its own row again; many
// processes at once never get one row twice; a process killed in the middle loses and doubles
// nothing; a changed table cannot rewrite a row handed out; the password never shows.
#include "core/ModMain.h"
#include "fleet/FleetRegister.h"
#include "support/PostgresServer.h"
#include "support/TempProgramFolder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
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

int RunChild() {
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
    // not change, and the whole load is refused.
    void aRowHandedOutIsNotRewritten() {
        NEW_REGISTER(address);
        Register reg;
        QString error;
        QVERIFY2(reg.open(address, error), qPrintable(error));
        QVERIFY2(reg.load(Table(3), error), qPrintable(error));
        FleetRegister::Entry entry;
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        FleetTable::Table changed = Table(4);
        changed.Rows[1].Cells = {{"dtmf.own_id", "999"}};
        QVERIFY2(reg.load(changed, error), qPrintable(error)); // row 3 is free; row 5 is new
        QCOMPARE(reg.handOut("SN-B", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Cells, (FleetTable::Values{{"dtmf.own_id", "999"}}));
        changed.Rows[0].Cells = {{"dtmf.own_id", "555"}};
        QVERIFY(!reg.load(changed, error));
        QVERIFY2(error.contains("row 2 to SN-A"), qPrintable(error));
        QCOMPARE(Holders(reg), (QHash<QString, int>{{"SN-A", 2}, {"SN-B", 3}}));
        QCOMPARE(reg.handOut("SN-A", "pts-1", entry, error), Handout::Handed);
        QCOMPARE(entry.Cells, (FleetTable::Values{{"dtmf.own_id", "100"}}));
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
