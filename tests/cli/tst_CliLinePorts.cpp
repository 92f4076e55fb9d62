// The programming line's ports and their processes: a process that stops or dies is ended and
// started again, a port that goes away is reported and counted.
#include "support/LineRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace LineRun;

namespace {
// The process the line runs for its only port.
pid_t portProcess(const QProcess& line) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(line.processId()));
    return children.open(QIODevice::ReadOnly) ? pid_t(children.readAll().trimmed().toLongLong()) : 0;
}
} // namespace

class tst_CliLinePorts : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // A port's process that stops (a debugger, SIGSTOP) or is killed fails its radio; the
    // line starts the port's process again, which finds the radio anew. A read's failure does
    // not speak of a part written.
    void portProcessEnded_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        QTest::newRow("write, stopped") << "write" << int(SIGSTOP) << "no sign of life"
                                        << "written";
        QTest::newRow("read, killed") << "read" << int(SIGKILL) << "ended abnormally"
                                      << "read";
    }
    void portProcessEnded() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QFETCH(QString, message);
        QFETCH(QString, result);
        const bool writing = command == "write";
        auto line = Box({{"SN0001", 100, -1, writing}});
        line->sim.byteMs = 1.0;
        const QString log = dir.filePath(command + ".csv");
        QStringList arguments{command, "--watch", "--log", log, "--port", line->device()};
        arguments << (writing ? kTemplate1 : dir.filePath("ended.dat"));
        const CliResult run = RunCli(arguments, [&](QProcess& process) {
            QTRY_VERIFY_WITH_TIMEOUT(line->sim.countOf(writing ? 'W' : 'R') > 10, RadioSim::kHangMs);
            ::kill(portProcess(process), signal);
            QTRY_VERIFY_WITH_TIMEOUT(LogRows(log).size() == 2, RadioSim::kHangMs);
            ::kill(pid_t(process.processId()), SIGINT);
        });
        QCOMPARE(run.status, 3);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows[0].result, QStringLiteral("failed"));
        QVERIFY2(rows[0].message.contains(message), qPrintable(rows[0].message));
        QCOMPARE(rows[0].message.contains("may hold part of the new codeplug"), writing);
        QCOMPARE(rows[1].result, result);
        QCOMPARE(rows[1].serial, QStringLiteral("SN0001"));
        // The name the killed read had taken is free again for the next.
        if (!writing)
            QCOMPARE(rows[1].file, dir.filePath("ended-SN0001.dat"));
        QVERIFY2(run.err.contains("it is started again"), qPrintable(run.err));
    }

    // The line's private copy of its input is a write's alone, and is gone once the line ends,
    // also when its terminal is closed (SIGHUP) or it is told to end (SIGTERM), which end it
    // as Ctrl+C does. A copy left by a line killed outright (SIGKILL) goes at the next write's
    // start; one of a line still running stays.
    void privateCopyOfTheInput_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("write, Ctrl+C") << "write" << int(SIGINT);
        QTest::newRow("write, terminal closed") << "write" << int(SIGHUP);
        QTest::newRow("write, told to end") << "write" << int(SIGTERM);
        QTest::newRow("read") << "read" << int(SIGINT);
        QTest::newRow("info") << "info" << int(SIGINT);
    }
    void privateCopyOfTheInput() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QTemporaryDir temp;
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const auto restore =
            qScopeGuard([&] { tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp); });
        const auto copies = [&] { return QDir(temp.path()).entryList({"km290q-line-*"}, QDir::AllEntries); };
        const bool writing = command == "write";
        QProcess gone;
        gone.start("true", {});
        QVERIFY(gone.waitForStarted());
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString stale = QStringLiteral("km290q-line-%1-abcdef").arg(gonePid);
        const QString live = QStringLiteral("km290q-line-%1-abcdef").arg(QCoreApplication::applicationPid());
        for (const QString& left : {stale, live}) {
            QVERIFY(QDir(temp.path()).mkpath(left));
            WriteBytes(temp.filePath(left + "/input"), "left");
        }
        auto line = Box({Plugged("SN0001", 100, writing)});
        const QString log = dir.filePath(QStringLiteral("copy-%1.csv").arg(QTest::currentDataTag()));
        QStringList arguments{command, "--watch", "--log", log, "--port", line->device()};
        if (command != "info")
            arguments << (writing ? kTemplate1 : dir.filePath("copy.dat"));
        QStringList during;
        const CliResult run = RunCli(arguments, [&](QProcess& process) {
            QTRY_VERIFY_WITH_TIMEOUT(LogRows(log).size() == 1, RadioSim::kHangMs);
            during = copies();
            ::kill(pid_t(process.processId()), signal);
        });
        QVERIFY2(run.status == 0, qPrintable(run.out + run.err));
        QCOMPARE(during.size(), 2); // the live line's copy and its own, or the two left
        QStringList left{live};
        if (!writing)
            left << stale;
        left.sort();
        QCOMPARE(copies(), left);
    }

    // A radio finished in the run is not written again: not by the port's process started
    // again after it was killed (the radio still on the cable), not by another port it is
    // moved to. Each says it is done.
    void finishedRadioStaysFinished_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("port's process killed after the write") << false;
        QTest::newRow("moved to another port") << true;
    }
    void finishedRadioStaysFinished() {
        QFETCH(bool, moved);
        auto first = Box({Plugged("SN0001", moved ? 1 : 12)});
        auto second = Box({Plugged("SN0001", 3, false)});
        second->sim.pullOut(); // plugged in once the first port has written it
        const QString log = dir.filePath(QStringLiteral("finished-%1.csv").arg(moved));
        QStringList arguments{"write", "--watch", "--log", log, "--port", first->device()};
        if (moved)
            arguments << "--port" << second->device();
        const CliResult run = RunCli(arguments << kTemplate1, [&](QProcess& process) {
            QTRY_VERIFY_WITH_TIMEOUT(LogRows(log).size() == 1, RadioSim::kHangMs);
            if (moved)
                second->sim.plugIn();
            else
                ::kill(portProcess(process), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(first->isEmpty() && (!moved || second->isEmpty()), RadioSim::kHangMs);
            ::kill(pid_t(process.processId()), SIGINT);
        });
        // A port's process that was killed fails the run, though no radio failed.
        QVERIFY2(run.status == (moved ? 0 : 3), qPrintable(run.out + run.err));
        QCOMPARE(first->writeSessions(0), 1);
        QCOMPARE(second->writeSessions(0), 0);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].result, QStringLiteral("written"));
        const QString doneOn = moved ? Label(*second) : Label(*first);
        QVERIFY2(run.err.contains(doneOn + "  SN0001 is done in this run"), qPrintable(run.err));
    }

    // The line killed outright while a radio is written: its port's process finishes the write
    // and says that the radio was not verified because the line was stopped, not that it was
    // unplugged.
    void lineKilledDuringAWrite() {
        auto line = Box({Plugged("SN0001", 3)});
        line->sim.byteMs = 1.0;
        const QString said = dir.filePath("killed-line.txt");
        QProcess program;
        program.setProcessEnvironment(CliEnvironment());
        program.setStandardErrorFile(said);
        program.start(CliProgram(), {"write", "--watch", "--verify", "--port", line->device(), kTemplate1});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(line->sim.countOf('W') > 3, RadioSim::kHangMs);
        program.kill();
        program.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(FileBytes(said).contains("not verified"), RadioSim::kHangMs);
        const QString text = QString::fromUtf8(FileBytes(said));
        QVERIFY2(text.contains("Written, not verified: the line was stopped.") &&
                     !text.contains("was unplugged"),
                 qPrintable(text));
        QCOMPARE(line->writeSessions(0), 1);
    }

    // A port that goes away during the run (its cable pulled: the device's name is gone) is
    // reported, counted, and fails the run.
    void portGoneDuringTheRun() {
        auto line = Box({{"SN0001", 100}});
        const QString cable = dir.filePath("cable");
        QVERIFY(QFile::link(line->device(), cable));
        const CliResult run =
            RunCli({"write", "--watch", "--port", cable, kTemplate1}, [&](QProcess& process) {
                QTRY_VERIFY_WITH_TIMEOUT(line->writeSessions(0) == 1 && line->sim.countOf('E') > 2,
                                         RadioSim::kHangMs);
                QVERIFY(QFile::remove(cable));
                QTest::qWait(2000);
                ::kill(pid_t(process.processId()), SIGINT);
            });
        QVERIFY2(run.status == 3, qPrintable(run.out + run.err));
        QVERIFY2(run.err.contains(cable + " does not exist.") ||
                     run.err.contains(cable + " cannot be opened"),
                 qPrintable(run.err));
        QVERIFY2(run.out.contains("Total: 1 written, 0 failed, 1 port problems"), qPrintable(run.out));
        QVERIFY2(!run.out.contains("FAILED"), qPrintable(run.out));
    }
};

QTEST_MAIN(tst_CliLinePorts)
#include "tst_CliLinePorts.moc"
