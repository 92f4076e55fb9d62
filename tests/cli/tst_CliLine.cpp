// The programming line (--watch) against boxes of simulated radios: radios plugged into a
// port one after another, each with its own serial number, a silence between two.
#include "core/CsvTokenizer.h"
#include "support/CliRun.h"
#include "support/RadioBox.h"
#include "support/RadioMemoryFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {
const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");
const QString kHeader = QStringLiteral("time,port,model,serial,firmware,file,sha256,result,seconds,message");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha256(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256).toHex());
}

struct Row {
    QString time, port, model, serial, firmware, file, sha256, result, seconds, message;
};

// The log's rows after its header, which must be there once.
QList<Row> logRows(const QString& path) {
    const QString text = QString::fromUtf8(fileBytes(path));
    CsvTokenizer::Reader reader(text, QLatin1Char(','), 100000, 100);
    QStringList f;
    if (!reader.Next(f) || f.join(',') != kHeader)
        return {};
    QList<Row> rows;
    while (reader.Next(f)) {
        if (f.size() != 10 || f.join(',') == kHeader)
            return {};
        rows.append(Row{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]});
    }
    return reader.Fault() ? QList<Row>() : rows;
}

QString label(const RadioBox& box) {
    return box.device().mid(5).replace(QLatin1Char('/'), QLatin1Char('-'));
}

using Radios = QList<RadioBox::Radio>;

std::unique_ptr<RadioBox> box(const Radios& radios) {
    return std::make_unique<RadioBox>(radios, RadioMemoryOutsideLists(), 1);
}

// Runs the line until every box is empty, then ends it with Ctrl+C.
CliResult runLine(const QStringList& arguments, const QList<RadioBox*>& boxes) {
    return RunCli(arguments, [&](QProcess& process) {
        for (RadioBox* b : boxes)
            QTRY_VERIFY_WITH_TIMEOUT(b->isEmpty(), RadioSim::kHangMs);
        ::kill(pid_t(process.processId()), SIGINT);
    });
}
} // namespace

