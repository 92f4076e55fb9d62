// The command line's usage and its files: what it refuses before anything, names of any bytes, channel
// lists, what it shows, its manual pages, and codeplug texts in place of data files.
#include "formats/csv/ChannelCsv.h"
#include "support/ByteNames.h"
#include "support/CliRun.h"
#include "support/CliTestCase.h"
#include "support/FileFailures.h"
#include "support/RadioMemoryFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

// Each slot runs km290q-cli as a separate program through RunCli and judges it by exit status,
// standard output and standard error. The data rows below give 0 for success, 1 for a diff that
// found differences, 2 for bad use or refused input, and 3 for a port that cannot be used.
class tst_Cli : public CliTestCase {
    Q_OBJECT

private slots:
    // StartCliTests runs once before the first slot, and EndCliTests runs once after the last.
    void initTestCase() { StartCliTests(); }
    void cleanupTestCase() { EndCliTests(); }

    // Each row gives the arguments, the exact status, and a substring that standard output and
    // standard error must each contain. An empty string is contained in any text, so a row with ""
    // checks only the other stream.
    void withoutRadio_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // At 1,000 bytes this file is shorter than a data file, so show refuses it on length, and
        // the message spells the size with a thousands separator.
        const QString damaged = dir.filePath(QStringLiteral("damaged.dat"));
        WriteBytes(damaged, QByteArray(1000, 'x'));
        // Of a data file's length, with no zero byte a data file's content is told by: erased.
        const QString erased = dir.filePath(QStringLiteral("erased.dat"));
        // This file has a data file's exact length, so the length check passes, but its all-0xff
        // content fails at the band number instead.
        WriteBytes(erased, QByteArray(45755, char(0xff)));
        // The FIFO serves the "port is a FIFO" row. The exit status of mkfifo is not checked here.
        QProcess::execute(QStringLiteral("mkfifo"), {path("fifo")});
        QTest::newRow("help") << QStringList{"--help"} << 0 << "km290q-cli verify --port PORT"
                              << "";
        QTest::newRow("command help") << QStringList{"write", "--help"} << 0 << "--backup SAVED.dat"
                                      << "";
        QTest::newRow("fleet help") << QStringList{"fleet", "--help"} << 0
                                    << "Usage: km290q-cli fleet status --register REG [--fleet TABLE.csv]"
                                    << "";
        QTest::newRow("fleet export help") << QStringList{"fleet", "export", "--help"} << 0
                                           << "Usage: km290q-cli fleet export --register REG OUT.csv"
                                           << "";
        // Only what a write sends can come from a fleet table: no signalling block.
        QTest::newRow("fleet table help") << QStringList{"write", "--help"} << 0
                                          << "such as power_on.text, channels.N.name"
                                          << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "km290q-cli 1."
                                 << "";
        // Usage errors exit with 2, and only standard error is checked.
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
        QTest::newRow("show erased") << QStringList{"show", erased} << 2 << ""
                                     << "File Data Error!\n" + erased + "\nband number ";
        QTest::newRow("show missing") << QStringList{"show", path("none.dat")} << 2 << ""
                                      << "none.dat";
        // Both COM250 rows run the same arguments and check two separate parts of one message: the
        // general advice and the line about that name.
        QTest::newRow("no such port name") << QStringList{"info", "--port", "COM250"} << 3 << ""
                                           << "Cannot open the serial port.";
        QTest::newRow("no such port name, the ports there are")
            << QStringList{"info", "--port", "COM250"} << 3 << ""
            << "There is no port COM250. ";
        // /dev/null opens as a device, so the message adds why it still cannot serve as a serial
        // port after the general advice.
        QTest::newRow("port is /dev/null")
            << QStringList{"info", "--port", "/dev/null"} << 3 << ""
            << "Cannot open the serial port. Check that the cable is plugged in and "
               "that no other program uses the port.\n/dev/null is a device, but not "
               "a serial port.";
        QTest::newRow("port is a folder") << QStringList{"info", "--port", dir.path()} << 3 << ""
                                          << dir.path() + " is a folder, not a serial port.";
        QTest::newRow("port is a FIFO") << QStringList{"info", "--port", path("fifo")} << 3 << ""
                                        << path("fifo") + " is a FIFO (named pipe), not a serial port.";
        // This path under /dev names nothing, so the failure is the device's absence, still status
        // 3.
        QTest::newRow("no such device") << QStringList{"info", "--port", "/dev/km290q-none"} << 3 << ""
                                        << "the device is not there";
    }
    // The status must match exactly, while each stream is matched only by substring. On failure
    // the whole stream is printed.
    void withoutRadio() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.out.contains(out), qPrintable(result.out));
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    }

    // A file a command writes is never one it reads or another it writes, a backup never
    // replaces a file and a port serves one radio: each refused before anything is sent.
    void refusedBeforeAnything_data() {
        // The slot replaces the placeholders before running. {q} is Q's device turned into a file
        // name label, which two-port commands add to output names as box-{q}.dat.
        QTest::addColumn<QStringList>(
            "arguments"); // {P}, {Q} radios' ports ({q} as files name it), {D} a folder
        QTest::addColumn<QString>("err");
        const QString same = QStringLiteral("are the same file");
        const QString exists = QStringLiteral("exists: a backup never replaces a file");
        // These four rows reach the same file through an identical path, a "./" step, a file link
        // and a folder link. The comparison must therefore resolve paths, not compare their text.
        QTest::newRow("backup is the input")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/in.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, ./")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/./in.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, a link")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/link.dat", "{D}/in.dat"} << same;
        QTest::newRow("backup is the input, a folder link")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/folder-link/in.dat", "{D}/in.dat"}
            << same;
        // old.dat exists before the run, so naming it as a backup is refused even though it is no
        // input.
        QTest::newRow("backup exists")
            << QStringList{"write", "--port", "{P}", "--backup", "{D}/old.dat", "{D}/in.dat"} << exists;
        // With two ports, the backup box.dat becomes one file per port. Q's file, box-{q}.dat, is
        // created beforehand, so that port's backup would replace it.
        QTest::newRow("a port's backup exists")
            << QStringList{"write", "--port", "{P}", "--port", "{Q}", "--backup", "{D}/box.dat", "{D}/in.dat"}
            << exists;
        QTest::newRow("export over its input") << QStringList{"export", "{D}/in.dat", "{D}/in.dat"} << same;
        QTest::newRow("decode over its input") << QStringList{"decode", "{D}/in.dat", "{D}/link.dat"} << same;
        QTest::newRow("encode over its base")
            << QStringList{"encode", "{D}/list.csv", "{D}/in.dat", "--base", "{D}/in.dat"} << same;
        QTest::newRow("import over its list")
            << QStringList{"import", "{D}/in.dat", "{D}/list.csv", "{D}/list.csv"} << same;
        // The output box.dat becomes box-{q}.dat for port Q, which is exactly the --base given to
        // port P.
        QTest::newRow("read over the output of another port")
            << QStringList{"read",   "--port", "{P}",        "--base", "{D}/box-{q}.dat",
                           "--port", "{Q}",    "{D}/box.dat"}
            << same;
        // The register is read and updated in place: every identity handed out lives in it.
        QTest::newRow("fleet export over its register")
            << QStringList{"fleet", "export", "--register", "{D}/./list.csv", "{D}/list.csv"} << same;
        // The table and the register here are the same file under the same name.
        QTest::newRow("fleet status, the table is the register")
            << QStringList{"fleet", "status", "--register", "{D}/list.csv", "--fleet", "{D}/list.csv",
                           "{D}/in.dat"}
            << same;
        // The log and the register are one file, old.dat.
        QTest::newRow("line's log is the register")
            << QStringList{"write", "--port",     "{P}",          "--watch",    "--fleet",     "{D}/list.csv",
                           "--log", "{D}/old.dat", "--register", "{D}/old.dat", "{D}/in.dat"}
            << same;
        // link.dat points at in.dat, so the register would be the very data file the line writes
        // from.
        QTest::newRow("line's base is the register")
            << QStringList{"write", "--port",     "{P}",         "--watch",   "--fleet", "{D}/list.csv",
                           "--register", "{D}/link.dat", "{D}/in.dat"}
            << same;
        // A rename would put a file in its place, as it would over /dev/null for root.
        const QString noFile = QStringLiteral("It is no ordinary file but a device, a FIFO or a socket");
        // Each FIFO row, whether written, read or reached through a link, expects the same
        // message.
        QTest::newRow("export over a FIFO") << QStringList{"export", "{D}/in.dat", "{D}/fifo"} << noFile;
        QTest::newRow("read over a FIFO") << QStringList{"read", "--port", "{P}", "{D}/fifo"} << noFile;
        QTest::newRow("import over a link to a FIFO")
            << QStringList{"import", "{D}/in.dat", "{D}/list.csv", "{D}/fifo-link"} << noFile;
        // Read, it would wait for a writer for ever, past Ctrl+C.
        QTest::newRow("show of a FIFO") << QStringList{"show", "{D}/fifo"} << noFile;
        QTest::newRow("write of a FIFO") << QStringList{"write", "--port", "{P}", "{D}/fifo"} << noFile;
        QTest::newRow("import of a FIFO")
            << QStringList{"import", "{D}/in.dat", "{D}/fifo-link", "{D}/out.dat"} << noFile;
        // The second row reaches the same device through port-link, which points at P's device.
        QTest::newRow("same port twice")
            << QStringList{"info", "--port", "{P}", "--port", "{P}"} << "name the same port";
        QTest::newRow("same port through a link")
            << QStringList{"info", "--port", "{P}", "--port", "{D}/port-link"} << "name the same port";
        // An argument starting with "--" is not taken as --port's value, so the run fails on the
        // missing value rather than treating "--json" as a port.
        QTest::newRow("an option as a value") << QStringList{"info", "--port", "--json"}
                                              << "The option --port needs a value, not the option --json";
    }
    // Every row gets a fresh folder and two fresh radios, so one row's files or frames cannot
    // affect another row.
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
        // mid(5) drops the first five characters and turns the remaining slashes into dashes. A
        // device "/dev/pts/7" would, for example, give "pts-7", matching the label used in
        // box-{q}.dat.
        const QString qLabel = q->device().mid(5).replace('/', '-');
        WriteBytes(d + "/old.dat", "old");
        WriteBytes(d + "/box-" + qLabel + ".dat", "old");
        WriteBytes(d + "/list.csv", "Location,Name\n1,A\n");
        // The FIFO is made with the system call here, and its result is checked, unlike the
        // external mkfifo in withoutRadio_data.
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/fifo").constData(), 0600), 0);
        QVERIFY(QFile::link(d + "/fifo", d + "/fifo-link"));
        // QString::replace is case-sensitive, so {Q} and {q} are substituted independently.
        for (QString& argument : arguments)
            argument.replace("{P}", p->device())
                .replace("{Q}", q->device())
                .replace("{q}", qLabel)
                .replace("{D}", d);
        const CliResult result = RunCli(arguments);
        // Every row must fail as bad use. What follows proves nothing happened: no frame reached
        // either radio, and every prepared file keeps its bytes.
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QCOMPARE(p->frames.size(), 0);
        QCOMPARE(q->frames.size(), 0);
        QCOMPARE(FileBytes(d + "/in.dat"), FileBytes(kTemplate1));
        QCOMPARE(FileBytes(d + "/old.dat"), QByteArray("old"));
        QCOMPARE(FileBytes(d + "/box-" + qLabel + ".dat"), QByteArray("old"));
        QCOMPARE(FileBytes(d + "/list.csv"), QByteArray("Location,Name\n1,A\n"));
        // A rename onto the FIFO's name would leave an ordinary file there.
        QVERIFY(!QFileInfo(d + "/fifo").isFile()); // still the FIFO
    }

    // A name that is not UTF-8 is refused before anything is read, written or sent: Qt's text
    // of it names another file. {D} is a folder holding in.dat, list.csv, "\xE9t\xE9.dat",
    // link.csv (a link to "\xE9.csv") and the folder "\xE9"; {P} and {Q} radios' ports.
    void namesNotUtf8_data() {
        // The arguments are raw bytes because turning them into QString would alter the bytes that
        // are not UTF-8.
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<QByteArray>("folder"); // run from {D}/folder; empty: from the test's own
        QTest::addColumn<QString>("err");
        // A lone 0xE9 byte followed by ASCII is not a valid UTF-8 sequence.
        const QByteArray latin = "{D}/\xe9.dat";
        // The message shows each byte that is not UTF-8 as \xE9, and the slot replaces {D} with
        // the folder's path as text.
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
        // link.csv's own name is valid, but its target's name is not, so the message names both
        // the link and its target.
        QTest::newRow("a link to one") << QByteArrayList{"export", "{D}/in.dat", "{D}/link.csv"}
                                       << QByteArray() << "\"{D}/link.csv\" is a link to \"\\xE9.csv\"";
        // The arguments are plain ASCII, but they are resolved from a folder whose name is not
        // UTF-8, so the current folder itself is refused.
        QTest::newRow("from a folder so named") << QByteArrayList{"export", "in.dat", "out.csv"}
                                                << QByteArray("\xe9") << "The current folder \"{D}/\\xE9\"";
        QTest::newRow("several ports' names in a folder so named")
            << QByteArrayList{"read", "--port", "{P}", "--port", "{Q}", "box.dat"} << QByteArray("\xe9")
            << "The current folder";
    }
    // The files are made through the ByteNames helpers so that their names can carry bytes that
    // are not UTF-8. A snapshot taken before the run must equal one taken after.
    void namesNotUtf8() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, folder);
        QFETCH(QString, err);
        auto p = radio();
        auto q = radio();
        ByteNames::TemporaryFolder temporary;
        const QByteArray d = temporary.path();
        const QByteArray dat = FileBytes(kTemplate1);
        ByteNames::WriteFile(d + "/in.dat", dat);
        ByteNames::WriteFile(d + "/list.csv", "Location,Name\n1,A\n");
        ByteNames::WriteFile(d + "/\xe9t\xe9.dat", dat);
        // The link's target "\xE9.csv" is never created, so the refusal must come from the name
        // alone, not from any content.
        ByteNames::MakeLink("\xe9.csv", d + "/link.csv");
        ByteNames::MakeFolder(d + "/\xe9");
        // This in.dat lets the relative "in.dat" in the folder-named rows point at a real input.
        ByteNames::WriteFile(d + "/\xe9/in.dat", dat);
        const auto before = ByteNames::Snapshot(d);
        for (QByteArray& argument : arguments)
            argument.replace("{P}", p->device().toUtf8())
                .replace("{Q}", q->device().toUtf8())
                .replace("{D}", d);
        // An empty folder column runs the program from the test's own working folder, and any
        // other value runs it from {D}/folder.
        const CliResult result = RunCliWithBytes(arguments, folder.isEmpty() ? folder : d + '/' + folder);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err.replace("{D}", temporary.text())), qPrintable(result.err));
        // Every row must also carry the closing line promising that nothing was done or sent.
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
        // The copy is made owner read-write so that the import below can replace it.
        QVERIFY(QFile::setPermissions(in, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(RunCli({"export", in, path("self.csv")}).status, 0);
        // Unlike the refused rows, an import may name its input as its output. The unedited round
        // trip must leave the bytes unchanged.
        QCOMPARE(RunCli({"import", in, path("self.csv"), in}).status, 0);
        QCOMPARE(FileBytes(in), FileBytes(kTemplate1));
        // A read into the file it starts from keeps the file when the radio fails.
        auto silent = radio();
        // The silence fault makes the read fail with status 3.
        silent->addFault({Kind::Silence, 0, -1, -1, 1000});
        // The base and the output are the same file, and the failed read must leave it as it was.
        QCOMPARE(RunCli({"read", "--port", silent->device(), "--base", in, in}).status, 3);
        QCOMPARE(FileBytes(in), FileBytes(kTemplate1));
    }

    // Every command answers --version and --help, whatever else is given.
    void versionOfEveryCommand_data() {
        // --version follows the command, and the second row gives a port too: the version is
        // answered before the port is opened.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("read") << QStringList{"read", "--version"};
        QTest::newRow("write with a port") << QStringList{"write", "--port", "/dev/null", "--version"};
        QTest::newRow("ports") << QStringList{"ports", "--version"};
    }
    void versionOfEveryCommand() {
        QFETCH(QStringList, arguments);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 0);
        // The version must be the first text printed, not merely somewhere in the output.
        QVERIFY2(result.out.startsWith("km290q-cli 1."), qPrintable(result.out));
    }

    // An unedited export goes back in unchanged; a refused row saves nothing; an output that
    // cannot be written claims no change.
    void channelLists() {
        const QString list = path("list.csv");
        QCOMPARE(RunCli({"export", kTemplate1, list}).status, 0);
        // With --replace, an unedited export imported back gives a byte-identical data file.
        const CliResult back = RunCli({"import", kTemplate1, list, path("back.dat"), "--replace"});
        QCOMPARE(back.status, 0);
        QCOMPARE(FileBytes(path("back.dat")), FileBytes(kTemplate1));

        // A list with only Location and Frequency columns sets one channel, reported as "Channels
        // set (1)".
        WriteBytes(path("one.csv"), "Location,Frequency\n1,446.2\n");
        const CliResult saved = RunCli({"import", kTemplate1, path("one.csv"), path("one.dat")});
        QCOMPARE(saved.status, 0);
        QVERIFY2(saved.err.contains("Channels set (1)"), qPrintable(saved.err));
        // The saved bytes are kept so that the failed save below can be compared against them.
        QVERIFY(QFile::copy(path("one.dat"), path("one-saved.dat")));
        CliResult unsaved;
        {
            // The limit lasts only for this block. At 1,000 bytes it is far below the 45,755 bytes
            // a data file needs.
            const FileSizeLimit full(1000); // inherited by the program: its save stops part way
            unsaved = RunCli({"import", kTemplate1, path("one.csv"), path("one.dat")});
        }
        QCOMPARE(unsaved.status, 2);
        QVERIFY2(unsaved.err.startsWith("The file cannot be written:"), qPrintable(unsaved.err));
        // The save stopped part way, yet one.dat keeps its earlier bytes, so a failed save never
        // writes the existing file in place.
        QCOMPARE(FileBytes(path("one.dat")), FileBytes(path("one-saved.dat")));

        // Row numbers count the header as row 1. Row 2's 512.0 lies outside the band, and row 3's
        // "abc" is no number. Both are reported, not only the first.
        WriteBytes(path("bad.csv"), "Location,Frequency\n7,512.0\n8,abc\n");
        const CliResult refused = RunCli({"import", kTemplate1, path("bad.csv"), path("refused.dat")});
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("row 2, Frequency \"512.0\"")), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(QStringLiteral("row 3, Frequency \"abc\"")), qPrintable(refused.err));
        QVERIFY(!QFile::exists(path("refused.dat")));

        // Raw bytes given as a CSV are refused with status 2 and create no output file.
        WriteBytes(path("binary.csv"), QByteArray("\x00\x01\x02\xff", 4));
        QCOMPARE(RunCli({"import", kTemplate1, path("binary.csv"), path("refused.dat")}).status, 2);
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
        // Location 0 is no channel number (1-200), so placing rows by Location refuses the list.
        // With --from 5, the two rows go to channels 5 and 6 in order.
        WriteBytes(path("zero.csv"), "Location,Frequency\n0,446.1\n1,446.2\n");
        // Earlier rows may have left placed.dat behind, so it is removed first and the existence
        // check reflects this row alone.
        QFile::remove(path("placed.dat"));
        const CliResult result =
            RunCli(QStringList{"import", kTemplate1, path("zero.csv"), path("placed.dat")} + options);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // The output exists exactly when the import succeeded.
        QCOMPARE(QFile::exists(path("placed.dat")), status == 0);
    }

    void showReadsAsTheWindow() {
        const CliResult result = RunCli({"show", kTemplate1});
        QCOMPARE(result.status, 0);
        // The "\n" ties each match to the start of a line, and " +" allows for any column padding.
        QVERIFY2(result.out.contains(QRegularExpression(QStringLiteral("\\nCH +RX Frequency"))),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains(QRegularExpression(QStringLiteral("\\nVFO1 +445\\.00000"))),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains(QStringLiteral("\nSquelch level A: ")), qPrintable(result.out));
    }

    void messagesFollowTheLocale() {
        // The third argument sets the program's locale. Messages, help text and number formatting
        // must all follow it.
        const CliResult result =
            RunCli({"info", "--port", "/dev/km290q-none"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.contains(QStringLiteral("无法打开 /dev/km290q-none：设备不存在")),
                 qPrintable(result.err));
        const CliResult help = RunCli({"write", "--help"}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("用法：km290q-cli write")), qPrintable(help.out));
        // This file is one byte short of a data file, and the Chinese message still groups the
        // digits with commas.
        WriteBytes(path("short.dat"), QByteArray(45754, 0));
        const CliResult damaged = RunCli({"show", path("short.dat")}, {}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(damaged.status, 2);
        QVERIFY2(damaged.err.contains(QStringLiteral("45,754 字节，数据文件应为 45,755 字节")),
                 qPrintable(damaged.err));
    }

    // Output must be a JSON array whose entries each have "device". An empty array passes, since a
    // machine may have no ports.
    void portsAsJson() {
        const CliResult result = RunCli({"ports", "--json"});
        QCOMPARE(result.status, 0);
        const QJsonDocument json = QJsonDocument::fromJson(result.out.toUtf8());
        QVERIFY(json.isArray());
        for (const QJsonValue& port : json.array())
            QVERIFY(port.toObject().contains(QStringLiteral("device")));
    }

    void manualPages() {
        // KM_BINARY_DIR is joined to the path at compile time, so the generated pages are read
        // from the build tree.
        const QString cliPage = QString::fromUtf8(FileBytes(KM_BINARY_DIR "/generated/km290q-cli.1"));
        const QString windowPage = QString::fromUtf8(FileBytes(KM_BINARY_DIR "/generated/km290q.1"));
        const CliResult help = RunCli({"--help"});
        // Only usage lines indented as "  km290q-cli " are taken. words[0] is the program's name
        // and words[1] the command.
        for (const QString& line : help.out.split('\n').filter("  km290q-cli ")) {
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            QString command = words.value(1);
            // Lines such as "km290q-cli --help" name no command, so they are skipped.
            if (command.startsWith("--"))
                continue;
            // A command of two words ("fleet status").
            if (words.value(2).contains(QRegularExpression("^[a-z]+$")))
                command += ' ' + words[2];
            // Each command must appear in the page as a bold ".B" line of its own.
            QVERIFY2(cliPage.contains(".B " + command + "\n"), qPrintable(command));
            const CliResult commandHelp = RunCli(command.split(' ') << "--help");
            // Every option in the command's help must be in the page, with "-" written as "\-" the
            // way roff escapes it. For example, "--port" is looked for as "\-\-port".
            for (const QString& word :
                 commandHelp.out.split(QRegularExpression("\\s+")).filter(QRegularExpression("^--")))
                QVERIFY2(cliPage.contains(QString(word).replace('-', "\\-")),
                         qPrintable(command + " " + word));
        }
        // Every channel-list column must be documented in both the command line's page and the
        // window program's page.
        for (const QString& column : ChannelCsv::ColumnNames()) {
            QVERIFY2(cliPage.contains(".B " + column + "\n"), qPrintable(column));
            QVERIFY2(windowPage.contains(".B " + column + "\n"), qPrintable(column));
        }
        // No "generated:" marker may be left in the finished page.
        QVERIFY(!cliPage.contains("generated:"));
    }

    // The backup is what a read saves; without it nothing is written.

    void codeplugText() {
        const QString text = path("t.yaml");
        // decode then encode must give the template back byte for byte. diff between the data file
        // and its own text prints nothing and exits 0.
        QCOMPARE(RunCli({"decode", kTemplate1, text}).status, 0);
        QCOMPARE(RunCli({"encode", text, path("t.dat")}).status, 0);
        QCOMPARE(FileBytes(path("t.dat")), FileBytes(kTemplate1));
        const CliResult same = RunCli({"diff", kTemplate1, text});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QString());

        QByteArray edited = FileBytes(text);
        // The search finds channel 1's entry. Its offset is above 0 because the text's header
        // comes first.
        const qsizetype first = edited.indexOf("- number: 1\n");
        QVERIFY(first > 0);
        // The 8 characters replaced are exactly `name: ""`: four for "name", the colon, a space
        // and two quotes.
        edited.replace(edited.indexOf("name: \"\"", first), 8, "name: \"ALPH7\"");
        WriteBytes(path("e.yaml"), edited);
        const CliResult differs = RunCli({"diff", text, path("e.yaml")});
        // diff exits 1 when it finds differences and prints one "path: old -> new" line for each.
        QCOMPARE(differs.status, 1);
        QCOMPARE(differs.out, QStringLiteral("channels.1.name: \"\" -> ALPH7\n"));
        const CliResult json = RunCli({"diff", "--json", kTemplate1, path("e.yaml")});
        QCOMPARE(json.status, 1);
        const QJsonArray lines = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].toObject().value("path").toString(), QStringLiteral("channels.1.name"));
        QCOMPARE(lines[0].toObject().value("new").toString(), QStringLiteral("ALPH7"));

        // Every "rx: 445.00000" in the text becomes 999.16250, which is above the band's 490 MHz
        // limit.
        edited.replace("rx: 445.00000", "rx: 999.16250");
        WriteBytes(path("bad.yaml"), edited);
        const CliResult refused = RunCli({"encode", path("bad.yaml"), path("bad.dat")});
        QCOMPARE(refused.status, 2);
        // The message names the file, a line and column 9, then the path, the value and the band's
        // limits.
        QVERIFY2(refused.err.contains(
                     QRegularExpression("bad\\.yaml:\\d+:9: channels\\.1\\.rx: 999\\.16250: "
                                        "outside the band's limits \\(400\\.00000-490\\.00000 MHz\\)")),
                 qPrintable(refused.err));
        QVERIFY(!QFile::exists(path("bad.dat")));
        // show reads texts too, and refuses the same text.
        QCOMPARE(RunCli({"show", path("bad.yaml")}).status, 2);
        // A byte that is not UTF-8 inside the quotes makes the whole file "not a codeplug text".
        WriteBytes(path("latin1.yaml"), "km290q-codeplug: 1\nmodel: \"\xe9\"\n");
        const CliResult latin1 = RunCli({"encode", path("latin1.yaml"), path("bad.dat")});
        QCOMPARE(latin1.status, 2);
        QVERIFY2(latin1.err.contains("not a codeplug text"), qPrintable(latin1.err));

        // A partial text on a base.
        WriteBytes(path("part.yaml"),
                   "km290q-codeplug: 1\nchannels:\n  - {number: 7, rx: 433.1625, name: \"BRAV7\"}\n");
        // Only channel 7 is given, on the template as base.
        QCOMPARE(RunCli({"encode", path("part.yaml"), path("part.dat"), "--base", kTemplate1}).status, 0);
        const CliResult part = RunCli({"diff", kTemplate1, path("part.dat")});
        // The diff shows the text's channel list taking the base's place: channels 1 and 2 are
        // gone, 7 is new, and both memory channels move to 7.
        QCOMPARE(part.out,
                 QStringLiteral("options.memory_channel_a: 1 -> 7\noptions.memory_channel_b: 1 -> 7\n"
                                "channels.1: programmed -> (none)\nchannels.2: programmed -> (none)\n"
                                "channels.7: (none) -> programmed\n"));
    }

    // A user can keep only texts: every command that reads a codeplug takes one, and read and
    // import write one where the output's name asks for it.
    void textsInsteadOfDataFiles() {
        const QString text = path("keep.yaml");
        QCOMPARE(RunCli({"decode", kTemplate1, text}).status, 0);
        const CliResult shown = RunCli({"show", text});
        QCOMPARE(shown.status, 0);
        // show must print the same for a text as for the data file it came from.
        QCOMPARE(shown.out, RunCli({"show", kTemplate1}).out);

        QCOMPARE(RunCli({"export", text, path("keep.csv")}).status, 0);
        // The ".yml" ending makes import write a text, which must match the text it started from.
        QCOMPARE(RunCli({"import", text, path("keep.csv"), path("again.yml")}).status, 0);
        QCOMPARE(FileBytes(path("again.yml")), FileBytes(text));

        auto sim = radio(RadioMemoryOutsideLists(), 1);
        // The same radio is read twice, once into a text and once into a data file, chosen by the
        // output's ending.
        QCOMPARE(RunCli({"read", "--port", sim->device(), "--quiet", path("radio.yaml")}).status, 0);
        QCOMPARE(RunCli({"read", "--port", sim->device(), "--quiet", path("radio.dat")}).status, 0);
        QVERIFY(FileBytes(path("radio.yaml")).startsWith("---\nkm290q-codeplug: 1\n"));
        // Its values outside lists are kept values: the text gives them back alone or onto the file
        // that holds them (diff reads a text onto the data file it is compared with).
        QCOMPARE(RunCli({"diff", path("radio.yaml"), path("radio.dat")}).status, 0);
        QCOMPARE(RunCli({"diff", path("radio.dat"), path("radio.yaml")}).status, 0);
        // encode must give the read data file back byte for byte, both with no base and onto that
        // file as base.
        for (const QStringList& base : {QStringList(), QStringList{"--base", path("radio.dat")}}) {
            const CliResult again =
                RunCli(QStringList{"encode", path("radio.yaml"), path("again.dat")} + base);
            QCOMPARE(again.status, 0);
            QCOMPARE(FileBytes(path("again.dat")), FileBytes(path("radio.dat")));
        }

        // Two radios start alike, one is written from the text and the other from the data file,
        // and their memories must end up equal.
        auto fromText = radio(RadioMemoryOutsideLists(), 1);
        auto fromFile = radio(RadioMemoryOutsideLists(), 1);
        QCOMPARE(RunCli({"write", "--port", fromText->device(), "--quiet", text}).status, 0);
        QCOMPARE(RunCli({"write", "--port", fromFile->device(), "--quiet", kTemplate1}).status, 0);
        QCOMPARE(fromText->memory, fromFile->memory);
        // verify also accepts a text as what the radio should hold.
        QCOMPARE(RunCli({"verify", "--port", fromText->device(), "--quiet", text}).status, 0);
    }
};

// QTEST_MAIN builds the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_Cli)
#include "tst_Cli.moc"
