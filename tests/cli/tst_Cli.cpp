// The command-line program, run as a user's script runs it: its own process with no display
// in the environment, against simulated radios on pseudo-terminals. Where it must do what
// the window program does, the window program's own path runs in this process beside it.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/csv/ChannelCsv.h"
#include "link/ModCommFun.h"
#include "link/ModCommSpeed.h"
#include "platform/ProgramFolder.h"
#include "support/BandFixture.h"
#include "support/ByteNames.h"
#include "support/CliRun.h"
#include "support/FileFailures.h"
#include "support/LinkFixture.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>

using Fault = RadioSim::Fault;
using Kind = RadioSim::FaultKind;

namespace {
const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");

using Result = CliResult;

// Runs the program to its end while this process's radios answer it. `whileRunning` runs
// once the program has started. With `signalsBlocked` the program starts with Ctrl+C and
// SIGTERM blocked, so that one sent at once waits for the program to take it.
Result run(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning = {},
           const QString& lang = QStringLiteral("C.UTF-8"), bool signalsBlocked = false) {
    return RunCli(arguments, whileRunning, lang, signalsBlocked);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The frames a radio received, as one comparable text.
QStringList framesOf(const RadioSim& radio) {
    QStringList list;
    for (const RadioSim::Frame& f : radio.frames)
        list.append(QStringLiteral("%1%2").arg(QLatin1Char(f.type)).arg(f.address));
    return list;
}

// The process the program started for the radio on `device`.
pid_t radioProcess(qint64 program, const QString& device) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = fileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        const QByteArray commandLine = fileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (fields.size() > 1 && fields[1].toLongLong() == program && commandLine.contains(device.toUtf8()))
            return pid;
    }
    return 0;
}

QString en(const ModMain::Bilingual& text) {
    return text[1];
}
} // namespace

