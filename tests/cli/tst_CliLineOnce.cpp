// The programming line writes each radio once a run, and each pass over a radio is over the
// radio it started with: radios that restart after their write, come back, carry no serial
// number, or are swapped between write and verify; an input saved again during the run.
#include "cli/CliLine.h"
#include "support/LineRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace LineRun;

namespace {
const QByteArray kErased(16, char(0xFF));

RadioBox::Radio radio(const QByteArray& serial, int sessions, bool written = true) {
    return RadioBox::Radio{serial, sessions, -1, written};
}
RadioBox::Radio restarting(const QByteArray& serial, int sessions, int ms) {
    RadioBox::Radio r = radio(serial, sessions);
    r.restartMs = ms;
    return r;
}
RadioBox::Radio afterSilence(RadioBox::Radio r, int ms) {
    r.silenceBeforeMs = ms;
    return r;
}
} // namespace

class tst_CliLineOnce : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QByteArray written;

private slots:
    void initTestCase() {
        written = WrittenTemplate();
        QVERIFY(!written.isEmpty());
    }

    // A radio this port finished is not written again, however long it was away; the line says
    // once that it is done. A radio without a serial number is new only after an absence of
    // several seconds; --again writes a finished radio again after such an absence.
    void onceARun_data() {
        QTest::addColumn<Radios>("radios");
        QTest::addColumn<bool>("again");
        QTest::addColumn<QList<int>>("writes"); // per radio of the box
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("doneSaid"); // lines that say a radio is done
        // Silent past two looks of the line, as many radios are after programming.
        QTest::newRow("restarts after its write") << Radios{restarting("SN0001", 2, 3000), radio("SN0002", 1)}
                                                  << false << QList<int>{1, 1} << 2 << 1;
        QTest::newRow("plugged in again")
            << Radios{radio("SN0001", 1), radio("SN0001", 3, false)} << false << QList<int>{1, 0} << 1 << 1;
        QTest::newRow("plugged in again, --again")
            << Radios{radio("SN0001", 1), afterSilence(radio("SN0001", 1), CliLine::kAbsentMs + 500)} << true
            << QList<int>{1, 1} << 2 << 0;
        QTest::newRow("erased serial numbers")
            << Radios{restarting(kErased, 2, 3000), afterSilence(radio(kErased, 1), CliLine::kAbsentMs + 500)}
            << false << QList<int>{1, 1} << 2 << 0;
    }
    void onceARun() {
        QFETCH(Radios, radios);
        QFETCH(bool, again);
        QFETCH(QList<int>, writes);
        QFETCH(int, rows);
        QFETCH(int, doneSaid);
        auto line = Box(radios);
        const QString log = dir.filePath(QStringLiteral("once-%1.csv").arg(QTest::currentDataTag()));
        QStringList arguments{"write", "--watch", "--log", log, "--port", line->device(), kTemplate1};
        if (again)
            arguments.insert(1, "--again");
        const CliResult result = RunLine(arguments, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        for (int i = 0; i < writes.size(); ++i)
            QCOMPARE(line->writeSessions(i), writes[i]);
        const QList<Row> logged = LogRows(log);
        QCOMPARE(logged.size(), rows);
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(logged[i].result, QStringLiteral("written"));
            QCOMPARE(logged[i].serial,
                     radios[i].serial == kErased ? QString() : QString::fromLatin1(radios[i].serial));
        }
        QCOMPARE(result.err.count("is done in this run: it can be unplugged."), doneSaid);
        if (again)
            QVERIFY2(result.out.contains("plugged in again"), qPrintable(result.out));
    }

    // A radio gone between its write and its verify is not verified: neither against the next
    // radio plugged in at once, nor after a silence; what answered is a new radio.
    void unpluggedBeforeVerify_data() {
        QTest::addColumn<Radios>("radios");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QList<int>>("writes");
        RadioBox::Radio swapped = radio("SN0001", 2);
        swapped.swapAfterWrite = true;
        QTest::newRow("next radio already plugged")
            << Radios{swapped, radio("SN0002", 2)} << QStringList{"failed", "verified"} << QList<int>{1, 1};
        // The radio that failed is written again when it answers again.
        QTest::newRow("silent after its write")
            << Radios{restarting("SN0001", 5, 3000)} << QStringList{"failed", "verified"} << QList<int>{2};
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
        auto line = Box({radio("SN0001", 2), radio("SN0002", 2)});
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

QTEST_MAIN(tst_CliLineOnce)
#include "tst_CliLineOnce.moc"
