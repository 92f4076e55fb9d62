// The programming line when a radio fails or the user stops it: the failure is reported once,
// at once, with what failed first, and the line goes on; Ctrl+C once and twice.
#include "support/LineRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

using namespace LineRun;

class tst_CliLineFailures : public LineTest {
    Q_OBJECT

private slots:
    // A radio that fails is reported once, at once, and the line goes on with the next: one
    // pulled out in the middle of its write, one the line must not write however long it stays.
    void failedRadioThenNext_data() {
        QTest::addColumn<int>("pullAtBlock");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("forgets");
        // The message says first what failed; a long list of differences is cut short.
        QTest::newRow("pulled out mid-write")
            << 10 << QByteArray("KM290Q")
            << "^Write failed: .*The radio may hold part of the new codeplug: write it again.$" << false;
        QTest::newRow("another model")
            << -1 << QByteArray("KM999X") << "^Model type is wrong: .*KM999X.*" << false;
        QTest::newRow("memory lost its write")
            << -1 << QByteArray("KM290Q")
            << "^Verify failed: \\d+ differences: [^;]+; [^;]+; [^;]+ and \\d+ more\\.$" << true;
    }
    void failedRadioThenNext() {
        QFETCH(int, pullAtBlock);
        QFETCH(QByteArray, model);
        QFETCH(QString, message);
        QFETCH(bool, forgets);
        const bool written = pullAtBlock >= 0 || forgets;
        RadioBox::Radio failing{"SN0001", written ? 2 : 3, pullAtBlock, written, model};
        failing.forgetsWrite = forgets;
        auto line = Box({failing, {"SN0002", 2}});
        const QString log = path(QStringLiteral("failed-%1.csv").arg(QTest::currentDataTag()));
        const CliResult result =
            RunLine({"write", "--watch", "--verify", "--log", log, "--port", line->device(), kTemplate1},
                    {line.get()});
        QCOMPARE(result.status, 3);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].result, QStringLiteral("failed"));
        QCOMPARE(rows[0].model, QString::fromLatin1(model));
        QCOMPARE(rows[0].serial, QStringLiteral("SN0001"));
        const QRegularExpression expected(message);
        QVERIFY2(rows[0].message.contains(expected), qPrintable(rows[0].message));
        QVERIFY2(!rows[0].message.contains("successfully"), qPrintable(rows[0].message));
        QVERIFY2(rows[0].seconds.toDouble() < 10, qPrintable(rows[0].seconds));
        QCOMPARE(line->writeSessions(0), written ? 1 : 0);
        QCOMPARE(rows[1].result, QStringLiteral("verified"));
        QCOMPARE(rows[1].message, QString());
        QCOMPARE(line->memories[1].left(0x3B00), this->written);
        // One line for the failed radio, whatever its messages.
        QString shown = message.mid(1); // as the row says it, after the line's word
        if (shown.endsWith('$'))
            shown.chop(1);
        const QRegularExpression failedLine("^pts-\\d+  SN0001  .*  FAILED: " + shown + "  \\d+\\.\\d s$",
                                            QRegularExpression::MultilineOption);
        QVERIFY2(result.out.contains(failedLine), qPrintable(result.out));
        QVERIFY2(result.out.contains("Total: 1 written, 1 verified, 1 failed"), qPrintable(result.out));
    }

    // Ctrl+C lets the radio in progress finish; a second one aborts it.
    void ctrlC_data() {
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("total");
        QTest::newRow("once") << 1 << 0 << "written"
                              << "Total: 1 written, 0 failed";
        QTest::newRow("twice") << 2 << 3 << "interrupted"
                               << "Total: 0 written, 1 failed";
    }
    void ctrlC() {
        QFETCH(int, presses);
        QFETCH(int, status);
        QFETCH(QString, logged);
        QFETCH(QString, total);
        auto line = Box({{"SN0001", 100}});
        line->sim.byteMs = 1.0;
        const QString log = path(QStringLiteral("ctrl-c-%1.csv").arg(presses));
        const CliResult result = RunCli(
            {"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, [&](QProcess& process) {
                for (int press = 1; press <= presses; ++press) {
                    QTRY_VERIFY_WITH_TIMEOUT(line->sim.countOf('W') > 5 * press, RadioSim::kHangMs);
                    ::kill(pid_t(process.processId()), SIGINT);
                }
            });
        QCOMPARE(result.status, status);
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].result, logged);
        QCOMPARE(line->writeSessions(0), 1);
        if (presses == 1)
            QCOMPARE(line->sim.memory.left(0x3B00), written);
        QVERIFY2(result.out.contains(total), qPrintable(result.out));
    }
};

QTEST_MAIN(tst_CliLineFailures)
#include "tst_CliLineFailures.moc"
