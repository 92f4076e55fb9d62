// The programming line writing a fleet against boxes of simulated radios: two benches (two
// processes) on one PostgreSQL register never hand out one row twice and every radio holds its
// own row; a bench killed in the middle loses and doubles nothing; a radio plugged in again
// keeps its row; a table used up stops the line; a bad table touches no radio; a register gone
// fails the radio in progress and touches no radio after it.
#include "cli/CliLine.h"
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "fleet/FleetRegister.h"
#include "link/ModComm.h"
#include "support/ChannelListFixture.h"
#include "support/LineRun.h"
#include "support/PostgresServer.h"
#include "support/RadioMemoryFixture.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <future>
#include <sys/stat.h>

using namespace LineRun;

namespace {

// Rows 2.. of a table, each radio with its own power-on text and name of channel 2.
QByteArray TableText(int rows) {
    QByteArray csv = "power_on.text,channels.2.name\r\n";
    for (int i = 0; i < rows; ++i)
        csv += QStringLiteral("UNIT %1,C%2\r\n").arg(i, 2, 10, QChar('0')).arg(i, 3, 10, QChar('0')).toUtf8();
    return csv;
}

// The register's rows by the serial each was handed to.
QHash<QString, FleetRegister::Entry> Holders(const QString& address) {
    FleetRegister::Register reg;
    QString error;
    QList<FleetRegister::Entry> entries;
    if (!reg.open(address, error) || !reg.entries(entries, error))
        qWarning("%s", qPrintable(error));
    QHash<QString, FleetRegister::Entry> holders;
    for (const FleetRegister::Entry& e : entries)
        if (!e.Serial.isEmpty())
            holders.insert(e.Serial, e);
    return holders;
}

// What a radio's memory holds under each key of the row, read back as a radio read reads it.
FleetTable::Values HeldValues(const QByteArray& memory, const FleetTable::Values& row) {
    LoadTemplate(1);
    std::copy_n(memory.constData(), ModComm::kImageSize, ModComm::RadioImage.begin());
    ModComm::GetDataFromComm();
    const CodeplugYaml::Document held{Codeplug::DataHeaderMain, Codeplug::ChannelTable};
    FleetTable::Values values;
    for (const auto& [key, value] : row)
        values.append({key, FleetTable::ShownValue(held, key)});
    return values;
}

// The process ids of a program and of its children (the line's port processes).
QList<pid_t> ProcessTree(pid_t pid) {
    QList<pid_t> pids{pid};
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                pids += ProcessTree(pid_t(child.trimmed().toInt()));
    return pids;
}

} // namespace

class tst_FleetLine : public QObject {
    Q_OBJECT
    TempProgramFolder folder;
    QTemporaryDir dir;
    std::unique_ptr<PostgresServer> server;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString table(const QString& name, const QByteArray& csv) const {
        WriteBytes(path(name), csv);
        return path(name);
    }

    // The test's own PostgreSQL register, with fresh tables.
    QString postgres() {
        if (!server) {
            server = std::make_unique<PostgresServer>();
            QString why;
            if (!server->start(why))
                qFatal("the test's PostgreSQL server does not start: %s", qPrintable(why));
        }
        QString why;
        if (!server->restart(why))
            qFatal("%s", qPrintable(why));
        const QString address = server->newDatabase(why);
        if (address.isEmpty())
            qFatal("%s", qPrintable(why));
        return address;
    }

    QStringList fleetLine(const QString& tablePath, const QString& reg, const QString& log,
                          const RadioBox& box) {
        return {"write", "--watch", "--json", "--fleet", tablePath,    "--register",
                reg,     "--log",   log,      "--port",  box.device(), kTemplate1};
    }

private slots:
    void initTestCase() {
        ModMain::LanguageIndex = 1;
        QVERIFY(QFile::exists(CliProgram()));
    }
    void cleanupTestCase() { server.reset(); }

