/*
 * Tests the command line in three ways: CommandLine::Parse on argument lists in this process, the
 * built km290q program run as a child with no display, and the start path ModMain::Main with a
 * data file. Each slot gets a fresh temporary program and settings folder from init, and cleanup
 * drops it and restores the test serial ports. The child-process tests check the exit code, what
 * is printed and that the folder on disk is left unchanged. The start tests use ScriptedMessages
 * to list the message boxes they expect, and they compare the document state with that of a plain
 * StartUp.
 */
#include "app/CommandLine.h"
#include "app/ModMain.h"
#include "core/Codeplug.h"
#include "core/ModPreFile.h"
#include "mainwindow/frmMain.h"
#include "platform/SerialPortList.h"
#include "support/ByteNames.h"
#include "support/CliRun.h"
#include "support/DataFileFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>

using Action = CommandLine::Request::Action;

// Qt runs init before and cleanup after every slot and every data row, so folder is new for each
// of them.
class tst_CommandLine : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramAndSettingsFolder> folder;

    // Starts the program as main() does, with the data file given, and gives its window.
    static std::unique_ptr<frmMain> start(const QString& dataFile) {
        // The window is taken from frmMain::Instance and owned by the returned pointer, so it is
        // deleted when the test's pointer goes out of scope.
        ModMain::Main(dataFile);
        return std::unique_ptr<frmMain>(frmMain::Instance());
    }

    // A data file of the program's defaults with a channel the defaults do not have.
    QString writeDataFile() {
        // StartUp first, so the file holds the defaults plus exactly one changed channel name.
        ModMain::StartUp();
        // FILE1 is the mark that startOpensTheFile looks for after the start.
        Codeplug::ChannelTable[0].Name = QStringLiteral("FILE1");
        ModPreFile::DataFileName = folder->file("mine.dat");
        // An empty path tells the caller that the save failed, and the caller fails on it.
        if (!ModPreFile::SaveDataFile())
            return {};
        ModMain::StartUp(); // a fresh start forgets it again
        // The path is given only if StartUp has set the name back to new.dat, so the later start
        // must load the file itself.
        return ModPreFile::DataFileName == QLatin1String("new.dat") ? folder->file("mine.dat") : QString();
    }

