// The one supervisor of the command line's radio processes, tried on its own with processes
// reading simulated radios: one that goes silent, one that is killed, and Ctrl+C passed on while
// one does not stop; the other process goes on, or is interrupted, as the rules say.
#include "cli/RadioProcesses.h"
#include "support/CliRun.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

using namespace CliTerminal;

class tst_RadioProcesses : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    static std::unique_ptr<RadioSim> radio(double byteMs) {
        auto sim = std::make_unique<RadioSim>();
        sim->programOnThisThread = false;
        sim->memory = RadioMemoryOutsideLists();
        sim->band = 1;
        sim->byteMs = byteMs;
        return sim;
    }
    QStringList readOn(const RadioSim& sim, const QString& name) const {
        return {"read", "--worker", "--port", sim.device(), dir.filePath(name)};
    }

private slots:
    void rules_data() {
        QTest::addColumn<int>("signal");     // sent to the first process in the middle of its read
        QTest::addColumn<bool>("interrupt"); // then Ctrl+C is passed on
        QTest::addColumn<QString>("said");   // of the first process's end
        QTest::addColumn<int>("status");     // the second's own
        QTest::newRow("goes silent") << int(SIGSTOP) << false << "gave no sign of life" << 0;
        QTest::newRow("killed") << int(SIGKILL) << false << "ended abnormally: signal 9" << 0;
        QTest::newRow("Ctrl+C, one does not stop")
            << int(SIGSTOP) << true << "did not stop when interrupted" << 128 + SIGINT;
    }
    void rules() {
        QFETCH(int, signal);
        QFETCH(bool, interrupt);
        QFETCH(QString, said);
        QFETCH(int, status);
        auto first = radio(1.0);
        auto second = radio(interrupt ? 1.0 : 0.0); // still reading when Ctrl+C comes
        int progress = 0;
        QList<Ending> endings(2);
        QList<int> ended;
        RadioProcesses processes(
            [&](int radio, const WorkerLine::Line& line, const QByteArray&) {
                progress += radio == 0 && line.kind == WorkerLine::Kind::Progress;
            },
            [&](int radio, const Ending& ending) {
                endings[radio] = ending;
                ended << radio;
            });
        processes.setProgram(CliProgram());
        processes.start(0, readOn(*first, "first.dat"), CliEnvironment());
        processes.start(1, readOn(*second, "second.dat"), CliEnvironment());
        QTRY_VERIFY_WITH_TIMEOUT(first->countOf('R') > 3 && second->countOf('R') > 3, RadioSim::kHangMs);
        // In a process group of its own: the terminal's Ctrl+C does not reach it.
        const pid_t pid = pid_t(processes.processId(0));
        QCOMPARE(::getpgid(pid), pid);
        ::kill(pid, signal);
        QElapsedTimer sinceInterrupt;
        if (interrupt) {
            sinceInterrupt.start();
            processes.interrupt();
        }
        processes.waitForAll();
        QCOMPARE(processes.runningCount(), 0);
        QCOMPARE(ended.size(), 2);
        QVERIFY(progress > 0);
        QVERIFY(!endings[0].byItself());
        QVERIFY2(EndingText(endings[0]).contains(said), qPrintable(EndingText(endings[0])));
        QVERIFY(endings[1].byItself());
        QCOMPARE(endings[1].status, status);
        if (interrupt) {
            QVERIFY2(sinceInterrupt.elapsed() < RadioProcesses::kInterruptGraceMs + 3000,
                     qPrintable(QString::number(sinceInterrupt.elapsed())));
        }
    }
};

QTEST_MAIN(tst_RadioProcesses)
#include "tst_RadioProcesses.moc"
