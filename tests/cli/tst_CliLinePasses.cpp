// Each pass of the programming line is over the radio it started with and writes the bytes
// read at the start: radios swapped or restarting between write and verify, an input saved
// again during the run.
#include "support/LineRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>

using namespace LineRun;

class tst_CliLinePasses : public LineTest {
    Q_OBJECT

private slots:
    // A radio swapped between its write and its verify is not verified against the next radio
    // plugged in at once, which is a new radio; the one written is not written again.
    void swappedBeforeVerify() {
        RadioBox::Radio swapped = Plugged("SN0001", 2);
        swapped.swapAfterWrite = true;
        auto line = Box({swapped, Plugged("SN0002", 2)});
        const QString log = path("swapped.csv");
        const CliResult result =
            RunLine({"write", "--watch", "--verify", "--log", log, "--port", line->device(), kTemplate1},
                    {line.get()});
        QCOMPARE(result.status, 3);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].serial, QStringLiteral("SN0001"));
        QCOMPARE(rows[0].result, QStringLiteral("failed"));
        QCOMPARE(rows[0].message,
                 QStringLiteral("Written, not verified: the radio was unplugged. It is not written again in "
                                "this run (--again writes it when it is plugged in again)."));
        QCOMPARE(rows[1].result, QStringLiteral("verified"));
        QCOMPARE(rows[1].message, QString());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(line->writeSessions(i), 1);
            QCOMPARE(line->memories[i].left(0x3B00), written);
        }
    }

    // A radio that restarts after its write (silent, then back with the same serial number) is
    // verified once it answers again; one silent for longer than the verify waits fails as
    // written and not verified. Either is written once, a fleet's radio too.
    void restartAfterWrite_data() {
        QTest::addColumn<int>("silentMs");
        QTest::addColumn<bool>("fleet");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        const QString late =
            QStringLiteral("Written, not verified: the radio did not answer within 10 s of its "
                           "write. It is not written again in this run");
        for (const bool fleet : {false, true}) {
            const char* const with = fleet ? ", fleet" : "";
            QTest::addRow("back in 3 s%s", with) << 3000 << fleet << "verified" << QString();
            QTest::addRow("back in 15 s%s", with) << 15000 << fleet << "failed" << late;
        }
    }
    void restartAfterWrite() {
        QFETCH(int, silentMs);
        QFETCH(bool, fleet);
        QFETCH(QString, result);
        QFETCH(QString, message);
        auto line = Box({Restarting("SN0001", 3, silentMs)});
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        QStringList arguments{"write", "--watch", "--verify", "--json", "--port", line->device(), kTemplate1};
        if (fleet) {
            WriteBytes(path(tag + ".csv"), "power_on.text,channels.2.name\r\nUNIT 00,C000\r\n");
            arguments << "--fleet" << path(tag + ".csv") << "--register" << path(tag + ".sqlite");
        }
        const CliResult run = RunLine(arguments, {line.get()});
        QCOMPARE(run.status, result == "verified" ? 0 : 3);
        QList<QJsonObject> results;
        for (const QString& text : run.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
            if (event.value("event") == "result")
                results << event;
        }
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0].value("serial").toString(), QStringLiteral("SN0001"));
        QCOMPARE(results[0].value("result").toString(), result);
        QVERIFY2(results[0].value("message").toString().startsWith(message), qPrintable(run.out));
        QCOMPARE(line->writeSessions(0), 1);
        if (!fleet) {
            QCOMPARE(line->memories[0].left(0x3B00), written);
            return;
        }
        // The fleet's status tells whether the radio holds its row's codeplug only where a
        // success was recorded: of a radio not verified, that is not known.
        const CliResult status = RunCli({"fleet", "status", "--register", path(tag + ".sqlite"), kTemplate1});
        QVERIFY2(status.status == 0, qPrintable(status.err));
        QVERIFY2(status.out.contains(result == "verified" ? "  holds " + kTemplate1
                                                          : "  not known whether it holds " + kTemplate1) &&
                     !status.out.contains("does not hold"),
                 qPrintable(status.out));
    }

    // The input saved again between two radios (an editor's rename): the next radio still gets
    // what was read at the start, whose SHA-256 the log names, and the line says so once. The
    // JSON's totals are the terminal's.
    void inputSavedAgainDuringTheRun() {
        const QString input = dir.filePath("in.dat");
        QVERIFY(QFile::copy(kTemplate1, input));
        const QString started = Sha256(input);
        const QString log = dir.filePath("saved-again.csv");
        auto line = Box({Plugged("SN0001", 2), Plugged("SN0002", 2)});
        const CliResult result =
            RunCli({"write", "--watch", "--verify", "--json", "--log", log, "--port", line->device(), input},
                   [&](QProcess& process) {
                       QTRY_VERIFY_WITH_TIMEOUT(!line->memories.value(0).isEmpty(), RadioSim::kHangMs);
                       const QString saved = dir.filePath("in.dat.new");
                       QVERIFY(QFile::copy(QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_0.dat"), saved));
                       QVERIFY(::rename(QFile::encodeName(saved), QFile::encodeName(input)) == 0);
                       QTRY_VERIFY_WITH_TIMEOUT(line->isEmpty(), RadioSim::kHangMs);
                       ::kill(pid_t(process.processId()), SIGINT);
                   });
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows[i].result, QStringLiteral("verified"));
            QCOMPARE(rows[i].sha256, started);
            QCOMPARE(rows[i].file, input);
            QCOMPARE(line->memories[i].left(0x3B00), written);
        }
        QCOMPARE(rows[0].message, QString());
        QVERIFY2(rows[1].message.contains("changed on disk during the run"), qPrintable(rows[1].message));
        QCOMPARE(result.out.count("\"event\":\"input changed\""), 1);
        QJsonObject totals;
        for (const QString& text : result.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
            if (event.value("event") == "totals")
                totals = event;
        }
        QCOMPARE(totals.value("written").toInt(-1), 2);
        QCOMPARE(totals.value("verified").toInt(-1), 2);
        QCOMPARE(totals.value("failed").toInt(-1), 0);
    }
};

QTEST_MAIN(tst_CliLinePasses)
#include "tst_CliLinePasses.moc"
