// The command line interrupted: Ctrl+C and SIGTERM with and without radios, a radio's process stopped or
// killed, and the program itself killed while it writes.
#include "support/CliRun.h"
#include "support/CliTestCase.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {
// The process the program started for the radio on `device`.
pid_t radioProcess(qint64 program, const QString& device) {
    // Walks every numeric entry of /proc, one for each visible process, and returns the first one
    // whose parent is `program` and whose command line names `device`.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = FileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        // The command name in stat sits in parentheses and may hold spaces or ')', so splitting
        // starts two bytes after the last ')'. fields[0] is then the state and fields[1] the
        // parent's pid.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // cmdline holds the arguments separated by NUL bytes, so contains() finds the device path
        // inside any one of them.
        const QByteArray commandLine = FileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (fields.size() > 1 && fields[1].toLongLong() == program && commandLine.contains(device.toUtf8()))
            return pid;
    }
    // 0 tells the caller that no matching process was found.
    return 0;
}
} // namespace

// Each slot runs the program against simulated radios. The callback given to RunCli receives the
// running QProcess and sends a signal to it or to one of its radio processes.
class tst_CliInterrupts : public CliTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { StartCliTests(); }
    void cleanupTestCase() { EndCliTests(); }

    // Each row pairs a command with the frame byte the simulated radio counts for it, so the
    // signal can be timed to land in the middle of that transfer.
    void interrupted_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<char>("frame");
        QTest::newRow("read") << "read" << 'R';
        QTest::newRow("write") << "write" << 'W';
    }
    void interrupted() {
        QFETCH(QString, command);
        QFETCH(char, frame);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->byteMs = 1.0;
        const QString out = path("interrupted.dat");
        // The output is seeded with "kept" so the end of the test can show that the interrupted
        // command left an existing file as it was.
        WriteBytes(out, "kept");
        bool sent = false;
        // read writes to `out`, while write sends kTemplate1 and never names `out`. For both rows,
        // `out` must still hold "kept" at the end.
        const QStringList arguments{command, "--port", sim->device(), command == "read" ? out : kTemplate1};
        const CliResult result = RunCli(arguments, [&](QProcess& process) {
            // Waits until more than five of the command's frames have reached the radio, or fails
            // after RadioSim::kHangMs.
            QTRY_VERIFY_WITH_TIMEOUT(sim->countOf(frame) > 5, RadioSim::kHangMs);
            ::kill(pid_t(process.processId()), SIGINT);
            // A failed QTRY returns from the lambda early, so `sent` shows that the signal really
            // went out.
            sent = true;
        });
        QVERIFY(sent);
        // 130 is 128 plus SIGINT's number 2, the same rule interruptedWithoutRadio checks as 128 +
        // signal.
        QCOMPARE(result.status, 130);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted.")), qPrintable(result.err));
        // Only an interrupted write tells the user to write again; a read must not say so.
        QCOMPARE(result.err.contains(QStringLiteral("write it again")), command == "write");
        QCOMPARE(FileBytes(out), QByteArray("kept"));
        QCOMPARE(sim->countOf('E'), 0);
    }

    // Ctrl+C or SIGTERM ends a command that talks to no radio too, and it writes nothing.
    void interruptedWithoutRadio_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("show, Ctrl+C") << "show" << SIGINT;
        QTest::newRow("export, SIGTERM") << "export" << SIGTERM;
        QTest::newRow("import, Ctrl+C") << "import" << SIGINT;
        QTest::newRow("import, SIGTERM") << "import" << SIGTERM;
    }
    void interruptedWithoutRadio() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        // A CSV exported from kTemplate1 gives the import rows a valid input, and this export must
        // succeed before any signal is tested.
        QCOMPARE(RunCli({"export", kTemplate1, path("whole.csv")}).status, 0);
        const QString out = path("interrupted-" + command);
        // show takes no output path; export writes `out`; import reads whole.csv and writes `out`.
        // In every row, `out` must be absent afterwards.
        const QStringList arguments = command == "show" ? QStringList{"show", kTemplate1}
                                      : command == "export"
                                          ? QStringList{"export", kTemplate1, out}
                                          : QStringList{"import", kTemplate1, path("whole.csv"), out};
        // The signal goes out as soon as the callback runs, with no wait for progress.
        const CliResult result = RunCli(
            arguments, [&](QProcess& process) { ::kill(pid_t(process.processId()), signal); }, "C.UTF-8",
            true);
        // For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143.
        QCOMPARE(result.status, 128 + signal);
        QVERIFY(!QFile::exists(out));
    }

    // A radio's process that is stopped is ended, and Ctrl+C still ends the whole run soon.
    void stoppedRadioProcess_data() {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("silent") << false;
        QTest::newRow("Ctrl+C") << true;
    }
    void stoppedRadioProcess() {
        QFETCH(bool, interrupt);
        // Only a is paced and only a's process is stopped; b runs on to its end.
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        QElapsedTimer sinceInterrupt;
        const CliResult result =
            RunCli({"read", "--port", a->device(), "--port", b->device(), path("stopped.dat")},
                   [&](QProcess& process) {
                       QTRY_VERIFY_WITH_TIMEOUT(a->countOf('R') > 3, RadioSim::kHangMs);
                       // radioProcess finds a's worker by parent pid and device path. A result of
                       // 0 fails the check below before anything is signalled.
                       const pid_t worker = radioProcess(process.processId(), a->device());
                       QVERIFY(worker > 0);
                       ::kill(worker, SIGSTOP);
                       // SIGSTOP cannot be caught, so a's process stays frozen. The Ctrl+C row
                       // first waits for an 'E' frame from b, then times the interrupt from the
                       // moment SIGINT is sent.
                       if (interrupt) {
                           QTRY_VERIFY_WITH_TIMEOUT(b->countOf('E') > 0, RadioSim::kHangMs);
                           sinceInterrupt.start();
                           ::kill(pid_t(process.processId()), SIGINT);
                       }
                   });
        // With no interrupt, the run must still end by itself, with status 3, although one of its
        // radio processes is frozen.
        QCOMPARE(result.status, interrupt ? 130 : 3);
        if (interrupt)
            QVERIFY2(sinceInterrupt.elapsed() < 4000, qPrintable(QString::number(sinceInterrupt.elapsed())));
        // Drops the first five characters of the device path and turns each '/' into '-', e.g.
        // "/dev/pts/3" gives "pts-3".
        const QString label = a->device().mid(5).replace('/', '-');
        QVERIFY2(result.err.contains(label + ": failed: "), qPrintable(result.err));
        QVERIFY2(result.err.contains(interrupt ? "did not stop when interrupted" : "gave no sign of life"),
                 qPrintable(result.err));
    }

    // A radio's process killed in the middle of a write: the summary says what ended it, that
    // the radio may hold part of the codeplug, and where its old codeplug is.
    void radioProcessKilledWhileWriting() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        const QString backup = path("killed.dat");
        const CliResult result =
            RunCli({"write", "--port", a->device(), "--port", b->device(), "--backup", backup, kTemplate1},
                   [&](QProcess& process) {
                       // More than three write frames on a means the SIGKILL hits a write in
                       // progress.
                       QTRY_VERIFY_WITH_TIMEOUT(a->countOf('W') > 3, RadioSim::kHangMs);
                       ::kill(radioProcess(process.processId(), a->device()), SIGKILL);
                   });
        QCOMPARE(result.status, 3);
        const QString label = a->device().mid(5).replace('/', '-');
        // Takes the first stderr line about a's failure, or an empty string when there is none, so
        // the checks below fail instead of crashing.
        const QString line = result.err.split('\n').filter(label + ": failed: ").value(0);
        QVERIFY2(line.contains("signal 9"), qPrintable(result.err));
        QVERIFY2(line.contains("write it again"), qPrintable(result.err));
        // a's old codeplug is named from the backup's base name plus the label, e.g. killed.dat
        // and pts-3 give killed-pts-3.dat.
        QVERIFY2(line.contains(QFileInfo(backup).completeBaseName() + "-" + label + ".dat"),
                 qPrintable(result.err));
        // b's write must still complete although a's process was killed.
        QVERIFY2(result.err.contains(b->device().mid(5).replace('/', '-') + ": done"),
                 qPrintable(result.err));
    }

    // The program killed while its radios are written: each radio's process finishes its
    // session instead of dying at its next line, and says so where the user reads it.
    void programKilledWhileWriting() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        b->byteMs = 1.0;
        QProcess program;
        // Started without RunCli so the program can be killed outright. stderr goes to a file,
        // which the radio processes inherit and can still write after the program is gone.
        program.setProcessEnvironment(CliEnvironment());
        program.setStandardErrorFile(path("orphans.txt"));
        program.start(CliProgram(), {"write", "--port", a->device(), "--port", b->device(), kTemplate1});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(a->countOf('W') > 3 && b->countOf('W') > 3, RadioSim::kHangMs);
        // On Unix, QProcess::kill sends SIGKILL, which the program cannot catch, so only its radio
        // processes are left to end their sessions.
        program.kill();
        program.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(a->countOf('E') > 0 && b->countOf('E') > 0, RadioSim::kHangMs);
        // Each surviving radio process appends its own ": done" line; both lines must appear
        // within 10000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(FileBytes(path("orphans.txt")).count(": done\n") == 2, 10000);
        const QString said = QString::fromUtf8(FileBytes(path("orphans.txt")));
        QCOMPARE(said.count("The program that ran this radio's work has ended"), 2);
        // Both radios got the same template, so equal memories show that both writes ran to
        // completion.
        QCOMPARE(a->memory, b->memory);
    }

    // A radio of another model is read and written when the user says so.
};

// QTEST_MAIN makes a main() that runs every private slot in order; the .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(tst_CliInterrupts)
#include "tst_CliInterrupts.moc"
