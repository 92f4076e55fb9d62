// Each pass of the programming line is over the radio it started with and writes the bytes
// read at the start: radios swapped or silent between write and verify, an input saved again
// during the run.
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
    // A radio gone between its write and its verify is not verified: neither against the next
    // radio plugged in at once, nor after a silence; what answered is a new radio.
    void unpluggedBeforeVerify_data() {
        QTest::addColumn<Radios>("radios");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QList<int>>("writes");
        RadioBox::Radio swapped = Plugged("SN0001", 2);
        swapped.swapAfterWrite = true;
        QTest::newRow("next radio already plugged")
            << Radios{swapped, Plugged("SN0002", 2)} << QStringList{"failed", "verified"} << QList<int>{1, 1};
        // The radio that failed is written again when it answers again.
        QTest::newRow("silent after its write")
            << Radios{Restarting("SN0001", 5, 3000)} << QStringList{"failed", "verified"} << QList<int>{2};
    }
    void unpluggedBeforeVerify() {
        QFETCH(Radios, radios);
        QFETCH(QStringList, results);
        QFETCH(QList<int>, writes);
        auto line = Box(radios);
        const QString log = dir.filePath(QStringLiteral("unplugged-%1.csv").arg(QTest::currentDataTag()));
        const CliResult result =
            RunLine({"write", "--watch", "--verify", "--log", log, "--port", line->device(), kTemplate1},
                    {line.get()});
        QCOMPARE(result.status, 3);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), results.size());
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(rows[i].result == results[i], qPrintable(rows[i].message));
        QCOMPARE(rows[0].serial, QStringLiteral("SN0001"));
        QCOMPARE(rows[0].message, QStringLiteral("Written, not verified: the radio was unplugged."));
        QCOMPARE(rows[1].message, QString());
        for (int i = 0; i < writes.size(); ++i) {
            QCOMPARE(line->writeSessions(i), writes[i]);
            QCOMPARE(line->memories[i].left(0x3B00), written);
        }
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
