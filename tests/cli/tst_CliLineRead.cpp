// The programming line's reads and lists: files named after each radio, never one replaced.
#include "support/LineRun.h"

#include "cli/CliLine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace LineRun;

class tst_CliLineRead : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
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
        // Each stays for the look that finds it, the look before the read, the read, and one
        // more look.
        auto line = Box({{"SN0001", 4, -1, false}, {"SN0002", 4, -1, false}});
        const QString log = dir.filePath(command + suffix + ".csv");
        QStringList arguments{command, "--watch", "--json", "--log", log, "--port", line->device()};
        if (command == "read")
            arguments << dir.filePath("fleet." + suffix);
        const CliResult result = RunLine(arguments, {line.get()});
        QCOMPARE(result.status, 0);
        QStringList events;
        QJsonObject totals;
        for (const QString& text : result.out.split('\n', Qt::SkipEmptyParts)) {
            const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
            QVERIFY2(!event.isEmpty(), qPrintable(text));
            events << event.value("event").toString();
            if (events.last() == "result")
                QCOMPARE(event.value("result").toString(), command);
            if (events.last() == "totals")
                totals = event;
        }
        // The totals count what the terminal counts, under its words.
        QCOMPARE(totals.value(command == "read" ? "read" : "plugged in").toInt(-1), 2);
        QCOMPARE(totals.value("failed").toInt(-1), 0);
        QVERIFY2(events.size() == 7, qPrintable(result.out + result.err));
        QCOMPARE(events, QStringList({"start", "radio", "result", "radio", "result", "stopping", "totals"}));
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows[i].result, command);
            const QString file = command == "read"
                                     ? dir.filePath(QStringLiteral("fleet-SN000%1.%2").arg(i + 1).arg(suffix))
                                     : QString();
            QCOMPARE(rows[i].file, file);
            // A read starts with the channel bitmaps, which no look at the port reads.
            QCOMPARE(line->sessionsReading(i, 0x1940), command == "read" ? 1 : 0);
            if (command == "read") {
                if (suffix == "dat")
                    QCOMPARE(FileBytes(file).size(), 45755);
                else
                    QVERIFY(FileBytes(file).startsWith("---\nkm290q-codeplug: 1\n"));
                QCOMPARE(rows[i].sha256, Sha256(file));
            }
            QCOMPARE(line->writeSessions(i), 0);
        }
    }

    // A read never replaces a file: an existing name, the same serial number on two ports and
    // erased serial numbers each get a name of their own.
    void readNeverReplacesAFile() {
        const QString folder = dir.filePath("never");
        QVERIFY(QDir().mkpath(folder));
        const QString earlier = folder + "/fleet-SN0001.dat";
        {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        const QByteArray erased(16, char(0xFF));
        auto a = Box({{"SN0001", 4, -1, false}, {erased, 4, -1, false}});
        auto b = Box({{"SN0001", 4, -1, false}, {erased, 4, -1, false}});
        const QString log = dir.filePath("never.csv");
        const CliResult result = RunLine({"read", "--watch", "--log", log, "--port", a->device(), "--port",
                                          b->device(), folder + "/fleet.dat"},
                                         {a.get(), b.get()});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        QCOMPARE(FileBytes(earlier), QByteArray("earlier"));
        const QList<Row> rows = LogRows(log);
        QCOMPARE(rows.size(), 4);
        QStringList files;
        for (const Row& row : rows) {
            QCOMPARE(row.result, QStringLiteral("read"));
            QCOMPARE(FileBytes(row.file).size(), 45755);
            QCOMPARE(row.sha256, Sha256(row.file));
            files << QFileInfo(row.file).fileName();
        }
        files.sort();
        QCOMPARE(files.size(), 4);
        QCOMPARE(files.mid(0, 2), QStringList({"fleet-SN0001-2.dat", "fleet-SN0001-3.dat"}));
        QVERIFY2(files[2].startsWith("fleet-unknown-") && files[3].startsWith("fleet-unknown-") &&
                     files[2] != files[3],
                 qPrintable(files.join(' ')));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 5);
    }

    // With several ports each file is the user's name with the port's after it: a name that
    // starts with a dot keeps it.
    void namesOfSeveralPorts() {
        RadioSim a, b;
        for (RadioSim* sim : {&a, &b}) {
            sim->programOnThisThread = false;
            sim->band = 1;
        }
        const QString folder = dir.filePath("ports");
        QVERIFY(QDir().mkpath(folder));
        const CliResult result =
            RunCli({"read", "--quiet", "--port", a.device(), "--port", b.device(), folder + "/.hidden"});
        QVERIFY2(result.status == 0, qPrintable(result.out + result.err));
        QStringList expected;
        for (RadioSim* sim : {&a, &b})
            expected << ".hidden-" + sim->device().mid(5).replace('/', '-');
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    // The file a read reserves is always one the line made itself: a name in use, a dangling
    // symbolic link among them, is passed over and left as it is.
    void reservedNameIsAlwaysNew() {
        const QString folder = dir.filePath("reserve");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(folder + "/nowhere", folder + "/box-SN1.dat"));
        QString reason;
        QCOMPARE(CliLine::ReserveFileForSerial(folder + "/box.dat", "SN1", &reason),
                 folder + "/box-SN1-2.dat");
        QVERIFY(reason.isEmpty());
        QVERIFY(QFileInfo(folder + "/box-SN1.dat").isSymLink());
        QVERIFY(!QFileInfo::exists(folder + "/nowhere"));
    }
};

QTEST_MAIN(tst_CliLineRead)
#include "tst_CliLineRead.moc"