private slots:
    void init() {
        folder = std::make_unique<TempProgramAndSettingsFolder>();
        // Lists only the test ports, whatever ports the machine running the tests has.
        SerialPortList::hideSystemPorts(true);
    }
    void cleanup() {
        folder.reset();
        SerialPortList::resetTestPorts();
    }

    // The action is kept as an int, and arguments casts its result the same way to compare them.
    void arguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("nothing") << QStringList{} << int(Action::Run) << "";
        QTest::newRow("a file") << QStringList{"a.dat"} << int(Action::Run) << "a.dat";
        // After --, a word that starts with a dash is still the file name.
        QTest::newRow("a file after --") << QStringList{"--", "-a.dat"} << int(Action::Run) << "-a.dat";
        QTest::newRow("--help") << QStringList{"--help"} << int(Action::Help) << "";
        QTest::newRow("-h") << QStringList{"-h"} << int(Action::Help) << "";
        QTest::newRow("--version") << QStringList{"--version"} << int(Action::Version) << "";
        // Before the application has taken Qt's options, they must not hide --help.
        QTest::newRow("--help after Qt's options")
            << QStringList{"-platform", "offscreen", "--version"} << int(Action::Version) << "";
        // A wrong option before --help still gives Help, not Error.
        QTest::newRow("--help after a wrong option")
            << QStringList{"--nope", "--help"} << int(Action::Help) << "";
        // After --, even --help is a file name.
        QTest::newRow("--help after --") << QStringList{"--", "--help"} << int(Action::Run) << "--help";
        QTest::newRow("unknown option") << QStringList{"--nope"} << int(Action::Error) << "";
        // An unknown option is an error even when it follows a valid file.
        QTest::newRow("unknown short option") << QStringList{"a.dat", "-x"} << int(Action::Error) << "";
        // Only one file is taken, so a second one is an error.
        QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << int(Action::Error) << "";
        // Qt reads these as the application starts; a value it would not take is an error here.
        QTest::newRow("Qt's option and its value")
            << QStringList{"-platform", "offscreen", "a.dat"} << int(Action::Run) << "a.dat";
        // The = form of a Qt option is one argument and is skipped with its value.
        QTest::newRow("Qt's option with =")
            << QStringList{"-style=fusion", "a.dat"} << int(Action::Run) << "a.dat";
        QTest::newRow("Qt's option without its value")
            << QStringList{"a.dat", "-platform"} << int(Action::Error) << "";
        // -style=fusion is taken but -platform=offscreen is refused, so whether the = form is
        // accepted depends on the option.
        QTest::newRow("Qt's option with an = it does not read")
            << QStringList{"-platform=offscreen"} << int(Action::Error) << "";
    }
    void arguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        const CommandLine::Request request = CommandLine::Parse(arguments);
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.file, file);
        // The error text is empty exactly when the action is not Error, so every Error row must
        // carry a message and no other row may.
        QCOMPARE(request.error.isEmpty(), action != int(Action::Error));
    }

    // The program itself, with no display: its options are read before it needs one.
    void withoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // out must start the standard output and err need only appear in the error output; an
        // empty out requires that nothing is printed at all.
        QTest::newRow("--help") << QStringList{"--help"} << "C.UTF-8" << 0
                                << "Usage: km290q [FILE.dat | FILE.yaml]"
                                << "";
        QTest::newRow("--help, Chinese")
            << QStringList{"--help"} << "zh_CN.UTF-8" << 0 << "用法：km290q [文件.dat | 文件.yaml]"
            << "";
        QTest::newRow("--version") << QStringList{"--version"} << "C.UTF-8" << 0 << "km290q 1."
                                   << "";
        // Exit status 2 marks a command-line error; help and version exit with 0.
        QTest::newRow("wrong option") << QStringList{"--bogus"} << "C.UTF-8" << 2 << ""
                                      << "km290q: unknown option \"--bogus\"";
        // The unknown option is still found after Qt's option and its value are skipped.
        QTest::newRow("wrong option after Qt's")
            << QStringList{"-style", "fusion", "-x"} << "C.UTF-8" << 2 << ""
            << "unknown option \"-x\"";
        QTest::newRow("wrong option, Chinese") << QStringList{"--bogus"} << "zh_CN.UTF-8" << 2 << ""
                                               << "未知选项“--bogus”";
        QTest::newRow("Qt's option without its value") << QStringList{"-platform"} << "C.UTF-8" << 2 << ""
                                                       << "km290q: the option \"-platform\" needs a value";
        QTest::newRow("two files") << QStringList{"a.dat", "b.dat"} << "C.UTF-8" << 2 << ""
                                   << "one data file at a time";
    }
    void withoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, lang);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        // The environment built from lang picks whether the help and the messages come out in
        // English or Chinese.
        program.setProcessEnvironment(CliEnvironment(lang));
        program.start(QStringLiteral(KM_BINARY_DIR "/km290q"), arguments);
        // A hang fails the test after sixty seconds instead of blocking the run.
        QVERIFY(program.waitForFinished(60000));
        // A crash fails here, before the exit code is read.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
        QVERIFY2(QString::fromUtf8(program.readAllStandardError()).contains(err), qPrintable(err));
    }

    // A file name that is not UTF-8 is refused before the window opens: Qt's text of it names
    // another file, which a Save would then write. {D} holds "\xE9t\xE9.dat", link.dat (a link to
    // "\xE9.dat") and the folder "\xE9" with a.dat.
    void namesNotUtf8_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("folder"); // run from {D}/folder; empty: from the test's own
        QTest::addColumn<QString>("err");
        QTest::newRow("an existing file") << QByteArray("{D}/\xe9t\xe9.dat") << QByteArray()
                                          << "km290q: The name \"{D}/\\xE9t\\xE9.dat\" is not UTF-8 text";
        QTest::newRow("a link to one")
            << QByteArray("{D}/link.dat") << QByteArray() << "\"{D}/link.dat\" is a link to \"\\xE9.dat\"";
        QTest::newRow("from a folder so named")
            << QByteArray("a.dat") << QByteArray("\xe9") << "The current folder \"{D}/\\xE9\"";
    }
    void namesNotUtf8() {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, folder);
        QFETCH(QString, err);
        // Each run makes its own folder, so the files with names that are not UTF-8 are made
        // afresh and are removed afterwards.
        ByteNames::TemporaryFolder temporary;
        const QByteArray d = temporary.path();
        ByteNames::WriteFile(d + "/\xe9t\xe9.dat", "data");
        ByteNames::MakeLink("\xe9.dat", d + "/link.dat");
        ByteNames::MakeFolder(d + "/\xe9");
        ByteNames::WriteFile(d + "/\xe9/a.dat", "data");
        // Taken before the run and compared at the end to show that the refusal left the folder
        // unchanged.
        const auto before = ByteNames::Snapshot(d);
        QProcess program;
        program.setProcessEnvironment(CliEnvironment());
        // Started through /bin/sh with arguments from ShellArguments, which takes the argument and
        // the folder as bytes; an empty folder keeps the test's own working folder.
        program.start(QStringLiteral("/bin/sh"),
                      ByteNames::ShellArguments(QStringLiteral(KM_BINARY_DIR "/km290q"),
                                                {argument.replace("{D}", d)},
                                                folder.isEmpty() ? folder : d + '/' + folder));
        QVERIFY(program.waitForFinished(60000));
        // The same status as the other command-line errors.
        QCOMPARE(program.exitCode(), 2);
        const QString printed = QString::fromUtf8(program.readAllStandardError());
        // In the expected text, {D} becomes temporary.text(), the folder's path as text, while the
        // argument got the byte path d.
        QVERIFY2(printed.contains(err.replace("{D}", temporary.text())), qPrintable(printed));
        QCOMPARE(ByteNames::Snapshot(d), before);
    }

    // The manual page lists every option the help lists, both from the option table.
    void manualPage() {
        QFile file(QStringLiteral(KM_BINARY_DIR "/generated/km290q.1"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        QVERIFY(!page.contains("generated:"));
        // Only the text from .SH OPTIONS up to the next .SH heading counts, so options named
        // elsewhere in the page do not satisfy the check.
        const QString options = page.section(".SH OPTIONS", 1).section(".SH ", 0, 0);
        // Splitting on blanks, commas and parentheses makes each option its own word, for example
        // "-h, --help" gives -h and --help.
        const QStringList words = CommandLine::HelpText().split(QRegularExpression("[\\s,()]+"));
        // Without a found option the loop below could pass having checked nothing.
        QVERIFY(words.contains("--version"));
        const QStringList listed = words.filter(QRegularExpression("^-")) + QStringList{"FILE.dat"};
        for (const QString& word : listed)
            QVERIFY2(options.contains(QString(word).replace('-', "\\-")), qPrintable(word));
    }

    void versionText() {
        // Exactly one line of name and three-part version, for example "km290q 1.2.3" followed by
        // a newline.
        QVERIFY(CommandLine::VersionText().contains(QRegularExpression("^km290q \\d+\\.\\d+\\.\\d+\n$")));
    }

    // The file given opens at start as File > Open opens it.
    void startOpensTheFile() {
        const QString path = writeDataFile();
        QVERIFY(!path.isEmpty());
        // No message box is listed here, unlike startWithABadFile, which lists the one it expects.
        ScriptedMessages noMessages;
        const auto window = start(path);
        QCOMPARE(ModPreFile::DataFileName, path);
        QVERIFY(!ModPreFile::IsUntitled);
        QCOMPARE(Codeplug::ChannelTable[0].Name, QStringLiteral("FILE1"));
        // The title names the opened file, as it does after File > Open.
        QVERIFY(window->windowTitle().contains(path));
    }

    // A file that cannot be opened gets File > Open's message, and the program starts as
    // without it.
    void startWithABadFile_data() {
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("wrong length") << QByteArray(100, 'x');
        // A null array means that no file is written, while QByteArray("", 0) is empty but not
        // null and writes a file of zero bytes.
        QTest::newRow("empty") << QByteArray("", 0);
    }
    void startWithABadFile() {
        QFETCH(QByteArray, bytes);
        const QString path = folder->file("bad.dat");
        if (!bytes.isNull())
            folder->write("bad.dat", bytes);
        QFile probe(path);
        // For the missing file the open fails and the expected text is File > Open's read error
        // with the system's reason; otherwise the length message is expected, for example 100
        // bytes against the 45,755 of a data file.
        const QString expected =
            bytes.isNull() && !probe.open(QIODevice::ReadOnly)
                ? ModPreFile::FileReadErrorMessage(path, probe.errorString())
                : QStringLiteral("File Data Error!\r\n%1\r\n%2 bytes, a data file has 45,755")
                      .arg(path, QString::number(bytes.size()));
        // StartUp first, so asStarted records the state of a start without a file.
        ModMain::StartUp();
        const DocumentState asStarted;
        // Only the expected message is answered; done() then shows that it was the one shown.
        ScriptedMessages messages{{expected}};
        const auto window = start(path);
        QVERIFY(messages.done());
        QVERIFY(window && window->isVisible());
        // After the failure the document keeps the untitled name new.dat.
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
        QVERIFY(DocumentState() == asStarted);
        // The bad file is left as it was, and a missing one is read back here as an empty array.
        QCOMPARE(folder->read("bad.dat"), bytes.isNull() ? QByteArray() : bytes);
    }
};

QTEST_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
