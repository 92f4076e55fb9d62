// The programming line (--watch) against boxes of simulated radios: radios plugged into a
// port one after another, each with its own serial number, a silence between two.
#include "support/LineRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace LineRun;

// Each slot builds simulated radio boxes with Box, from serial numbers with counts, runs the
// program through RunLine or RunCli, and then reads the CSV log back with LogRows.
class tst_CliLine : public LineTest {
    Q_OBJECT

private slots:
    // Each radio written once, however long it stays plugged; the log holds a row each.
    void radiosInARow_data() {
        // The rows differ only in --verify, which changes the logged result word and the totals
        // line.
        QTest::addColumn<bool>("verify");
        QTest::newRow("write") << false;
        QTest::newRow("write and verify") << true;
    }
    void radiosInARow() {
        QFETCH(bool, verify);
        auto line = Box({{"SN0001", 3}, {"SN0002", 3}, {"SN0003", 3}});
        const QString log = path(QStringLiteral("row-%1.csv").arg(verify));
        // --verify is inserted at index 1 so that it comes right after the command word.
        QStringList arguments{"write", "--watch", "--log", log, "--port", line->device(), kTemplate1};
        if (verify)
            arguments.insert(1, "--verify");
        const CliResult result = RunLine(arguments, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        const QList<Row> rows = LogRows(log);
        // Exactly one log row per radio, however long each radio stays plugged.
        QCOMPARE(rows.size(), 3);
        const QString word = verify ? "verified" : "written";
        for (int i = 0; i < 3; ++i) {
            const QString serial = QStringLiteral("SN000%1").arg(i + 1);
            // A count of 1 shows that the line did not write the same radio a second time.
            QCOMPARE(line->writeSessions(i), 1);
            QCOMPARE(line->memories[i].left(0x3B00), written);
            QCOMPARE(rows[i].serial, serial);
            QCOMPARE(rows[i].port, Label(*line));
            QCOMPARE(rows[i].model, QStringLiteral("KM290Q"));
            QCOMPARE(rows[i].result, word);
            QCOMPARE(rows[i].file, kTemplate1);
            // Each row records the input file and its SHA-256, both here of kTemplate1.
            QCOMPARE(rows[i].sha256, Sha256(kTemplate1));
            // A successful row carries an empty message.
            QCOMPARE(rows[i].message, QString());
            // The time column must parse as an ISO 8601 timestamp.
            QVERIFY2(QDateTime::fromString(rows[i].time, Qt::ISODate).isValid(), qPrintable(rows[i].time));
            // The terminal line shows the serial and model separated by two spaces and says
            // "written" even when the radio is also verified.
            QVERIFY2(result.out.contains(QRegularExpression(serial + "  KM290Q  .*  written")),
                     qPrintable(result.out));
        }
        // With --verify the totals count written and verified radios separately.
        QVERIFY2(result.out.contains(verify ? "Total: 3 written, 3 verified, 0 failed"
                                            : "Total: 3 written, 0 failed"),
                 qPrintable(result.out));
    }

    // Two ports of one run and a later run append to one log, under one header.
    void portsAndRunsShareALog() {
        const QString log = path("shared.csv");
        // The first run leaves one row in the log, so the later run must append to it rather than
        // start a new file.
        auto first = Box({{"SN0100", 1}});
        const CliResult earlier =
            RunLine({"write", "--watch", "--log", log, "--port", first->device(), kTemplate1}, {first.get()});
        QVERIFY2(earlier.status == 0, qPrintable(earlier.out + earlier.err));
        auto a = Box({{"SN0201", 1}, {"SN0202", 1}});
        auto b = Box({{"SN0301", 1}, {"SN0302", 1}});
        const CliResult result = RunLine(
            {"write", "--watch", "--log", log, "--port", a->device(), "--port", b->device(), kTemplate1},
            {a.get(), b.get()});
        QCOMPARE(result.status, 0);
        const QList<Row> rows = LogRows(log);
        // One row from the earlier run plus two from each port of the later run make 5.
        QCOMPARE(rows.size(), 5);
        QStringList serials;
        // Rows from the two ports may arrive in any order, so each row's port is judged from its
        // serial's prefix, and the serials are sorted before comparing.
        for (const Row& row : rows) {
            serials << row.serial;
            QCOMPARE(row.result, QStringLiteral("written"));
            const QString port = row.serial.startsWith("SN01")   ? Label(*first)
                                 : row.serial.startsWith("SN02") ? Label(*a)
                                                                 : Label(*b);
            QCOMPARE(row.port, port);
        }
        serials.sort();
        QCOMPARE(serials, QStringList({"SN0100", "SN0201", "SN0202", "SN0301", "SN0302"}));
        // Each port gets its own summary line next to the run's total.
        QVERIFY2(result.out.contains(Label(*a) + ": 2 written, 0 failed"), qPrintable(result.out));
    }

    // A serial number holding control characters (a terminal's escape sequence) reaches the
    // terminal and the log escaped, never raw.
    void controlCharactersOfARadioAreEscaped() {
        const QString log = path("escaped.csv");
        // The serial carries a raw ESC byte (0x1B) followed by "[2J".
        auto line = Box({{"SN\x1b[2J1", 1}});
        const CliResult result =
            RunLine({"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        // ESC must appear as the four characters \x1B and never as the byte itself.
        QVERIFY2(result.out.contains(QStringLiteral("SN\\x1B[2J1")) && !result.out.contains(QChar(0x1B)),
                 qPrintable(result.out));
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].serial, QStringLiteral("SN\\x1B[2J1"));
    }

    // A log kept across runs takes the next row on a line of its own: one whose last row lost
    // its line end (power cut), one a spreadsheet saved again with a byte-order mark (which
    // stays the only one).
    void logKeptAcrossRuns_data() {
        // `before` goes ahead of the header and `after` follows the last row, which lets each row
        // shape the file's start and end.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // With no line end after "last words", the program must start a new line before its own
        // row.
        QTest::newRow("row cut short") << QByteArray() << QByteArray();
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray("\r\n");
    }
    void logKeptAcrossRuns() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // The data tag names the file, so the two rows never share a log.
        const QString log = path(QStringLiteral("kept-%1.csv").arg(QTest::currentDataTag()));
        {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file holds the header and then one old row whose message is "last words".
            file.write(before +
                       (kHeader + "\r\n2026-01-01T00:00:00Z,ttyX,KM290Q,SN0001,1.0,a.dat,00,written,1,"
                                  "last words")
                           .toUtf8() +
                       after);
        }
        auto line = Box({{"SN0400", 1}});
        const CliResult result =
            RunLine({"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 2);
        // The old message comes back whole, so the new row was not glued onto it.
        QCOMPARE(rows[0].message, QStringLiteral("last words"));
        QCOMPARE(rows[1].serial, QStringLiteral("SN0400"));
        // The log still starts with `before` followed by the header, which begins "time,", so no
        // byte-order mark was added ahead of the header.
        QVERIFY(FileBytes(log).startsWith(before + "time,"));
        // before.size() / 3 is 1 for the three-byte mark and 0 when there is none, so exactly one
        // mark or none remains.
        QCOMPARE(FileBytes(log).count("\xEF\xBB\xBF"), before.size() / 3);
    }

    // Refused before anything starts: no radio is asked, the log stays as it was.
    void refusedBeforeStart_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("message");
        // The word LOG in the options is replaced with the real log path in refusedBeforeStart.
        QTest::newRow("foreign log") << QStringList{"--watch", "--log", "LOG"}
                                     << QByteArray("a,b,c\r\n1,2,3\r\n")
                                     << "is not a log of the programming line";
        // Passing kTemplate1 as the log makes the log the same file as the input.
        QTest::newRow("log is the input")
            << QStringList{"--watch", "--log", kTemplate1} << QByteArray() << "are the same file";
        QTest::newRow("log without watch")
            << QStringList{"--log", "LOG"} << QByteArray() << "--log needs --watch.";
        QTest::newRow("json without watch")
            << QStringList{"--json"} << QByteArray() << "--json with write needs --watch.";
        QTest::newRow("backup in line mode") << QStringList{"--watch", "--backup", "b.dat"} << QByteArray()
                                             << "--backup is not taken with --watch.";
        QTest::newRow("again without watch")
            << QStringList{"--again"} << QByteArray() << "--again needs --watch.";
        // A port that cannot be a serial port stops the line before any other port is asked.
        QTest::newRow("port not a serial port")
            << QStringList{"--watch", "--log", "LOG", "--port", "/dev/null"} << QByteArray()
            << "/dev/null is a device, but not a serial port.";
        QTest::newRow("port not there") << QStringList{"--watch", "--port", "/dev/km290q-none"}
                                        << QByteArray() << "/dev/km290q-none does not exist.";
    }
    void refusedBeforeStart() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, log);
        QFETCH(QString, message);
        // A box with one radio lets the test check that not a single frame reached it.
        auto line = Box({{"SN0001", 1}});
        const QString logPath = path("refused.csv");
        // Removes any log left by an earlier row, so a file exists only when the row supplies log
        // contents.
        QFile::remove(logPath);
        if (!log.isEmpty()) {
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(log);
        }
        options.replaceInStrings(QStringLiteral("LOG"), logPath);
        // RunCli runs the command directly, since the refusal comes before the line would start.
        const CliResult result =
            RunCli(QStringList{"write"} + options + QStringList{"--port", line->device(), kTemplate1});
        // Every refusal in the table ends with status 2.
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(line->sim.frames.size(), 0);
        QCOMPARE(FileBytes(logPath), log);
    }
};

// QTEST_MAIN makes a main() that runs every private slot of tst_CliLine in order.
QTEST_MAIN(tst_CliLine)
#include "tst_CliLine.moc"