    // Two benches, each a line of its own with ten radios, share one register of twenty rows.
    void twoBenchesShareOneRegister() {
        if (const QString missing = PostgresServer::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QString reg = postgres();
        constexpr int each = 10;
        const QString rows = table("twenty.csv", TableText(2 * each));
        Radios a, b;
        for (int i = 0; i < each; ++i) {
            a << Plugged(QStringLiteral("A%1").arg(i).toUtf8(), 1);
            b << Plugged(QStringLiteral("B%1").arg(i).toUtf8(), 1);
        }
        auto boxA = Box(a);
        auto boxB = Box(b);
        CliResult second;
        const CliResult first = RunCli(fleetLine(rows, reg, path("a.csv"), *boxA), [&](QProcess& benchA) {
            second = RunCli(fleetLine(rows, reg, path("b.csv"), *boxB), [&](QProcess& benchB) {
                // A bench that ends early has said why: its status and output tell.
                QTRY_VERIFY_WITH_TIMEOUT((boxA->isEmpty() && boxB->isEmpty()) ||
                                             benchA.state() == QProcess::NotRunning ||
                                             benchB.state() == QProcess::NotRunning,
                                         4 * RadioSim::kHangMs);
                // The ports' processes get the register's password in their environment,
                // never among their arguments, which every user of the machine reads.
                const QList<pid_t> ports = ProcessTree(pid_t(benchB.processId())).mid(1);
                QVERIFY(!ports.isEmpty());
                for (const pid_t pid : ports)
                    QVERIFY(!FileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid))
                                 .contains(server->password().toUtf8()));
                ::kill(pid_t(benchB.processId()), SIGINT);
            });
            ::kill(pid_t(benchA.processId()), SIGINT);
        });
        QVERIFY2(first.status == 0, qPrintable(first.out + first.err));
        QVERIFY2(second.status == 0, qPrintable(second.out + second.err));
        const QHash<QString, FleetRegister::Entry> holders = Holders(reg);
        QCOMPARE(holders.size(), 2 * each);
        QSet<int> handed;
        QSet<QString> ids;
        for (const FleetRegister::Entry& e : holders) {
            handed.insert(e.Row);
            ids.insert(e.Cells.value(0).second);
            QCOMPARE(e.State, QString("done"));
            QCOMPARE(e.Result, QString("written"));
        }
        QCOMPARE(handed.size(), 2 * each);
        QCOMPARE(ids.size(), 2 * each);
        for (const auto& [box, prefix] : {std::pair{boxA.get(), 'A'}, std::pair{boxB.get(), 'B'}}) {
            for (int i = 0; i < each; ++i) {
                const FleetRegister::Entry& e = holders.value(QStringLiteral("%1%2").arg(prefix).arg(i));
                QCOMPARE(box->writeSessions(i), 1);
                QCOMPARE(HeldValues(box->memories[i], e.Cells), e.Cells);
            }
        }
        // Each bench's log holds its radios with their rows' values, after the usual columns.
        const QStringList log = QString::fromUtf8(FileBytes(path("a.csv"))).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(log.size(), each + 1);
        QCOMPARE(log[0], kHeader + ",row,power_on.text,channels.2.name");
        const FleetRegister::Entry& a0 = holders.value("A0");
        QVERIFY2(log[1].endsWith(
                     QStringLiteral(",%1,%2,%3").arg(a0.Row).arg(a0.Cells[0].second, a0.Cells[1].second)),
                 qPrintable(log[1]));
        QVERIFY2(log[1].contains(a0.Sha256), qPrintable(log[1]));
        // The password of the address is nowhere in what the benches said.
        QVERIFY(!(first.out + first.err + second.out + second.err).contains(server->password()));
    }

    // A bench killed with SIGKILL (the line and its ports' processes) as a radio gets its row,
    // then started again: the radio gets the same row, and every other radio a row of its own.
    void aBenchKilledLosesAndDoublesNothing() {
        const QString reg = path("killed.sqlite");
        const QString rows = table("killed.csv", TableText(3));
        auto box = Box({Plugged("K1", 1), Plugged("K2", 1), Plugged("K3", 1)});
        const CliResult killed =
            RunCli(fleetLine(rows, reg, path("killed-log.csv"), *box), [&](QProcess& bench) {
                // Killed the moment the second radio is found, as its row is handed out.
                QByteArray said;
                QTRY_VERIFY_WITH_TIMEOUT(
                    (said += bench.readAllStandardOutput()).contains("\"serial\":\"K2\""), RadioSim::kHangMs);
                for (const pid_t pid : ProcessTree(pid_t(bench.processId())))
                    ::kill(pid, SIGKILL);
            });
        QCOMPARE(killed.status, -1);
        const QHash<QString, FleetRegister::Entry> before = Holders(reg);
        QVERIFY(before.contains("K1"));
        const CliResult again = RunLine(fleetLine(rows, reg, path("killed-log.csv"), *box), {box.get()});
        QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
        const QHash<QString, FleetRegister::Entry> after = Holders(reg);
        QCOMPARE(after.size(), 3);
        QSet<int> handed;
        for (const FleetRegister::Entry& e : after)
            handed.insert(e.Row);
        QCOMPARE(handed, (QSet<int>{2, 3, 4}));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()).Row, it->Row);
        for (int i = 0; i < 3; ++i) {
            const FleetRegister::Entry& e = after.value(QStringLiteral("K%1").arg(i + 1));
            QCOMPARE(e.State, QString("done"));
            QCOMPARE(HeldValues(box->memories[i], e.Cells), e.Cells);
        }
    }

    // A radio plugged in again gets its own row again; once every row is handed out the line
    // says so and writes no further radio.
    void aKnownRadioKeepsItsRowAndATableUsedUpStopsTheLine() {
        const QString reg = path("used-up.sqlite");
        const QString rows = table("two.csv", TableText(2));
        RadioBox::Radio back = Plugged("U1", 1);
        back.silenceBeforeMs = CliLine::kAbsentMs + 500;
        auto box = Box({Plugged("U1", 1), Plugged("U2", 1), back, Plugged("U3", 1, false)});
        QStringList arguments = fleetLine(rows, reg, path("used-up-log.csv"), *box);
        arguments.insert(1, "--again");
        const CliResult result = RunCli(arguments);
        QVERIFY2(result.status == 3, qPrintable(result.out + result.err));
        QCOMPARE(box->writeSessions(0), 1);
        QCOMPARE(box->writeSessions(1), 1);
        QCOMPARE(box->writeSessions(2), 1);
        QCOMPARE(box->writeSessions(3), 0);
        const QHash<QString, FleetRegister::Entry> holders = Holders(reg);
        QCOMPARE(holders.value("U1").Row, 2);
        QCOMPARE(holders.value("U2").Row, 3);
        QVERIFY(!holders.contains("U3"));
        QCOMPARE(HeldValues(box->memories[2], holders.value("U1").Cells), holders.value("U1").Cells);
        QVERIFY2(result.out.contains("{\"event\":\"fleet used up\"}") &&
                     result.out.contains("The fleet table is used up"),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains("\"serial\":\"U3\"") && result.out.contains("\"result\":\"failed\""),
                 qPrintable(result.out));
    }

    // The status names each radio's row, its result and whether it holds what its row makes of
    // the base; the table's rows no line has taken show as not handed out; the export is CSV.
    void theStatusAndTheExportTellTheRegister() {
        const QString reg = path("used-up.sqlite"); // the line of the test before wrote it
        if (!QFile::exists(reg))                    // run on its own: the line writes it first
            aKnownRadioKeepsItsRowAndATableUsedUpStopsTheLine();
        QVERIFY(QFile::exists(reg));
        const QString longer = table("three.csv", TableText(3));
        const CliResult status =
            RunCli({"fleet", "status", "--register", reg, "--fleet", longer, kTemplate1});
        QVERIFY2(status.status == 0, qPrintable(status.err));
        const QStringList lines = status.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith("row 2  U1  done: written  holds " + kTemplate1) &&
                     lines[0].endsWith("power_on.text=UNIT 00  channels.2.name=C000"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[2].startsWith("row 4  -  not handed out  power_on.text=UNIT 02"),
                 qPrintable(lines[2]));
        QCOMPARE(lines[3],
                 QString("3 rows: 2 done, 0 failed, 0 handed out without a result, 1 not handed out."));
        // A base that cannot be opened is bad use; without one, whether a radio holds it is not told.
        const CliResult json =
            RunCli({"fleet", "status", "--json", "--register", reg, path("two.csv") + ".dat"});
        QCOMPARE(json.status, 2);
        const CliResult plain = RunCli({"fleet", "status", "--json", "--register", reg});
        const QJsonObject object = QJsonDocument::fromJson(plain.out.toUtf8()).object();
        QCOMPARE(object.value("done").toInt(), 2);
        QCOMPARE(object.value("rows").toArray().at(1).toObject().value("serial").toString(), QString("U2"));
        QVERIFY(object.value("rows").toArray().at(1).toObject().value("holdsBase").isNull());

        const CliResult exported = RunCli({"fleet", "export", "--register", reg, path("export.csv")});
        QVERIFY2(exported.status == 0, qPrintable(exported.err));
        const QStringList csv =
            QString::fromUtf8(FileBytes(path("export.csv"))).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 3);
        QCOMPARE(csv[0],
                 QString("row,serial,bound_serial,state,result,sha256,bench,port,handed_at,done_at,message,"
                         "withdrawn,power_on.text,channels.2.name"));
        QVERIFY2(csv[1].startsWith("2,U1,,done,written,") && csv[1].endsWith(",UNIT 00,C000"),
                 qPrintable(csv[1]));
        // A register that is not there is not made by a report.
        QCOMPARE(RunCli({"fleet", "status", "--register", path("none.sqlite")}).status, 2);
        QVERIFY(!QFile::exists(path("none.sqlite")));
    }

    // A table with a password column: the log and the export that hold its values are the
    // owner's alone, as the register is; a log that others can read is refused before any radio.
    void secretsStayTheOwners() {
        const QString reg = path("secret.sqlite");
        const QString rows = table("secret.csv", "power_on.text,power_on.password\r\nUNIT 1,123456\r\n");
        const QString open = path("open-log.csv");
        WriteBytes(open, QByteArray());
        QVERIFY(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        auto box = Box({Plugged("P1", 1)});
        const CliResult refused = RunCli(fleetLine(rows, reg, open, *box));
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(open + " can be read by other users"), qPrintable(refused.err));
        QCOMPARE(box->sim.frames.size(), 0);

        const CliResult line = RunLine(fleetLine(rows, reg, path("secret-log.csv"), *box), {box.get()});
        QVERIFY2(line.status == 0, qPrintable(line.out + line.err));
        const CliResult exported = RunCli({"fleet", "export", "--register", reg, path("secret-export.csv")});
        QVERIFY2(exported.status == 0, qPrintable(exported.err));
        for (const QString& file : {path("secret-log.csv"), path("secret-export.csv")}) {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0600);
            QVERIFY2(FileBytes(file).contains(",123456"), qPrintable(file));
        }
    }

    // A row left out of the table is withdrawn: never handed out again, the radio that holds
    // it keeps it, and the status names every difference between table and register until a
    // line has taken the table. A row whose radio never comes back is released.
    void aRowLeftOutIsNeverHandedOut() {
        const QString reg = path("withdrawn.sqlite");
        const QString four = table("four.csv", TableText(4)); // rows 2..5: UNIT 00..03
        QList<QByteArray> lines = TableText(4).split('\n');
        lines.removeAt(2); // UNIT 01: the rows after it move up
        const QString three = table("three-left.csv", lines.join('\n'));
        auto first = Box({Plugged("W1", 1)});
        const CliResult one = RunLine(fleetLine(four, reg, path("w1.csv"), *first), {first.get()});
        QVERIFY2(one.status == 0, qPrintable(one.out + one.err));
        const auto status = [&](const QString& tablePath) {
            return RunCli({"fleet", "status", "--register", reg, "--fleet", tablePath, kTemplate1});
        };
        const CliResult differs = status(three);
        QVERIFY2(differs.status == 1 &&
                     differs.out.contains("row 3: the table gives power_on.text, "
                                          "channels.2.name other values") &&
                     differs.out.contains("row 5: the register holds it and the table does not"),
                 qPrintable(differs.out + differs.err));
        QCOMPARE(status(four).status, 0);
        auto next = Box({Plugged("W2", 1), Plugged("W3", 1), Plugged("W4", 1, false)});
        const CliResult line = RunCli(fleetLine(three, reg, path("w2.csv"), *next));
        QVERIFY2(line.status == 3 && line.out.contains("{\"event\":\"fleet used up\"}"),
                 qPrintable(line.out + line.err));
        QCOMPARE(next->writeSessions(2), 0);
        const QHash<QString, FleetRegister::Entry> holders = Holders(reg);
        QCOMPARE(holders.size(), 3);
        QCOMPARE(holders.value("W1").Row, 2);
        QCOMPARE(holders.value("W2").Cells.value(0).second, QString("UNIT 02"));
        QCOMPARE(holders.value("W3").Cells.value(0).second, QString("UNIT 03"));
        const CliResult taken = status(three);
        QVERIFY2(taken.status == 0, qPrintable(taken.out + taken.err));
        QVERIFY2(taken.out.contains(QRegularExpression("row 5  -  not handed out  withdrawn from the table")),
                 qPrintable(taken.out));
        // W1 broke: its row is released, its values never handed out again unless reused.
        const CliResult released = RunCli({"fleet", "release", "--register", reg, "W1"});
        QVERIFY2(released.status == 0 && released.out.contains("Row 2 (radio W1) is released"),
                 qPrintable(released.out + released.err));
        QVERIFY(status(three).out.contains(QRegularExpression("row 2  W1  released")));
        const CliResult reused = RunCli({"fleet", "release", "--register", reg, "--reuse", "2"});
        QVERIFY2(reused.status == 0 && reused.out.contains("Row 2 (radio W1) is free again"),
                 qPrintable(reused.out + reused.err));
        QCOMPARE(RunCli({"fleet", "release", "--register", reg, "2"}).status, 2);
    }

    // A radio the write would refuse gets no row, or gives back the row it got: a radio of
    // another band is refused before the register is asked, a radio whose password the line
    // does not know before anything is written to it. The next radio gets the row.
    void aRadioThatCannotTakeTheBaseKeepsNoRow_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("said");
        QTest::newRow("other band") << 0 << QByteArray() << "gets no fleet identity";
        QTest::newRow("password") << 1 << QByteArray("7777") << "Row 2 goes back to the register";
    }
    void aRadioThatCannotTakeTheBaseKeepsNoRow() {
        QFETCH(int, band);
        QFETCH(QByteArray, password);
        QFETCH(QString, said);
        const QString reg = path(QStringLiteral("refused-%1.sqlite").arg(band));
        const QString rows = table("refused.csv", TableText(2));
        QByteArray memory = RadioMemoryOutsideLists();
        memory.replace(0x3B18, password.size(), password);
        RadioBox refused({Plugged("R1", 4, false)}, memory, band);
        const CliResult line = RunLine(fleetLine(rows, reg, path("refused-log.csv"), refused), {&refused});
        QVERIFY2(line.out.contains(said), qPrintable(line.out + line.err));
        QCOMPARE(refused.writeSessions(0), 0);
        QVERIFY(Holders(reg).isEmpty());
        auto next = Box({Plugged("R2", 1)});
        const CliResult again = RunLine(fleetLine(rows, reg, path("refused-log.csv"), *next), {next.get()});
        QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
        QCOMPARE(Holders(reg).value("R2").Row, 2);
    }

    // A table with a problem is refused before any radio is asked anything: among them values
    // that the codeplug text takes but that never reach a radio's memory.
    void aBadTableTouchesNoRadio() {
        auto box = Box({Plugged("T1", 1, false)});
        const QString rows = table("bad.csv", "power_on.text,channels.2.name,dtmf.own_id\r\n"
                                              "UNIT 1,A,\r\nUNIT 2,TOOLONG,\r\nUNIT 3,,301\r\n");
        const CliResult result = RunCli(fleetLine(rows, path("bad.sqlite"), path("bad-log.csv"), *box));
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("row 3, column channels.2.name: TOOLONG: longer than 5 characters") &&
                     result.err.contains("row 4, column dtmf.own_id: 301: a radio does not hold this value "
                                         "(read back it gives \"000\")"),
                 qPrintable(result.err));
        QCOMPARE(box->sim.frames.size(), 0);
        QVERIFY(!QFile::exists(path("bad-log.csv")));
        // The status reads the table as the line does, and refuses what the line refuses.
        {
            FleetRegister::Register reg;
            QString error;
            QVERIFY2(reg.open(path("bad.sqlite"), error), qPrintable(error));
        }
        const CliResult status =
            RunCli({"fleet", "status", "--register", path("bad.sqlite"), "--fleet", rows, kTemplate1});
        QCOMPARE(status.status, 2);
        QVERIFY2(status.err.contains("row 4, column dtmf.own_id: 301: a radio does not hold this value"),
                 qPrintable(status.err));
    }

    // Ctrl+C while the line reads its table ends it as interrupted, touching no radio and
    // refusing no row.
    void ctrlCWhileTheTableIsReadInterruptsTheLine() {
        auto box = Box({Plugged("C1", 1, false)});
        QByteArray csv = "power_on.text\r\n";
        for (int i = 0; i < 2000; ++i)
            csv += "U" + QByteArray::number(i) + "\r\n";
        const QString rows = table("long.csv", csv);
        // Sent at once, taken as the program installs its handler: before the table is read.
        const CliResult result = RunCli(
            fleetLine(rows, path("long.sqlite"), path("long-log.csv"), *box),
            [](QProcess& line) { ::kill(pid_t(line.processId()), SIGINT); }, QStringLiteral("C.UTF-8"), true);
        QCOMPARE(result.status, 130);
        QVERIFY2(!result.err.contains("row "), qPrintable(result.err));
        QCOMPARE(box->sim.frames.size(), 0);
        QVERIFY(!QFile::exists(path("long-log.csv")));
    }

    // The register's server stops while a radio is written: that radio fails with the reason,
    // said as what it is (the radio was written, and verified with --verify; only its record
    // is missing), and the line writes no radio after it.
    void aRegisterGoneStopsTheLine_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QString>("said");
        QTest::newRow("write") << false << "Written; the register could not record it: ";
        QTest::newRow("write --verify") << true << "Written and verified; the register could not record it: ";
    }
    void aRegisterGoneStopsTheLine() {
        if (const QString missing = PostgresServer::Missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QFETCH(bool, verify);
        QFETCH(QString, said);
        const QString reg = postgres();
        const QString rows = table("gone.csv", TableText(5));
        // With --verify the radio stays for the look before the verify and the verify.
        auto box = Box({Plugged("G1", verify ? 3 : 1), Plugged("G2", 1, false)});
        box->sim.byteMs = 1.0; // a write of a second or so: time for the server to stop
        std::future<bool> stopped;
        QObject::connect(&box->sim, &RadioSim::frameReceived, &box->sim, [&](char type, int) {
            if (type == 'W' && !stopped.valid())
                stopped = std::async(std::launch::async, [&] { return server->stop(); });
        });
        QStringList arguments = fleetLine(rows, reg, path("gone-log.csv"), *box);
        if (verify)
            arguments.insert(2, "--verify");
        const CliResult result = RunCli(arguments);
        QVERIFY(stopped.valid() && stopped.get());
        QVERIFY2(result.status == 3, qPrintable(result.out + result.err));
        QVERIFY2(result.out.contains("{\"event\":\"register failed\"}"), qPrintable(result.out));
        QVERIFY2(result.out.contains(QStringLiteral("\"result\":\"failed\"")) &&
                     result.out.contains(
                         QStringLiteral("The register %1 cannot be used").arg(server->address(false))),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains("\"message\":\"" + said), qPrintable(result.out));
        QVERIFY(!(result.out + result.err).contains(server->password()));
        QCOMPARE(box->writeSessions(1), 0);
        QCOMPARE(box->sim.frames.isEmpty(), false);
    }
};

QTEST_GUILESS_MAIN(tst_FleetLine)
#include "tst_FleetLine.moc"
