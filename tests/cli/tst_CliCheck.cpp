// km290q-cli check and write --check: one line a finding sorted by place, the status by the
// worst finding, JSON for scripts, the radio on a port; a write with --check starts on no
// warning or error unless --force, a fleet's rows checked on the base before any radio; a
// check never changes the file it reads.
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"
#include "support/CheckFixture.h"
#include "support/CliTestCase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class tst_CliCheck : public CliTestCase {
    Q_OBJECT

    QString clean;   // a realistic codeplug of band 1: nothing to report
    QString warned;  // two channels alike, a channel with an empty DTMF memory
    QString failing; // memory channel B, shown, not held

    QString save(const QString& name, const CodeplugYaml::Document& d) {
        WriteBytes(path(name), CodeplugYaml::DataFileBytes(d));
        return path(name);
    }

private slots:
    void initTestCase() {
        StartCliTests();
        ModFunLang::UseLanguage(1);
        CodeplugYaml::Document d = RealisticDocument(1);
        clean = save("clean.dat", d);
        ChannelRecord copy = *ChannelOf(d, 4);
        copy.ChannelNo = 10;
        copy.Name = ChannelOf(d, 10)->Name;
        *ChannelOf(d, 10) = copy;
        ChannelOf(d, 199)->DtmfIndex = 7;
        warned = save("warned.dat", d);
        d.Header.Settings.Options.VfoMemoryB = 1;
        d.Header.Settings.Options.OptionChannelNo2 = 149;
        ChannelOf(d, 150)->Used = 0;
        failing = save("failing.dat", d);
        QCOMPARE(RunCli({"decode", warned, path("warned.yaml")}).status, 0);
    }
    void cleanupTestCase() { EndCliTests(); }

    // The lines sorted by place (channel 10 after channel 9, not after 1), the status by the worst.
    void findingsAndStatus_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("nothing to report") << "clean.dat" << 0 << QStringList();
        QTest::newRow("warnings") << "warned.dat" << 1
                                  << QStringList{"channels.10.rx: warning: ",
                                                 "channels.199.dtmf_memory: warning: "};
        QTest::newRow("warnings of a text")
            << "warned.yaml" << 1
            << QStringList{"channels.10.rx: warning: ", "channels.199.dtmf_memory: warning: "};
        QTest::newRow("an error") << "failing.dat" << 2
                                  << QStringList{
                                         "channels.10.rx: warning: ", "channels.199.dtmf_memory: warning: ",
                                         "options.memory_channel_b: error: "};
        QTest::newRow("the band's template") << "{T}" << 1 << QStringList{"channels.2.rx: warning: "};
    }
    void findingsAndStatus() {
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QStringList, places);
        const QString input = file == "{T}" ? kTemplate1 : path(file);
        const QByteArray before = FileBytes(input);
        const CliResult text = RunCli({"check", input});
        QCOMPARE(text.status, status);
        const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), places.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(places[i]), qPrintable(lines[i]));
        if (places.isEmpty())
            QCOMPARE(text.err.trimmed(), QStringLiteral("The check found nothing."));

        const CliResult json = RunCli({"check", "--json", input});
        QCOMPARE(json.status, status);
        const QJsonArray findings =
            QJsonDocument::fromJson(json.out.toUtf8()).object().value("findings").toArray();
        QCOMPARE(findings.size(), places.size());
        for (int i = 0; i < findings.size(); ++i) {
            const QJsonObject f = findings[i].toObject();
            QCOMPARE(f.keys(), QStringList({"advice", "message", "place", "severity"}));
            QCOMPARE(f.value("place").toString() + ": " + f.value("severity").toString() + ": ", places[i]);
            QVERIFY(lines[i].contains(f.value("message").toString() + ' ' + f.value("advice").toString()));
        }
        // A check reads; it never writes.
        QCOMPARE(FileBytes(input), before);
    }

    void badUse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no file") << QStringList{"check"};
        QTest::newRow("a file that is none") << QStringList{"check", "{D}/missing.dat"};
        QTest::newRow("an option of another command") << QStringList{"check", "--verify", "{C}"};
    }
    void badUse() {
        QFETCH(QStringList, arguments);
        for (QString& a : arguments)
            a.replace("{D}", dir.path()).replace("{C}", clean);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
    }

    // The radio on a port: another model or band is an error; the codeplug's radio adds nothing.
    void radioOnThePort_data() {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("its radio") << QByteArray("KM290Q") << 1 << 0 << "";
        QTest::newRow("another model")
            << QByteArray("KM999X") << 1 << 2
            << "model: error: The radio on {P} is a KM999X; this codeplug, made for "
               "the KM290Q, cannot be written to it.";
        QTest::newRow("another band")
            << QByteArray("KM290Q") << 0 << 2 << "band: error: The radio on {P} is of band 0";
    }
    void radioOnThePort() {
        QFETCH(QByteArray, model);
        QFETCH(int, band);
        QFETCH(int, status);
        QFETCH(QString, line);
        auto sim = radio(RadioMemoryOutsideLists(), band);
        sim->model = model;
        const CliResult result = RunCli({"check", "--port", sim->device(), clean});
        QCOMPARE(result.status, status);
        line.replace("{P}", sim->device());
        QVERIFY2(line.isEmpty() ? result.out.isEmpty() : result.out.startsWith(line),
                 qPrintable(result.out + result.err));
        QCOMPARE(sim->countOf('W'), 0);
    }

    // write --check: a warning keeps the radio as it was unless --force; a clean codeplug and a
    // write without --check go ahead as always.
    void writeWithCheck_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::newRow("warnings") << "warned.dat" << QStringList{"--check"} << 2 << false;
        QTest::newRow("an error") << "failing.dat" << QStringList{"--check"} << 2 << false;
        QTest::newRow("warnings, forced") << "warned.dat" << QStringList{"--check", "--force"} << 0 << true;
        QTest::newRow("nothing to report") << "clean.dat" << QStringList{"--check"} << 0 << true;
        QTest::newRow("no check") << "failing.dat" << QStringList{} << 0 << true;
    }
    void writeWithCheck() {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(bool, written);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const CliResult result =
            RunCli(QStringList{"write", "--port", sim->device()} + options + QStringList{path(file)});
        QCOMPARE(result.status, status);
        QCOMPARE(sim->countOf('W') > 0, written);
        // Refused, the radio was not even asked.
        QCOMPARE(sim->frames.isEmpty(), !written);
        if (!written)
            QVERIFY2(result.err.contains("no radio was written") && result.err.contains(": warning: "),
                     qPrintable(result.err));
    }

    // Every row of a fleet is checked on the base before the line starts: a row that gives a
    // channel another's name stops it, named by its row, with no radio asked and no register made.
    void fleetRowsChecked() {
        WriteBytes(path("fleet.csv"), "serial,channels.17.name\n,UNIT1\n,C005\n");
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const QString reg = path("fleet.sqlite");
        const CliResult result = RunCli({"write", "--watch", "--check", "--fleet", path("fleet.csv"),
                                         "--register", reg, "--port", sim->device(), clean});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(path("fleet.csv") +
                                     ", row 3: channels.17.name: warning: Channel 17 has the name "
                                     "of channel 5 (\"C005\") but other settings."),
                 qPrintable(result.err));
        QVERIFY2(!result.err.contains("row 2"), qPrintable(result.err));
        QVERIFY(!QFile::exists(reg));
        QCOMPARE(sim->frames.size(), 0);
    }
};

QTEST_MAIN(tst_CliCheck)
#include "tst_CliCheck.moc"