class tst_Cli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    std::unique_ptr<RadioSim> radio(const QByteArray& memory = RadioMemoryOutsideLists(), int band = 0) {
        auto sim = std::make_unique<RadioSim>();
        sim->programOnThisThread = false;
        sim->memory = memory;
        sim->band = band;
        return sim;
    }

    // The window program's start: the run's constants and its default document.
    void startWindowProgram() {
        ModMain::PrepareConstants();
        ModFunLang::UseLanguage(1);
        ResetLinkState();
        ModMain::PrepareDocument();
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(CliProgram()));
        // The window program's path in this process reads the same language files and
        // templates as the command line beside them.
        ProgramFolder::setPath(QStringLiteral(KM_BINARY_DIR));
    }
    void cleanupTestCase() { ProgramFolder::setPath(QString()); }

    void withoutRadio_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString damaged = dir.filePath(QStringLiteral("damaged.dat"));
        writeBytes(damaged, QByteArray(1000, 'x'));
        QProcess::execute(QStringLiteral("mkfifo"), {path("fifo")});
        QTest::newRow("help") << QStringList{"--help"} << 0 << "km290q-cli verify --port PORT"
                              << "";
        QTest::newRow("command help") << QStringList{"write", "--help"} << 0 << "--backup SAVED.dat"
                                      << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "km290q-cli 1."
                                 << "";
        QTest::newRow("no command") << QStringList{} << 2 << ""
                                    << "No command given.";
        QTest::newRow("unknown command") << QStringList{"erase"} << 2 << ""
                                         << "Unknown command \"erase\".";
        QTest::newRow("unknown option") << QStringList{"show", "--fast", kTemplate1} << 2 << ""
                                        << "Unknown option \"--fast\" for show.";
        QTest::newRow("missing value") << QStringList{"read", "out.dat", "--port"} << 2 << ""
                                       << "The option --port needs a value.";
        QTest::newRow("missing port") << QStringList{"read", "out.dat"} << 2 << ""
                                      << "read needs --port.";
        QTest::newRow("missing file") << QStringList{"show"} << 2 << ""
                                      << "show needs 1 file(s).";
        QTest::newRow("show") << QStringList{"show", kTemplate1} << 0 << "UHF{Rx(400 - 490 MHz)"
                              << "";
        QTest::newRow("show damaged")
            << QStringList{"show", damaged} << 2 << ""
            << "File Data Error!\n" + damaged + "\n1,000 bytes, a data file has 45,755";
        QTest::newRow("show missing") << QStringList{"show", path("none.dat")} << 2 << ""
                                      << "none.dat";
        QTest::newRow("no such port name") << QStringList{"info", "--port", "COM250"} << 3 << ""
                                           << "Cannot open the serial port.";
        QTest::newRow("no such port name, the ports there are")
            << QStringList{"info", "--port", "COM250"} << 3 << ""
            << "There is no port COM250. ";
        QTest::newRow("port is /dev/null")
            << QStringList{"info", "--port", "/dev/null"} << 3 << ""
            << "Cannot open the serial port. Check that the cable is plugged in and "
               "that no other program uses the port.\n/dev/null is a device, but not "
               "a serial port.";
        QTest::newRow("port is a folder") << QStringList{"info", "--port", dir.path()} << 3 << ""
                                          << dir.path() + " is a folder, not a serial port.";
        QTest::newRow("port is a FIFO") << QStringList{"info", "--port", path("fifo")} << 3 << ""
                                        << path("fifo") + " is a FIFO (named pipe), not a serial port.";
        QTest::newRow("no such device") << QStringList{"info", "--port", "/dev/km290q-none"} << 3 << ""
                                        << "the device is not there";
    }
    void withoutRadio() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Result result = run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    }

    // A file a command writes is never one it reads or another it writes, a backup never
    // replaces a file and a port serves one radio: each refused before anything is sent.
    void refusedBeforeAnything_data() {
        QTest::addColumn<QStringList>(
            "arguments"); // {P}, {Q} radios' ports ({q} as files name it), {D} a folder
        QTest::addColumn<QString>("err");
        const QString same = QStringLiteral("are the same file");
        const QString exists = QStringLiteral("exists: a backup never replaces a file");
        QTest::newRow("backup is the input")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/in.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, ./")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/./in.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, a link")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/link.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, a folder link")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/folder-link/in.dat", "{D}/in.dat"}
            << same;
        QTest::newRow("backup exists")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/old.dat", "{D}/in.dat"} << exists;
        QTest::newRow("a port's backup exists")
            << QStringList{"write", "--port", "{P}", "--port", "{Q}", "--backup", "{D}/box.dat", "{D}/in.dat"}
            << exists;
        QTest::newRow("export over its input") << QStringList{"export", "{D}/in.dat", "{D}/in.dat"} << same;
        QTest::newRow("decode over its input") << QStringList{"decode", "{D}/in.dat", "{D}/link.dat"} << same;
        QTest::newRow("encode over its base")
            << QStringList{"encode", "{D}/list.csv", "{D}/in.dat", "--base", "{D}/in.dat"} << same;
        QTest::newRow("import over its list")
            << QStringList{"import", "{D}/in.dat", "{D}/list.csv", "{D}/list.csv"} << same;
        QTest::newRow("read over the output of another port")
            << QStringList{"read",   "--port", "{P}",        "--base", "{D}/box-{q}.dat",
                           "--port", "{Q}",    "{D}/box.dat"}
            << same;
        // A rename would put a file in its place, as it would over /dev/null for root.
        const QString noFile = QStringLiteral("It is no ordinary file but a device, a FIFO or a socket");
        QTest::newRow("export over a FIFO") << QStringList{"export", "{D}/in.dat", "{D}/fifo"} << noFile;
        QTest::newRow("read over a FIFO") << QStringList{"read", "--port", "{P}", "{D}/fifo"} << noFile;
        QTest::newRow("import over a link to a FIFO")
            << QStringList{"import", "{D}/in.dat", "{D}/list.csv", "{D}/fifo-link"} << noFile;
        // Read, it would wait for a writer for ever, past Ctrl+C.
        QTest::newRow("show of a FIFO") << QStringList{"show", "{D}/fifo"} << noFile;
        QTest::newRow("write of a FIFO") << QStringList{"write", "--port", "{P}", "{D}/fifo"} << noFile;
        QTest::newRow("import of a FIFO")
            << QStringList{"import", "{D}/in.dat", "{D}/fifo-link", "{D}/out.dat"} << noFile;
        QTest::newRow("same port twice")
            << QStringList{"info", "--port", "{P}", "--port", "{P}"} << "name the same port";
        QTest::newRow("same port through a link")
            << QStringList{"info", "--port", "{P}", "--port", "{D}/port-link"} << "name the same port";
        QTest::newRow("an option as a value") << QStringList{"info", "--port", "--json"}
                                              << "The option --port needs a value, not the option --json";
    }
    void refusedBeforeAnything() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        auto p = radio();
        auto q = radio();
        QTemporaryDir folder;
        const QString d = folder.path();
        QVERIFY(QFile::copy(kTemplate1, d + "/in.dat"));
        QVERIFY(QFile::link(d + "/in.dat", d + "/link.dat"));
        QVERIFY(QFile::link(d, d + "/folder-link"));
        QVERIFY(QFile::link(p->device(), d + "/port-link"));
        const QString qLabel = q->device().mid(5).replace('/', '-');
        writeBytes(d + "/old.dat", "old");
        writeBytes(d + "/box-" + qLabel + ".dat", "old");
        writeBytes(d + "/list.csv", "Location,Name\n1,A\n");
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/fifo").constData(), 0600), 0);
        QVERIFY(QFile::link(d + "/fifo", d + "/fifo-link"));
        for (QString& argument : arguments)
            argument.replace("{P}", p->device())
                .replace("{Q}", q->device())
                .replace("{q}", qLabel)
                .replace("{D}", d);
        const Result result = run(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QCOMPARE(p->frames.size(), 0);
        QCOMPARE(q->frames.size(), 0);
        QCOMPARE(fileBytes(d + "/in.dat"), fileBytes(kTemplate1));
        QCOMPARE(fileBytes(d + "/old.dat"), QByteArray("old"));
        QCOMPARE(fileBytes(d + "/box-" + qLabel + ".dat"), QByteArray("old"));
        QCOMPARE(fileBytes(d + "/list.csv"), QByteArray("Location,Name\n1,A\n"));
        QVERIFY(!QFileInfo(d + "/fifo").isFile()); // still the FIFO
    }

    // A name that is not UTF-8 is refused before anything is read, written or sent: Qt's text
    // of it names another file. {D} is a folder holding in.dat, list.csv, "\xE9t\xE9.dat",
    // link.csv (a link to "\xE9.csv") and the folder "\xE9"; {P} and {Q} radios' ports.
    void namesNotUtf8_data() {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("folder"); // run from {D}/folder; empty: from the test's own
        QTest::addColumn<QString>("err");
        const QByteArray latin = "{D}/\xe9.dat";
        QTest::newRow("export to it") << QByteArrayList{"export", "{D}/in.dat", "{D}/\xe9t\xe9.csv"}
                                      << QByteArray() << "The name \"{D}/\\xE9t\\xE9.csv\" is not UTF-8 text";
        QTest::newRow("show an existing file") << QByteArrayList{"show", "{D}/\xe9t\xe9.dat"} << QByteArray()
                                               << "\\xE9t\\xE9.dat\" is not UTF-8";
        QTest::newRow("import's list")
            << QByteArrayList{"import", "{D}/in.dat", "{D}/\xe9.csv", "{D}/out.dat"} << QByteArray()
            << "is not UTF-8 text";
        QTest::newRow("import's output") << QByteArrayList{"import", "{D}/in.dat", "{D}/list.csv", latin}
                                         << QByteArray() << "is not UTF-8 text";
        QTest::newRow("backup") << QByteArrayList{"write", "--port", "{P}", "--backup", latin, "{D}/in.dat"}
                                << QByteArray() << "is not UTF-8 text";
        QTest::newRow("read's base")
            << QByteArrayList{"read", "--port", "{P}", "--base", "{D}/\xe9t\xe9.dat", "{D}/out.dat"}
            << QByteArray() << "is not UTF-8 text";
        QTest::newRow("several ports' names")
            << QByteArrayList{"read", "--port", "{P}", "--port", "{Q}", latin} << QByteArray()
            << "is not UTF-8 text";
        QTest::newRow("a port") << QByteArrayList{"info", "--port", "/dev/tty\xe9"} << QByteArray()
                                << "\"/dev/tty\\xE9\" is not UTF-8 text";
        QTest::newRow("a link to one") << QByteArrayList{"export", "{D}/in.dat", "{D}/link.csv"}
                                       << QByteArray() << "\"{D}/link.csv\" is a link to \"\\xE9.csv\"";
        QTest::newRow("from a folder so named") << QByteArrayList{"export", "in.dat", "out.csv"}
                                                << QByteArray("\xe9") << "The current folder \"{D}/\\xE9\"";
        QTest::newRow("several ports' names in a folder so named")
            << QByteArrayList{"read", "--port", "{P}", "--port", "{Q}", "box.dat"} << QByteArray("\xe9")
            << "The current folder";
    }
    void namesNotUtf8() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, folder);
        QFETCH(QString, err);
        auto p = radio();
        auto q = radio();
        ByteNames::TemporaryFolder temporary;
        const QByteArray d = temporary.path();
        const QByteArray dat = fileBytes(kTemplate1);
        ByteNames::WriteFile(d + "/in.dat", dat);
        ByteNames::WriteFile(d + "/list.csv", "Location,Name\n1,A\n");
        ByteNames::WriteFile(d + "/\xe9t\xe9.dat", dat);
        ByteNames::MakeLink("\xe9.csv", d + "/link.csv");
        ByteNames::MakeFolder(d + "/\xe9");
        ByteNames::WriteFile(d + "/\xe9/in.dat", dat);
        const auto before = ByteNames::Snapshot(d);
        for (QByteArray& argument : arguments)
            argument.replace("{P}", p->device().toUtf8())
                .replace("{Q}", q->device().toUtf8())
                .replace("{D}", d);
        const Result result = RunCliWithBytes(arguments, folder.isEmpty() ? folder : d + '/' + folder);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err.replace("{D}", temporary.text())), qPrintable(result.err));
        QVERIFY2(result.err.contains("Nothing was done, nothing was sent to any radio."),
                 qPrintable(result.err));
        QCOMPARE(p->frames.size(), 0);
        QCOMPARE(q->frames.size(), 0);
        QCOMPARE(ByteNames::Snapshot(d), before);
    }

    // Written over its input only once the whole command has succeeded, where a user asks it.
    void writtenOverTheInput() {
        const QString in = path("self.dat");
        QVERIFY(QFile::copy(kTemplate1, in));
        QVERIFY(QFile::setPermissions(in, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(run({"export", in, path("self.csv")}).status, 0);
        QCOMPARE(run({"import", in, path("self.csv"), in}).status, 0);
        QCOMPARE(fileBytes(in), fileBytes(kTemplate1));
        // A read into the file it starts from keeps the file when the radio fails.
        auto silent = radio();
        silent->addFault({Kind::Silence, 0, -1, -1, 1000});
        QCOMPARE(run({"read", "--port", silent->device(), "--base", in, in}).status, 3);
        QCOMPARE(fileBytes(in), fileBytes(kTemplate1));
    }

    // Every command answers --version and --help, whatever else is given.
    void versionOfEveryCommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("read") << QStringList{"read", "--version"};
        QTest::newRow("write with a port") << QStringList{"write", "--port", "/dev/null", "--version"};
        QTest::newRow("ports") << QStringList{"ports", "--version"};
    }
    void versionOfEveryCommand() {
        QFETCH(QStringList, arguments);
        const Result result = run(arguments);
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.startsWith("km290q-cli 1."), qPrintable(result.out));
    }

    // An unedited export goes back in unchanged; a refused row saves nothing; an output that
    // cannot be written claims no change.
    void channelLists() {
        const QString list = path("list.csv");
        QCOMPARE(run({"export", kTemplate1, list}).status, 0);
        const Result back = run({"import", kTemplate1, list, path("back.dat"), "--replace"});
        QCOMPARE(back.status, 0);
        QCOMPARE(fileBytes(path("back.dat")), fileBytes(kTemplate1));

        writeBytes(path("one.csv"), "Location,Frequency\n1,446.2\n");
        const Result saved = run({"import", kTemplate1, path("one.csv"), path("one.dat")});
        QCOMPARE(saved.status, 0);
        QVERIFY2(saved.err.contains("Channels set (1)"), qPrintable(saved.err));
        QVERIFY(QFile::copy(path("one.dat"), path("one-saved.dat")));
        Result unsaved;
        {
            const FileSizeLimit full(1000); // inherited by the program: its save stops part way
            unsaved = run({"import", kTemplate1, path("one.csv"), path("one.dat")});
        }
        QCOMPARE(unsaved.status, 2);
        QVERIFY2(unsaved.err.startsWith("The file cannot be written:"), qPrintable(unsaved.err));
        QCOMPARE(fileBytes(path("one.dat")), fileBytes(path("one-saved.dat")));

        writeBytes(path("bad.csv"), "Location,Frequency\n7,512.0\n8,abc\n");
        const Result refused = run({"import", kTemplate1, path("bad.csv"), path("refused.dat")});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("row 2, Frequency \"512.0\"")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("row 3, Frequency \"abc\"")), qPrintable(refused.err));
        QVERIFY(!QFile::exists(path("refused.dat")));

        writeBytes(path("binary.csv"), QByteArray("\x00\x01\x02\xff", 4));
        QCOMPARE(run({"import", kTemplate1, path("binary.csv"), path("refused.dat")}).status, 2);
        QVERIFY(!QFile::exists(path("refused.dat")));
    }

    // A list numbered from 0 is refused by Location and goes in with --from; a --from that is no
    // channel number is bad use.
    void channelListFrom_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("by Location") << QStringList{} << 2 << "--from N on the command line";
        QTest::newRow("--from 5") << QStringList{"--from", "5"} << 0 << "Channels added (2): 5, 6";
        QTest::newRow("--from 0") << QStringList{"--from", "0"} << 2
                                  << "--from takes a channel number, 1-200: \"0\"";
        QTest::newRow("--from x") << QStringList{"--from", "x"} << 2
                                  << "--from takes a channel number, 1-200: \"x\"";
    }
    void channelListFrom() {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        writeBytes(path("zero.csv"), "Location,Frequency\n0,446.1\n1,446.2\n");
        QFile::remove(path("placed.dat"));
        const Result result =
            run(QStringList{"import", kTemplate1, path("zero.csv"), path("placed.dat")} + options);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(QFile::exists(path("placed.dat")), status == 0);
    }

    void showReadsAsTheWindow() {
        const Result result = run({"show", kTemplate1});
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains(QRegularExpression(QStringLiteral("\\nCH +RX Frequency"))),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains(QRegularExpression(QStringLiteral("\\nVFO1 +445\\.00000"))),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains(QStringLiteral("\nSquelch level A: ")), qPrintable(result.out));
    }

    void messagesFollowTheLocale() {
        const Result result = run({"info", "--port", "/dev/km290q-none"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.contains(QStringLiteral("无法打开 /dev/km290q-none：设备不存在")),
                 qPrintable(result.err));
        const Result help = run({"write", "--help"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("用法：km290q-cli write")), qPrintable(help.out));
        writeBytes(path("short.dat"), QByteArray(45754, 0));
        const Result damaged = run({"show", path("short.dat")}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(damaged.status, 2);
        QVERIFY2(damaged.err.contains(QStringLiteral("45,754 字节，数据文件应为 45,755 字节")),
                 qPrintable(damaged.err));
    }

    void portsAsJson() {
        const Result result = run({"ports", "--json"});
        QCOMPARE(result.status, 0);
        const QJsonDocument json = QJsonDocument::fromJson(result.out.toUtf8());
        QVERIFY(json.isArray());
        for (const QJsonValue& port : json.array())
            QVERIFY(port.toObject().contains(QStringLiteral("device")));
    }

    void infoOfTheRadio() {
        auto sim = radio();
        const Result text = run({"info", "--port", sim->device()});
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.contains(QStringLiteral("Radio Type: ")), qPrintable(text.out));
        const Result json = run({"info", "--port", sim->device(), "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QVERIFY2(object.contains(QStringLiteral("Serial Number")), qPrintable(json.out));
        QCOMPARE(text.out.count(QLatin1Char('\n')), object.size());
        // Scripts read the same keys in every language; the lines a person reads follow it.
        const Result chinese =
            run({"info", "--port", sim->device(), "--json"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(QJsonDocument::fromJson(chinese.out.toUtf8()).object().keys(), object.keys());
        QVERIFY2(run({"info", "--port", sim->device()}, {}, QStringLiteral("zh_CN.UTF-8"))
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
        const Result result = run(arguments);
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
        QCOMPARE(fileBytes(path("cli.dat")), fileBytes(path("window.dat")));
    }

    void writeAsTheWindowProgramThenVerify() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const Result result = run({"write", "--port", sim->device(), "--verify", kTemplate1});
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
        QCOMPARE(run({"write", "--port", sim->device(), "--quiet", kTemplate1}).status, 0);
        QCOMPARE(run({"verify", "--port", sim->device(), kTemplate1}).status, 0);
        // Channel 1's slot holds its receive frequency first, its transmit frequency follows it.
        sim->memory[0] = char(quint8(sim->memory[0]) ^ 0x11);
        const Result one = run({"verify", "--port", sim->device(), kTemplate1});
        QCOMPARE(one.status, 1);
        QCOMPARE(one.out,
                 QStringLiteral("channel 1: RX Frequency: 445.00000 in the file, 555.00000 in the radio\n"
                                "channel 1: TX Frequency: 445.00000 in the file, 555.00000 in the radio\n"
                                "2 differences.\n"));
        // A radio that holds another codeplug: twenty lines and the count.
        auto other = radio(RadioMemoryOutsideLists(), 1);
        const Result many = run({"verify", "--port", other->device(), kTemplate1});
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
                << "The radio is protected by a password: give it with --password.";
            QTest::addRow("%s password wrong", command) << command << "wrong password"
                                                        << "The password given is not the radio's.";
            QTest::addRow("%s port vanishes", command) << command << "vanish"
                                                       << "failed.";
        }
        QTest::addRow("write wrong band") << "write"
                                          << "band"
                                          << "Band Error!";
        // A verify compares with what a write would send, so it needs the file's band too.
        QTest::addRow("verify wrong band") << "verify"
                                           << "band"
                                           << "Band Error!";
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
        writeBytes(out, "kept");
        arguments << (command == "read" ? out : kTemplate1);
        const Result result = run(arguments);
        QCOMPARE(result.status, 3);
        QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
        // The command line asks no question it cannot answer, and names the port it tried.
        QVERIFY2(!result.err.contains("Overwrite?"), qPrintable(result.err));
        if (message == "The radio does not answer.")
            QVERIFY2(result.err.contains("Port tried: " + sim->device()), qPrintable(result.err));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(fileBytes(out), QByteArray("kept"));
        if (command == "read" || fault != "vanish")
            QCOMPARE(sim->memory.left(0x3B00), before.left(0x3B00));
        if (command == "write" && fault == "vanish")
            QVERIFY2(result.err.contains("write it again"), qPrintable(result.err));
    }

    void passwordGiven() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->setPassword("1234");
        // Off a terminal there are no progress lines, and --quiet leaves only errors: none here.
        const Result result =
            run({"read", "--port", sim->device(), "--password", "1234", "--quiet", path("read.dat")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(fileBytes(path("read.dat")).size(), 45755);
    }

    void severalRadiosOneFailing() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        auto c = radio(RadioMemoryOutsideLists(), 1);
        b->model = "KM999X";
        const QString out = path("box.dat");
        const Result result =
            run({"read", "--port", a->device(), "--port", b->device(), "--port", c->device(), out});
        QCOMPARE(result.status, 3);
        const auto fileOf = [&](const RadioSim& r) {
            return path(QStringLiteral("box-%1.dat").arg(r.device().mid(5).replace('/', '-')));
        };
        QCOMPARE(fileBytes(fileOf(*a)).size(), 45755);
        QCOMPARE(fileBytes(fileOf(*c)), fileBytes(fileOf(*a)));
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
            const Result result = run(arguments);
            QCOMPARE(result.err.count(remark), 1);
        }
    }

    // A write that fails before its first block says nothing of a part written.
    void backupThenWriteFails() {
        auto count = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(run({"read", "--port", count->device(), "--quiet", path("count.dat")}).status, 0);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        // The write's password read, after the backup's frames, gets no answer.
        sim->addFault({Kind::Silence, 'R', 0x3B10, int(count->frames.size()), 100});
        const Result result = run({"write", "--port", sim->device(), "--backup", path("b.dat"), kTemplate1});
        QCOMPARE(result.status, 3);
        QVERIFY2(!result.err.contains(QStringLiteral("write it again")), qPrintable(result.err));
        QCOMPARE(sim->countOf('W'), 0);
        QCOMPARE(fileBytes(path("b.dat")), fileBytes(path("count.dat")));
    }

    void severalVerifiedOneDiffers() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(run({"write", "--quiet", "--port", a->device(), "--port", b->device(), kTemplate1}).status,
                 0);
        b->memory[0] = char(quint8(b->memory[0]) ^ 0x11);
        const Result result = run({"verify", "--port", a->device(), "--port", b->device(), kTemplate1});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.endsWith(QStringLiteral(": differs from the file\n")), qPrintable(result.err));
        QVERIFY2(result.out.contains(QStringLiteral("2 differences.")), qPrintable(result.out));
    }

    void damagedInputSendsNothing() {
        auto a = radio();
        auto b = radio();
        const QString damaged = path("short.dat");
        writeBytes(damaged, QByteArray(45754, 0));
        const QStringList commands[] = {
            {"write", damaged}, {"verify", damaged}, {"read", "--base", damaged, path("o.dat")}};
        for (const QStringList& command : commands) {
            for (const QStringList& ports : {QStringList{"--port", a->device()},
                                             QStringList{"--port", a->device(), "--port", b->device()}}) {
                const Result result = run(command.mid(0, 1) + ports + command.mid(1));
                QCOMPARE(result.status, 2);
                QVERIFY2(result.err.contains(QStringLiteral("File Data Error!")), qPrintable(result.err));
            }
        }
        // An output that cannot be saved stops a read before the radio is asked.
        const Result unsaved = run({"read", "--port", a->device(), path("no-folder/o.dat")});
        QCOMPARE(unsaved.status, 2);
        QVERIFY2(unsaved.err.contains(QStringLiteral("no-folder")), qPrintable(unsaved.err));
        QCOMPARE(a->frames.size(), 0);
        QCOMPARE(b->frames.size(), 0);
    }

    // Ctrl+C once blocks are on their way: a read writes nothing, a write says to write again;
    // the status is the shell's for a program Ctrl+C ended.
    void interrupted_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<char>("frame");
        QTest::newRow("read") << "read" << 'R';
        QTest::newRow("write") << "write" << 'W';
    }
    void interrupted() {
        QFETCH(QString, command);
        QFETCH(char, frame);
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->byteMs = 1.0;
        const QString out = path("interrupted.dat");
        writeBytes(out, "kept");
        bool sent = false;
        const QStringList arguments{command, "--port", sim->device(), command == "read" ? out : kTemplate1};
        const Result result = run(arguments, [&](QProcess& process) {
            QTRY_VERIFY_WITH_TIMEOUT(sim->countOf(frame) > 5, RadioSim::kHangMs);
            ::kill(pid_t(process.processId()), SIGINT);
            sent = true;
        });
        QVERIFY(sent);
        QCOMPARE(result.status, 130);
        QVERIFY2(result.err.contains(QStringLiteral("Interrupted.")), qPrintable(result.err));
        QCOMPARE(result.err.contains(QStringLiteral("write it again")), command == "write");
        QCOMPARE(fileBytes(out), QByteArray("kept"));
        QCOMPARE(sim->countOf('E'), 0);
    }

    // Ctrl+C or SIGTERM ends a command that talks to no radio too, and it writes nothing.
    void interruptedWithoutRadio_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("show, Ctrl+C") << "show" << SIGINT;
        QTest::newRow("export, SIGTERM") << "export" << SIGTERM;
        QTest::newRow("import, Ctrl+C") << "import" << SIGINT;
        QTest::newRow("import, SIGTERM") << "import" << SIGTERM;
    }
    void interruptedWithoutRadio() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QCOMPARE(run({"export", kTemplate1, path("whole.csv")}).status, 0);
        const QString out = path("interrupted-" + command);
        const QStringList arguments = command == "show" ? QStringList{"show", kTemplate1}
                                      : command == "export"
                                          ? QStringList{"export", kTemplate1, out}
                                          : QStringList{"import", kTemplate1, path("whole.csv"), out};
        const Result result = run(
            arguments, [&](QProcess& process) { ::kill(pid_t(process.processId()), signal); }, "C.UTF-8",
            true);
        QCOMPARE(result.status, 128 + signal);
        QVERIFY(!QFile::exists(out));
    }

    // A radio's process that is stopped is ended, and Ctrl+C still ends the whole run soon.
    void stoppedRadioProcess_data() {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("silent") << false;
        QTest::newRow("Ctrl+C") << true;
    }
    void stoppedRadioProcess() {
        QFETCH(bool, interrupt);
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        QElapsedTimer sinceInterrupt;
        const Result result = run({"read", "--port", a->device(), "--port", b->device(), path("stopped.dat")},
                                  [&](QProcess& process) {
                                      QTRY_VERIFY_WITH_TIMEOUT(a->countOf('R') > 3, RadioSim::kHangMs);
                                      const pid_t worker = radioProcess(process.processId(), a->device());
                                      QVERIFY(worker > 0);
                                      ::kill(worker, SIGSTOP);
                                      if (interrupt) {
                                          QTRY_VERIFY_WITH_TIMEOUT(b->countOf('E') > 0, RadioSim::kHangMs);
                                          sinceInterrupt.start();
                                          ::kill(pid_t(process.processId()), SIGINT);
                                      }
                                  });
        QCOMPARE(result.status, interrupt ? 130 : 3);
        if (interrupt)
            QVERIFY2(sinceInterrupt.elapsed() < 4000, qPrintable(QString::number(sinceInterrupt.elapsed())));
        const QString label = a->device().mid(5).replace('/', '-');
        QVERIFY2(result.err.contains(label + ": failed: "), qPrintable(result.err));
        QVERIFY2(result.err.contains(interrupt ? "did not stop when interrupted" : "gave no sign of life"),
                 qPrintable(result.err));
    }

    // A radio's process killed in the middle of a write: the summary says what ended it, that
    // the radio may hold part of the codeplug, and where its old codeplug is.
    void radioProcessKilledWhileWriting() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        const QString backup = path("killed.dat");
        const Result result =
            run({"write", "--port", a->device(), "--port", b->device(), "--backup", backup, kTemplate1},
                [&](QProcess& process) {
                    QTRY_VERIFY_WITH_TIMEOUT(a->countOf('W') > 3, RadioSim::kHangMs);
                    ::kill(radioProcess(process.processId(), a->device()), SIGKILL);
                });
        QCOMPARE(result.status, 3);
        const QString label = a->device().mid(5).replace('/', '-');
        const QString line = result.err.split('\n').filter(label + ": failed: ").value(0);
        QVERIFY2(line.contains("signal 9"), qPrintable(result.err));
        QVERIFY2(line.contains("write it again"), qPrintable(result.err));
        QVERIFY2(line.contains(QFileInfo(backup).completeBaseName() + "-" + label + ".dat"),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(b->device().mid(5).replace('/', '-') + ": done"),
                 qPrintable(result.err));
    }

    // The program killed while its radios are written: each radio's process finishes its
    // session instead of dying at its next line, and says so where the user reads it.
    void programKilledWhileWriting() {
        auto a = radio(RadioMemoryOutsideLists(), 1);
        auto b = radio(RadioMemoryOutsideLists(), 1);
        a->byteMs = 1.0;
        b->byteMs = 1.0;
        QProcess program;
        program.setProcessEnvironment(CliEnvironment());
        program.setStandardErrorFile(path("orphans.txt"));
        program.start(CliProgram(), {"write", "--port", a->device(), "--port", b->device(), kTemplate1});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(a->countOf('W') > 3 && b->countOf('W') > 3, RadioSim::kHangMs);
        program.kill();
        program.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(a->countOf('E') > 0 && b->countOf('E') > 0, RadioSim::kHangMs);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(path("orphans.txt")).count(": done\n") == 2, 10000);
        const QString said = QString::fromUtf8(fileBytes(path("orphans.txt")));
        QCOMPARE(said.count("The program that ran this radio's work has ended"), 2);
        QCOMPARE(a->memory, b->memory);
    }

    // A radio of another model is read and written when the user says so.
    void otherModelForced() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        sim->model = "KM999X";
        const Result result = run({"read", "--port", sim->device(), "--force", path("forced.dat")});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QCOMPARE(fileBytes(path("forced.dat")).size(), 45755);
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
        const Result result = run({"write", "--port", sim->device(), path("wide.dat")});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("does not fit the radio's field"), qPrintable(result.err));
        QVERIFY2(!result.err.contains("SetCommData"), qPrintable(result.err));
        QCOMPARE(sim->frames.size(), 0);
    }

    // The progress a radio's process reports counts no block past its total, names the pass
    // and ends each pass at all of its blocks.
    void progressWithinItsTotal() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        const Result result = run({"write", "--worker", "--port", sim->device(), "--verify", kTemplate1});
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
    void manualPages() {
        const QString cliPage = QString::fromUtf8(fileBytes(KM_BINARY_DIR "/generated/km290q-cli.1"));
        const QString windowPage = QString::fromUtf8(fileBytes(KM_BINARY_DIR "/generated/km290q.1"));
        const Result help = run({"--help"});
        for (const QString& line : help.out.split('\n').filter("  km290q-cli ")) {
            const QString command = line.split(' ', Qt::SkipEmptyParts).value(1);
            if (command.startsWith("--"))
                continue;
            QVERIFY2(cliPage.contains(".B " + command + "\n"), qPrintable(command));
            const Result commandHelp = run({command, "--help"});
            for (const QString& word :
                 commandHelp.out.split(QRegularExpression("\\s+")).filter(QRegularExpression("^--")))
                QVERIFY2(cliPage.contains(QString(word).replace('-', "\\-")),
                         qPrintable(command + " " + word));
        }
        for (const QString& column : ChannelCsv::ColumnNames()) {
            QVERIFY2(cliPage.contains(".B " + column + "\n"), qPrintable(column));
            QVERIFY2(windowPage.contains(".B " + column + "\n"), qPrintable(column));
        }
        QVERIFY(!cliPage.contains("generated:"));
    }

    // The backup is what a read saves; without it nothing is written.
    void backupFirst() {
        auto sim = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(run({"read", "--port", sim->device(), "--quiet", path("read.dat")}).status, 0);
        const QByteArray held = sim->memory;
        QCOMPARE(run({"write", "--port", sim->device(), "--quiet", "--backup", path("saved.dat"), kTemplate1})
                     .status,
                 0);
        QCOMPARE(fileBytes(path("saved.dat")), fileBytes(path("read.dat")));
        QVERIFY(sim->memory != held);

        auto locked = radio(RadioMemoryOutsideLists(), 1);
        locked->setPassword("1234");
        const QByteArray before = locked->memory;
        const Result refused =
            run({"write", "--port", locked->device(), "--backup", path("none.dat"), kTemplate1});
        QCOMPARE(refused.status, 3);
        QCOMPARE(locked->countOf('W'), 0);
        QCOMPARE(locked->memory, before);
        QVERIFY(!QFile::exists(path("none.dat")));
    }

    // The codeplug text: decode and encode give back the file, diff names the fields a hand
    // edit changed, a refused text names its problems and saves nothing.
    void codeplugText() {
        const QString text = path("t.yaml");
        QCOMPARE(run({"decode", kTemplate1, text}).status, 0);
        QCOMPARE(run({"encode", text, path("t.dat")}).status, 0);
        QCOMPARE(fileBytes(path("t.dat")), fileBytes(kTemplate1));
        const Result same = run({"diff", kTemplate1, text});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QString());

        QByteArray edited = fileBytes(text);
        const qsizetype first = edited.indexOf("- number: 1\n");
        QVERIFY(first > 0);
        edited.replace(edited.indexOf("name: \"\"", first), 8, "name: \"ALPH7\"");
        writeBytes(path("e.yaml"), edited);
        const Result differs = run({"diff", text, path("e.yaml")});
        QCOMPARE(differs.status, 1);
        QCOMPARE(differs.out, QStringLiteral("channels.1.name: \"\" -> ALPH7\n"));
        const Result json = run({"diff", "--json", kTemplate1, path("e.yaml")});
        QCOMPARE(json.status, 1);
        const QJsonArray lines = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].toObject().value("path").toString(), QStringLiteral("channels.1.name"));
        QCOMPARE(lines[0].toObject().value("new").toString(), QStringLiteral("ALPH7"));

        edited.replace("rx: 445.00000", "rx: 999.16250");
        writeBytes(path("bad.yaml"), edited);
        const Result refused = run({"encode", path("bad.yaml"), path("bad.dat")});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(
                     QRegularExpression("bad\\.yaml:\\d+:9: channels\\.1\\.rx: 999\\.16250: "
                                        "outside the band's limits \\(400\\.00000-490\\.00000 MHz\\)")),
                 qPrintable(refused.err));
        QVERIFY(!QFile::exists(path("bad.dat")));
        QCOMPARE(run({"show", path("bad.yaml")}).status, 2);
        writeBytes(path("latin1.yaml"), "km290q-codeplug: 1\nmodel: \"\xe9\"\n");
        const Result latin1 = run({"encode", path("latin1.yaml"), path("bad.dat")});
        QCOMPARE(latin1.status, 2);
        QVERIFY2(latin1.err.contains("not a codeplug text"), qPrintable(latin1.err));

        // A partial text on a base.
        writeBytes(path("part.yaml"),
                   "km290q-codeplug: 1\nchannels:\n  - {number: 7, rx: 433.1625, name: \"BRAV7\"}\n");
        QCOMPARE(run({"encode", path("part.yaml"), path("part.dat"), "--base", kTemplate1}).status, 0);
        const Result part = run({"diff", kTemplate1, path("part.dat")});
        QCOMPARE(part.out,
                 QStringLiteral("options.memory_channel_a: 1 -> 7\noptions.memory_channel_b: 1 -> 7\n"
                                "channels.1: programmed -> (none)\nchannels.2: programmed -> (none)\n"
                                "channels.7: (none) -> programmed\n"));
    }

    // A user can keep only texts: every command that reads a codeplug takes one, and read and
    // import write one where the output's name asks for it.
    void textsInsteadOfDataFiles() {
        const QString text = path("keep.yaml");
        QCOMPARE(run({"decode", kTemplate1, text}).status, 0);
        const Result shown = run({"show", text});
        QCOMPARE(shown.status, 0);
        QCOMPARE(shown.out, run({"show", kTemplate1}).out);

        QCOMPARE(run({"export", text, path("keep.csv")}).status, 0);
        QCOMPARE(run({"import", text, path("keep.csv"), path("again.yml")}).status, 0);
        QCOMPARE(fileBytes(path("again.yml")), fileBytes(text));

        auto sim = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(run({"read", "--port", sim->device(), "--quiet", path("radio.yaml")}).status, 0);
        QCOMPARE(run({"read", "--port", sim->device(), "--quiet", path("radio.dat")}).status, 0);
        QVERIFY(fileBytes(path("radio.yaml")).startsWith("---\nkm290q-codeplug: 1\n"));
        // Its values outside lists are stored values: taken onto the file that holds them, refused
        // where nothing holds them.
        const Result alone = run({"diff", path("radio.yaml"), path("radio.dat")});
        QCOMPARE(alone.status, 2);
        QVERIFY2(alone.err.contains("options.display_mode_a: 255: not one of"), qPrintable(alone.err));
        QCOMPARE(run({"encode", path("radio.yaml"), path("again.dat"), "--base", path("radio.dat")}).status,
                 0);
        QCOMPARE(fileBytes(path("again.dat")), fileBytes(path("radio.dat")));

        auto fromText = radio(RadioMemoryOutsideLists(), 1);
        auto fromFile = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(run({"write", "--port", fromText->device(), "--quiet", text}).status, 0);
        QCOMPARE(run({"write", "--port", fromFile->device(), "--quiet", kTemplate1}).status, 0);
        QCOMPARE(fromText->memory, fromFile->memory);
        QCOMPARE(run({"verify", "--port", fromText->device(), "--quiet", text}).status, 0);
    }
};

QTEST_MAIN(tst_Cli)
#include "tst_Cli.moc"
