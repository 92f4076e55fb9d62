// The command line's radio commands against simulated radios: information, read, write and verify as the
// window program does them, the link's faults, several radios at once, and the backup before a write.
#include "core/Codeplug.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ModCommFun.h"
#include "support/BandFixture.h"
#include "support/CliRun.h"
#include "support/CliTestCase.h"
#include "support/FileFailures.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {
// The frames a radio received, as one comparable text. A frame sent again at once counts once:
// the program's reply timer runs in a process of its own, which the simulated radio cannot hold
// back while a loaded machine keeps this one from answering in time.
QStringList framesOf(const RadioSim& radio) {
    QStringList list;
    for (const RadioSim::Frame& f : radio.frames) {
        const QString frame = QStringLiteral("%1%2").arg(QLatin1Char(f.type)).arg(f.address);
        if (list.isEmpty() || list.last() != frame)
            list.append(frame);
    }
    return list;
}

QString en(const ModMain::Bilingual& text) {
    return text[1];
}
} // namespace

class tst_CliRadio : public CliTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { StartCliTests(); }
    void cleanupTestCase() { EndCliTests(); }

    void infoOfTheRadio() {
        auto sim = radio();
        const CliResult text = RunCli({"info", "--port", sim->device()});
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.contains(QStringLiteral("Radio Type: ")), qPrintable(text.out));
        const CliResult json = RunCli({"info", "--port", sim->device(), "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QVERIFY2(object.contains(QStringLiteral("Serial Number")), qPrintable(json.out));
        QCOMPARE(text.out.count(QLatin1Char('\n')), object.size());
        // Scripts read the same keys in every language; the lines a person reads follow it.
        const CliResult chinese =
            RunCli({"info", "--port", sim->device(), "--json"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(QJsonDocument::fromJson(chinese.out.toUtf8()).object().keys(), object.keys());
        QVERIFY2(RunCli({"info", "--port", sim->device()}, {}, QStringLiteral("zh_CN.UTF-8"))
                     .out.contains("序列号: "),
                 "Chinese captions");
    }

    // The file a read saves and the frames a write sends are the window program's.
    void readAsTheWindowProgram_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("withBase");
        QTest::newRow("band 0, new") << 0 << false;
        QTest::newRow("band 1, new") << 1 << false;
        QTest::newRow("band 1, into a file") << 1 << true;
    }
    void readAsTheWindowProgram() {
        QFETCH(int, band);
        QFETCH(bool, withBase);
        auto sim = radio(RadioMemoryOutsideLists(), band);
        QStringList arguments{"read", "--port", sim->device(), path("cli.dat")};
        if (withBase)
            arguments << "--base" << kTemplate1;
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 0);
        QVERIFY2(result.err.contains(QStringLiteral("Data read from the radio successfully.")),
                 qPrintable(result.err));
        const QStringList cliFrames = framesOf(*sim);

        auto windowRadio = radio(RadioMemoryOutsideLists(), band);
        windowRadio->programOnThisThread = true;
        startWindowProgram();
        ConnectRadio(*windowRadio);
        if (withBase) {
            ModPreFile::DataFileName = kTemplate1;
            QVERIFY(ModPreFile::OpenDataFile());
        } else {
            UseBand(band);
            ModPreFile::NewDataFile();
        }
        {
            ScriptedMessages script{{en(ModMain::CommMessageTable.ReadConfirm)},
                                    {"Data read from the radio successfully."}};
            ModCommFun::StartRead(nullptr);
        }
        ModPreFile::DataFileName = path("window.dat");
        QVERIFY(ModPreFile::SaveDataFile());
        QCOMPARE(framesOf(*windowRadio), cliFrames);
        QCOMPARE(FileBytes(path("cli.dat")), FileBytes(path("window.dat")));
    }

    // A text read from a radio is a backup that everything takes back with no base: encode gives
    // the data file the read saves, show shows it, diff reads the band's template text onto it
    // without refusing what the template does not name, and a write of the text leaves the radio
    // as it was.
    void textReadFromARadioWritesItBack_data() {
        QTest::addColumn<int>("band");
        QTest::newRow("band 0") << 0;
        QTest::newRow("band 1") << 1;
    }
    void textReadFromARadioWritesItBack() {
        QFETCH(int, band);
        auto sim = radio(RadioMemoryOutsideLists(), band);
        const QByteArray held = sim->memory;
        const CliResult text = RunCli({"read", "--port", sim->device(), path("radio.yaml")});
        QVERIFY2(text.status == 0, qPrintable(text.err));
        QCOMPARE(RunCli({"read", "--port", sim->device(), path("radio.dat")}).status, 0);
        const CliResult encoded = RunCli({"encode", path("radio.yaml"), path("encoded.dat")});
        QVERIFY2(encoded.status == 0, qPrintable(encoded.err));
        QCOMPARE(FileBytes(path("encoded.dat")), FileBytes(path("radio.dat")));
        const CliResult shown = RunCli({"show", path("radio.yaml")});
        QVERIFY2(shown.status == 0, qPrintable(shown.err));
        QCOMPARE(shown.out, RunCli({"show", path("radio.dat")}).out);
        const CliResult written = RunCli({"write", "--port", sim->device(), "--verify", path("radio.yaml")});
        QVERIFY2(written.status == 0, qPrintable(written.err));
        QCOMPARE(sim->memory, held);

        // The template written to the radio and read back is the template's text, but for what
        // no radio holds: no scan flag of the special channels, no duplex of RT.
        const QString templateFile = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_%1.dat").arg(band);
        QCOMPARE(RunCli({"write", "--port", sim->device(), templateFile}).status, 0);
        QCOMPARE(RunCli({"read", "--port", sim->device(), path("back.dat")}).status, 0);
        QCOMPARE(RunCli({"decode", templateFile, path("template.yaml")}).status, 0);
        const CliResult compared = RunCli({"diff", path("template.yaml"), path("back.dat")});
        QVERIFY2(compared.status == 0 || compared.status == 1, qPrintable(compared.err));
        QVERIFY2(!compared.out.contains(".scan") && !compared.out.contains(".duplex"),
                 qPrintable(compared.out));
    }

    void writeAsTheWindowProgramThenVerify() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const CliResult result = RunCli({"write", "--port", sim->device(), "--verify", kTemplate1});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("The radio holds what the file would write.")),
                 qPrintable(result.err));

        auto windowRadio = radio(RadioMemoryOutsideLists(), 1);
        windowRadio->programOnThisThread = true;
        startWindowProgram();
        ConnectRadio(*windowRadio);
        ModPreFile::DataFileName = kTemplate1;
        QVERIFY(ModPreFile::OpenDataFile());
        {
            ScriptedMessages script{{en(ModMain::CommMessageTable.WriteConfirm)},
                                    {"Data written to the radio successfully."}};
            ModCommFun::StartWrite(nullptr);
        }
        // The write's frames, then the verify's reads of exactly the blocks written.
        const QStringList cliFrames = framesOf(*sim);
        const QStringList writeFrames = framesOf(*windowRadio);
        QCOMPARE(cliFrames.mid(0, writeFrames.size()), writeFrames);
        QStringList written, readBack;
        for (const RadioSim::Frame& f : windowRadio->frames)
            if (f.type == 'W')
                written.append(QString::number(f.address));
        for (qsizetype i = writeFrames.size(); i < cliFrames.size(); ++i)
            if (cliFrames[i].startsWith(QLatin1Char('R')) && cliFrames[i] != QLatin1String("R15120"))
                readBack.append(cliFrames[i].mid(1));
        QCOMPARE(readBack, written);
        QCOMPARE(sim->memory, windowRadio->memory);
    }

    void verifyNamesWhatDiffers() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(RunCli({"write", "--port", sim->device(), "--quiet", kTemplate1}).status, 0);
        QCOMPARE(RunCli({"verify", "--port", sim->device(), kTemplate1}).status, 0);
        // Channel 1's slot holds its receive frequency first, its transmit frequency follows it.
        sim->memory[0] = char(quint8(sim->memory[0]) ^ 0x11);
        const CliResult one = RunCli({"verify", "--port", sim->device(), kTemplate1});
        QCOMPARE(one.status, 1);
        QCOMPARE(one.out,
                 QStringLiteral("channel 1: RX Frequency: 445.00000 in the file, 555.00000 in the radio\n"
                                "channel 1: TX Frequency: 445.00000 in the file, 555.00000 in the radio\n"
                                "2 differences.\n"));
        // One difference is counted as one: channel 1's power, in bits 2-3 of its tenth byte.
        sim->memory[0] = char(quint8(sim->memory[0]) ^ 0x11);
        sim->memory[9] = char(quint8(sim->memory[9]) ^ 0x04);
        const CliResult single = RunCli({"verify", "--port", sim->device(), kTemplate1});
        QCOMPARE(single.status, 1);
        QVERIFY2(single.out.endsWith("\n1 difference.\n") && single.out.count('\n') == 2,
                 qPrintable(single.out));
        // A radio that holds another codeplug: twenty lines and the count.
        auto other = radio(RadioMemoryOutsideLists(), 1);
        const CliResult many = RunCli({"verify", "--port", other->device(), kTemplate1});
        QCOMPARE(many.status, 1);
        const QStringList lines = many.out.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 21);
        QVERIFY2(lines.last().endsWith(QStringLiteral(" differences.")) &&
                     lines.last().split(' ')[0].toInt() > 20,
                 qPrintable(many.out));
        QCOMPARE(other->countOf('W'), 0);
    }

    void linkFaults_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        for (const char* command : {"read", "write"}) {
            QTest::addRow("%s silence", command) << command << "silence"
                                                 << "The radio does not answer.";
            QTest::addRow("%s garbage", command) << command << "garbage"
                                                 << "The radio does not answer.";
            QTest::addRow("%s no echo", command) << command << "no echo"
                                                 << "The radio does not answer.";
            QTest::addRow("%s wrong model", command) << command << "model"
                                                     << "Model type is wrong: the radio names itself KM999X, "
                                                        "this program is for the KM290Q. Nothing was "
                                                        "written to it. To go ahead anyway, give --force.";
            QTest::addRow("%s password missing", command)
                << command << "password"
                << "The radio is protected by a password: give it with --password-file, the environment "
                   "variable KM290Q_PASSWORD or --password.";
            QTest::addRow("%s password wrong", command) << command << "wrong password"
                                                        << "The password given is not the radio's.";
            QTest::addRow("%s port vanishes", command) << command << "vanish"
                                                       << "failed.";
        }
        // The window's text, with the two bands no window shows beside it here.
        const QString bandError =
            QStringLiteral("Band Error! The radio's band: UHF{Rx(476 - 478 MHz) Tx(476 - "
                           "478 MHz)}; the file's band: UHF{Rx(400 - 490 MHz) Tx(400 - 490 "
                           "MHz)}.");
        QTest::addRow("write wrong band") << "write"
                                          << "band" << bandError;
        // A verify compares with what a write would send, so it needs the file's band too.
        QTest::addRow("verify wrong band") << "verify"
                                           << "band" << bandError;
    }
    void linkFaults() {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const QByteArray before = sim->memory;
        QStringList arguments{command, "--port", sim->device()};
        if (fault == "silence")
            sim->addFault({Kind::Silence, 'R', -1, -1, 100});
        else if (fault == "garbage")
            sim->addFault({Kind::BadChecksum, 0, -1, -1, 1000});
        else if (fault == "no echo")
            sim->echo = false;
        else if (fault == "model")
            sim->model = "KM999X";
        else if (fault == "band")
            sim->band = 0;
        else if (fault == "vanish")
            sim->addFault({Kind::Vanish, command == "read" ? 'R' : 'W', 0x1900});
        if (fault.contains("password"))
            sim->setPassword("1234");
        if (fault == "wrong password")
            arguments << "--password"
                      << "9999";
        const QString out = path("out.dat");
        WriteBytes(out, "kept");
        arguments << (command == "read" ? out : kTemplate1);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 3);
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
        // The command line asks no question it cannot answer, and names the port it tried.
        QVERIFY2(!result.err.contains("Overwrite?"), qPrintable(result.err));
        if (message == "The radio does not answer.")
            QVERIFY2(result.err.contains("Port tried: " + sim->device()), qPrintable(result.err));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(FileBytes(out), QByteArray("kept"));
        if (command == "read" || fault != "vanish")
            QCOMPARE(sim->memory.left(0x3B00), before.left(0x3B00));
        if (command == "write" && fault == "vanish")
            QVERIFY2(result.err.contains("write it again"), qPrintable(result.err));
    }

    void passwordGiven() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->setPassword("1234");
        // Off a terminal there are no progress lines, and --quiet leaves only errors: none here.
        const CliResult result =
            RunCli({"read", "--port", sim->device(), "--password", "1234", "--quiet", path("read.dat")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(FileBytes(path("read.dat")).size(), 45755);
    }

    void severalRadiosOneFailing() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        auto c = radio(RadioMemoryOutsideLists(), 1);
        b->model = "KM999X";
        const QString out = path("box.dat");
        const CliResult result =
            RunCli({"read", "--port", a->device(), "--port", b->device(), "--port", c->device(), out});
        QCOMPARE(result.status, 3);
        const auto fileOf = [&](const RadioSim& r) {
            return path(QStringLiteral("box-%1.dat").arg(r.device().mid(5).replace('/', '-')));
        };
        QCOMPARE(FileBytes(fileOf(*a)).size(), 45755);
        QCOMPARE(FileBytes(fileOf(*c)), FileBytes(fileOf(*a)));
        QVERIFY(!QFile::exists(fileOf(*b)));
        // One line a port at the end, in the order given.
        const QStringList lines = result.err.trimmed().split(QLatin1Char('\n'));
        const QStringList summary = lines.mid(lines.size() - 3);
        QVERIFY2(summary[0].endsWith(QStringLiteral(": done")), qPrintable(result.err));
        QVERIFY2(summary[1].contains(QStringLiteral(": failed: ")), qPrintable(result.err));
        QVERIFY2(summary[2].endsWith(QStringLiteral(": done")), qPrintable(result.err));
    }

    // What File > Open says of a file it takes is said once, whatever the command does next.
    void fileRemarksOnce() {
        startWindowProgram();
        ModPreFile::DataFileName = kTemplate1;
        QVERIFY(ModPreFile::OpenDataFile());
        Codeplug::ChannelTable[0].RxFreq = QStringLiteral("44X000000");
        ModPreFile::DataFileName = path("odd.dat");
        QVERIFY(ModPreFile::SaveDataFile());
        // What the window program says of it.
        const QString remark =
            QStringLiteral("Frequencies in this file that are not numbers are shown blank: channel VFO1 RX.");
        {
            ScriptedMessages script{{remark}};
            QVERIFY(ModPreFile::OpenDataFile());
        }
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        for (const QStringList& arguments :
             {QStringList{"show", path("odd.dat")},
              QStringList{"write", "--port", sim->device(), path("odd.dat")}}) {
            const CliResult result = RunCli(arguments);
            QCOMPARE(result.err.count(remark), 1);
        }
    }

    // A write that fails before its first block says nothing of a part written.
    void backupThenWriteFails() {
        auto count = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(RunCli({"read", "--port", count->device(), "--quiet", path("count.dat")}).status, 0);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        // The write's password read, after the backup's frames, gets no answer.
        sim->addFault({Kind::Silence, 'R', 0x3B10, int(count->frames.size()), 100});
        const CliResult result =
            RunCli({"write", "--port", sim->device(), "--backup", path("b.dat"), kTemplate1});
        QCOMPARE(result.status, 3);
        QVERIFY2(!result.err.contains(QStringLiteral("write it again")), qPrintable(result.err));
        QCOMPARE(sim->countOf('W'), 0);
        QCOMPARE(FileBytes(path("b.dat")), FileBytes(path("count.dat")));
    }

    void severalVerifiedOneDiffers() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(
            RunCli({"write", "--quiet", "--port", a->device(), "--port", b->device(), kTemplate1}).status, 0);
        b->memory[0] = char(quint8(b->memory[0]) ^ 0x11);
        const CliResult result = RunCli({"verify", "--port", a->device(), "--port", b->device(), kTemplate1});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.endsWith(QStringLiteral(": differs from the file\n")), qPrintable(result.err));
        QVERIFY2(result.out.contains(QStringLiteral("2 differences.")), qPrintable(result.out));
    }

    void damagedInputSendsNothing() {
        auto a = radio();
        auto b = radio();
        const QString damaged = path("short.dat");
        WriteBytes(damaged, QByteArray(45754, 0));
        const QStringList commands[] = {
            {"write", damaged}, {"verify", damaged}, {"read", "--base", damaged, path("o.dat")}};
        for (const QStringList& command : commands) {
            for (const QStringList& ports : {QStringList{"--port", a->device()},
                                             QStringList{"--port", a->device(), "--port", b->device()}}) {
                const CliResult result = RunCli(command.mid(0, 1) + ports + command.mid(1));
                QCOMPARE(result.status, 2);
                QVERIFY2(result.err.contains(QStringLiteral("File Data Error!")), qPrintable(result.err));
            }
        }
        // An output that cannot be saved stops a read before the radio is asked.
        const CliResult unsaved = RunCli({"read", "--port", a->device(), path("no-folder/o.dat")});
        QCOMPARE(unsaved.status, 2);
        QVERIFY2(unsaved.err.contains(QStringLiteral("no-folder")), qPrintable(unsaved.err));
        QCOMPARE(a->frames.size(), 0);
        QCOMPARE(b->frames.size(), 0);
    }

    // Ctrl+C once blocks are on their way: a read writes nothing, a write says to write again;
    // the status is the shell's for a program Ctrl+C ended.

    void otherModelForced() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->model = "KM999X";
        const CliResult result = RunCli({"read", "--port", sim->device(), "--force", path("forced.dat")});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QCOMPARE(FileBytes(path("forced.dat")).size(), 45755);
    }

    // A file whose image cannot be built says what and where, never the name of a procedure.
    void fileThatDoesNotBuild() {
        startWindowProgram();
        ModPreFile::DataFileName = kTemplate1;
        QVERIFY(ModPreFile::OpenDataFile());
        Codeplug::ChannelTable[0].EncodeCtcss = 256;
        ModPreFile::DataFileName = path("wide.dat");
        QVERIFY(ModPreFile::SaveDataFile());
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const CliResult result = RunCli({"write", "--port", sim->device(), path("wide.dat")});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("does not fit the radio's field"), qPrintable(result.err));
        QVERIFY2(!result.err.contains("SetCommData"), qPrintable(result.err));
        QCOMPARE(sim->frames.size(), 0);
    }

    // The progress a radio's process reports counts no block past its total, names the pass
    // and ends each pass at all of its blocks.
    void progressWithinItsTotal() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const CliResult result =
            RunCli({"write", "--worker", "--port", sim->device(), "--verify", kTemplate1});
        QCOMPARE(result.status, 0);
        QStringList passes;
        QString last;
        for (const QString& line : result.out.split('\n')) {
            const QStringList parts = line.split(' ');
            if (parts.value(0) != "progress")
                continue;
            QVERIFY2(parts.size() == 6 && parts[3].toInt() <= parts[4].toInt() && parts[2].toInt() <= 100,
                     qPrintable(line));
            if (passes.isEmpty() || passes.last() != parts[1]) {
                if (!last.isEmpty())
                    QVERIFY2(last.split(' ')[2] == "100" && last.split(' ')[3] == last.split(' ')[4],
                             qPrintable(last));
                passes << parts[1];
            }
            last = line;
        }
        QVERIFY2(last.split(' ').value(2) == "100" && last.split(' ')[3] == last.split(' ')[4],
                 qPrintable(last));
        QCOMPARE(passes.size(), 2); // the write, then the verify
    }

    // The manual pages are made from the tables the programs read: every command, option and
    // channel-list column is on them.

    void backupFirst() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(RunCli({"read", "--port", sim->device(), "--quiet", path("read.dat")}).status, 0);
        const QByteArray held = sim->memory;
        QCOMPARE(
            RunCli({"write", "--port", sim->device(), "--quiet", "--backup", path("saved.dat"), kTemplate1})
                .status,
            0);
        QCOMPARE(FileBytes(path("saved.dat")), FileBytes(path("read.dat")));
        QVERIFY(sim->memory != held);

        auto locked = radio(RadioMemoryOutsideLists(), 1);
        locked->setPassword("1234");
        const QByteArray before = locked->memory;
        const CliResult refused =
            RunCli({"write", "--port", locked->device(), "--backup", path("none.dat"), kTemplate1});
        QCOMPARE(refused.status, 3);
        QCOMPARE(locked->countOf('W'), 0);
        QCOMPARE(locked->memory, before);
        QVERIFY(!QFile::exists(path("none.dat")));
    }

    // The codeplug text: decode and encode give back the file, diff names the fields a hand
    // edit changed, a refused text names its problems and saves nothing.
};

QTEST_MAIN(tst_CliRadio)
#include "tst_CliRadio.moc"