class tst_CliLine : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QByteArray written; // what a plain write of the template leaves in a radio

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(CliProgram()));
        RadioSim radio;
        radio.programOnThisThread = false;
        radio.memory = RadioMemoryOutsideLists();
        radio.band = 1;
        QCOMPARE(RunCli({"write", "--quiet", "--port", radio.device(), kTemplate1}).status, 0);
        written = radio.memory.left(0x3B00);
    }

    // Each radio written once, however long it stays plugged; the log holds a row each.
    void radiosInARow_data() {
        QTest::addColumn<bool>("verify");
        QTest::newRow("write") << false;
        QTest::newRow("write and verify") << true;
    }
    void radiosInARow() {
        QFETCH(bool, verify);
        auto line = box({{"SN0001", 3}, {"SN0002", 3}, {"SN0003", 3}});
        const QString log = path(QStringLiteral("row-%1.csv").arg(verify));
        QStringList arguments{"write", "--watch", "--log", log, "--port", line->device(), kTemplate1};
        if (verify)
            arguments.insert(1, "--verify");
        const CliResult result = runLine(arguments, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 3);
        const QString word = verify ? "verified" : "written";
        for (int i = 0; i < 3; ++i) {
            const QString serial = QStringLiteral("SN000%1").arg(i + 1);
            QCOMPARE(line->writeSessions(i), 1);
            QCOMPARE(line->memories[i].left(0x3B00), written);
            QCOMPARE(rows[i].serial, serial);
            QCOMPARE(rows[i].port, label(*line));
            QCOMPARE(rows[i].model, QStringLiteral("KM290Q"));
            QCOMPARE(rows[i].result, word);
            QCOMPARE(rows[i].file, kTemplate1);
            QCOMPARE(rows[i].sha256, sha256(kTemplate1));
            QCOMPARE(rows[i].message, QString());
            QVERIFY2(QDateTime::fromString(rows[i].time, Qt::ISODate).isValid(), qPrintable(rows[i].time));
            QVERIFY2(result.out.contains(QRegularExpression(serial + "  KM290Q  .*  written")),
                     qPrintable(result.out));
        }
        QVERIFY2(result.out.contains(verify ? "Total: 3 written, 3 verified, 0 failed"
                                            : "Total: 3 written, 0 failed"),
                 qPrintable(result.out));
    }

    // The same radio back after a silence is a deliberate second pass, and the line says so.
    void pluggedAgainAfterASilence() {
        auto line = box({{"SN0001", 2}, {"SN0001", 2}});
        const CliResult result =
            runLine({"write", "--watch", "--port", line->device(), kTemplate1}, {line.get()});
        QCOMPARE(result.status, 0);
        QCOMPARE(line->writeSessions(0), 1);
        QCOMPARE(line->writeSessions(1), 1);
        const QStringList lines = result.out.split('\n').filter("SN0001");
        QCOMPARE(lines.size(), 2);
        QVERIFY2(!lines[0].contains("again") && lines[1].contains("plugged in again"),
                 qPrintable(result.out));
    }

    // Two ports of one run and a later run append to one log, under one header.
    void portsAndRunsShareALog() {
        const QString log = path("shared.csv");
        auto first = box({{"SN0100", 1}});
        const CliResult earlier =
            runLine({"write", "--watch", "--log", log, "--port", first->device(), kTemplate1}, {first.get()});
        QVERIFY2(earlier.status == 0, qPrintable(earlier.out + earlier.err));
        auto a = box({{"SN0201", 1}, {"SN0202", 1}});
        auto b = box({{"SN0301", 1}, {"SN0302", 1}});
        const CliResult result = runLine(
            {"write", "--watch", "--log", log, "--port", a->device(), "--port", b->device(), kTemplate1},
            {a.get(), b.get()});
        QCOMPARE(result.status, 0);
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 5);
        QStringList serials;
        for (const Row& row : rows) {
            serials << row.serial;
            QCOMPARE(row.result, QStringLiteral("written"));
            const QString port = row.serial.startsWith("SN01")   ? label(*first)
                                 : row.serial.startsWith("SN02") ? label(*a)
                                                                 : label(*b);
            QCOMPARE(row.port, port);
        }
        serials.sort();
        QCOMPARE(serials, QStringList({"SN0100", "SN0201", "SN0202", "SN0301", "SN0302"}));
        QVERIFY2(result.out.contains(label(*a) + ": 2 written, 0 failed"), qPrintable(result.out));
    }

    // A serial number holding control characters (a terminal's escape sequence) reaches the
    // terminal and the log escaped, never raw.
    void controlCharactersOfARadioAreEscaped() {
        const QString log = path("escaped.csv");
        auto line = box({{"SN\x1b[2J1", 1}});
        const CliResult result =
            runLine({"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        QVERIFY2(result.out.contains(QStringLiteral("SN\\x1B[2J1")) && !result.out.contains(QChar(0x1B)),
                 qPrintable(result.out));
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].serial, QStringLiteral("SN\\x1B[2J1"));
    }

    // A log whose last row lost its line end (power cut) gets the next row on a line of its
    // own: the row before keeps its message and the new row its fields.
    void logRowCutShortIsEnded() {
        const QString log = path("cut.csv");
        {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((kHeader + "\r\n2026-01-01T00:00:00Z,ttyX,KM290Q,SN0001,1.0,a.dat,00,written,1,"
                                  "last words")
                           .toUtf8());
        }
        auto line = box({{"SN0400", 1}});
        const CliResult result =
            runLine({"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, {line.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].message, QStringLiteral("last words"));
        QCOMPARE(rows[1].serial, QStringLiteral("SN0400"));
    }

    // A radio that fails is reported once, at once, and the line goes on with the next: one
    // pulled out in the middle of its write, one the line must not write however long it stays.
    void failedRadioThenNext_data() {
        QTest::addColumn<int>("pullAtBlock");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("message");
        QTest::newRow("pulled out mid-write")
            << 10 << QByteArray("KM290Q") << "The radio may hold part of the new codeplug: write it again.";
        QTest::newRow("another model") << -1 << QByteArray("KM999X") << "Model type is wrong";
    }
    void failedRadioThenNext() {
        QFETCH(int, pullAtBlock);
        QFETCH(QByteArray, model);
        QFETCH(QString, message);
        const bool written = pullAtBlock >= 0;
        auto line = box({{"SN0001", written ? 1 : 3, pullAtBlock, written, model}, {"SN0002", 1}});
        const QString log = path(QStringLiteral("failed-%1.csv").arg(QLatin1String(model)));
        const CliResult result =
            runLine({"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, {line.get()});
        QCOMPARE(result.status, 3);
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].result, QStringLiteral("failed"));
        QCOMPARE(rows[0].model, QString::fromLatin1(model));
        QVERIFY2(rows[0].message.contains(message), qPrintable(rows[0].message));
        QVERIFY2(rows[0].seconds.toDouble() < 10, qPrintable(rows[0].seconds));
        QCOMPARE(line->writeSessions(0), written ? 1 : 0);
        QCOMPARE(rows[1].result, QStringLiteral("written"));
        QCOMPARE(line->memories[1].left(0x3B00), this->written);
        // One line for the failed radio, whatever its messages (a refused one has told no serial).
        const QRegularExpression failedLine("^pts-\\d+  .*  FAILED: .*" +
                                                QRegularExpression::escape(message) + ".*  \\d+\\.\\d s$",
                                            QRegularExpression::MultilineOption);
        QVERIFY2(result.out.contains(failedLine), qPrintable(result.out));
        QVERIFY2(result.out.contains("Total: 1 written, 1 failed"), qPrintable(result.out));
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
        auto line = box({{"SN0001", 100}});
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
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].result, logged);
        QCOMPARE(line->writeSessions(0), 1);
        if (presses == 1)
            QCOMPARE(line->sim.memory.left(0x3B00), written);
        QVERIFY2(result.out.contains(total), qPrintable(result.out));
    }

    // A port's process that stops (a debugger, SIGSTOP) fails its radio and ends that port.
    void stoppedPortProcess() {
        auto line = box({{"SN0001", 100}});
        line->sim.byteMs = 1.0;
        const QString log = path("stopped.csv");
        const CliResult result = RunCli(
            {"write", "--watch", "--log", log, "--port", line->device(), kTemplate1}, [&](QProcess& process) {
                QTRY_VERIFY_WITH_TIMEOUT(line->sim.countOf('W') > 5, RadioSim::kHangMs);
                QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(process.processId()));
                QVERIFY(children.open(QIODevice::ReadOnly));
                ::kill(pid_t(children.readAll().trimmed().toLongLong()), SIGSTOP);
            });
        QCOMPARE(result.status, 3);
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].result, QStringLiteral("failed"));
        QVERIFY2(rows[0].message.contains("no sign of life"), qPrintable(rows[0].message));
        QVERIFY2(result.err.contains("the line stopped on this port"), qPrintable(result.err));
    }

    // Refused before anything starts: no radio is asked, the log stays as it was.
    void refusedBeforeStart_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign log") << QStringList{"--watch", "--log", "LOG"}
                                     << QByteArray("a,b,c\r\n1,2,3\r\n")
                                     << "is not a log of the programming line";
        QTest::newRow("log is the input")
            << QStringList{"--watch", "--log", kTemplate1} << QByteArray() << "are the same file";
        QTest::newRow("log without watch")
            << QStringList{"--log", "LOG"} << QByteArray() << "--log needs --watch.";
        QTest::newRow("json without watch")
            << QStringList{"--json"} << QByteArray() << "--json with write needs --watch.";
        QTest::newRow("backup in line mode") << QStringList{"--watch", "--backup", "b.dat"} << QByteArray()
                                             << "--backup is not taken with --watch.";
    }
    void refusedBeforeStart() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, log);
        QFETCH(QString, message);
        auto line = box({{"SN0001", 1}});
        const QString logPath = path("refused.csv");
        QFile::remove(logPath);
        if (!log.isEmpty()) {
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(log);
        }
        options.replaceInStrings(QStringLiteral("LOG"), logPath);
        const CliResult result =
            RunCli(QStringList{"write"} + options + QStringList{"--port", line->device(), kTemplate1});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(line->sim.frames.size(), 0);
        QCOMPARE(fileBytes(logPath), log);
    }

    // Read names each file after the radio; --json gives one event a line.
    void readAndListAsJson_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("suffix"); // of the file a read saves
        QTest::newRow("read") << "read"
                              << "dat";
        QTest::newRow("read into text") << "read"
                                        << "yaml";
        QTest::newRow("info") << "info" << QString();
    }
    void readAndListAsJson() {
        QFETCH(QString, command);
        QFETCH(QString, suffix);
        // Each stays for the look that finds it, the read, and one more look.
        auto line = box({{"SN0001", 3, -1, false}, {"SN0002", 3, -1, false}});
        const QString log = path(command + suffix + ".csv");
        QStringList arguments{command, "--watch", "--json", "--log", log, "--port", line->device()};
        if (command == "read")
            arguments << path("fleet." + suffix);
        const CliResult result = runLine(arguments, {line.get()});
        QCOMPARE(result.status, 0);
        QStringList events;
        for (const QString& text : result.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
            QVERIFY2(!event.isEmpty(), qPrintable(text));
            events << event.value("event").toString();
            if (events.last() == "result")
                QCOMPARE(event.value("result").toString(), command);
        }
        QVERIFY2(events.size() == 7, qPrintable(result.out + result.err));
        QCOMPARE(events, QStringList({"start", "radio", "result", "radio", "result", "stopping", "totals"}));
        const QList<Row> rows = logRows(log);
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows[i].result, command);
            const QString file = command == "read"
                                     ? path(QStringLiteral("fleet-SN000%1.%2").arg(i + 1).arg(suffix))
                                     : QString();
            QCOMPARE(rows[i].file, file);
            // A read starts with the channel bitmaps, which no look at the port reads.
            QCOMPARE(line->sessionsReading(i, 0x1940), command == "read" ? 1 : 0);
            if (command == "read") {
                if (suffix == "dat")
                    QCOMPARE(fileBytes(file).size(), 45755);
                else
                    QVERIFY(fileBytes(file).startsWith("km290q-codeplug: 1\n"));
                QCOMPARE(rows[i].sha256, sha256(file));
            }
            QCOMPARE(line->writeSessions(i), 0);
        }
    }
};

QTEST_MAIN(tst_CliLine)
#include "tst_CliLine.moc"
