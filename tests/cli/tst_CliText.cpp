// The command line's codeplug texts as people keep them: a name that says which kind of
// file it is, a text of any size, a text that holds their comments.
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {
const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");
} // namespace

class tst_CliText : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(CliProgram()));
        QCOMPARE(RunCli({"decode", kTemplate1, path("t.yaml")}).status, 0);
    }

    // An output whose name says the other kind of file is refused before anything is written:
    // a binary data file named .yaml, or a text named .dat, would be opened as what it is not.
    void outputOfTheOtherKind_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString wantsData = QStringLiteral("encode writes a data file");
        const QString wantsText = QStringLiteral("decode writes a codeplug text");
        QTest::newRow("encode to .yaml")
            << QStringList{"encode", "{D}/t.yaml", "{D}/b.yaml"} << "b.yaml" << wantsData;
        QTest::newRow("encode to .YML")
            << QStringList{"encode", "{D}/t.yaml", "{D}/b.YML"} << "b.YML" << wantsData;
        QTest::newRow("decode to .dat") << QStringList{"decode", "{T}", "{D}/y.dat"} << "y.dat" << wantsText;
        QTest::newRow("decode to .DAT") << QStringList{"decode", "{T}", "{D}/y.DAT"} << "y.DAT" << wantsText;
    }
    void outputOfTheOtherKind() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QFETCH(QString, err);
        for (QString& argument : arguments)
            argument.replace("{D}", dir.path()).replace("{T}", kTemplate1);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QVERIFY2(result.err.contains(out), qPrintable(result.err));
        QVERIFY(!QFile::exists(path(out)));
    }

    // Where the name chooses the kind, the help says so.
    void helpNamesBothKinds_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("read") << "read";
        QTest::newRow("import") << "import";
    }
    void helpNamesBothKinds() {
        QFETCH(QString, command);
        const CliResult help = RunCli({command, "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.contains(".dat") && help.out.contains(".yaml"), qPrintable(help.out));
    }

    // A text past the largest is refused at once by every command that reads one.
    void tooLargeIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("encode") << QStringList{"encode", "{D}/big.yaml", "{D}/big.dat"};
        QTest::newRow("show") << QStringList{"show", "{D}/big.yaml"};
        QTest::newRow("diff") << QStringList{"diff", "{D}/t.yaml", "{D}/big.yaml"};
        QTest::newRow("import into it")
            << QStringList{"import", "{D}/big.yaml", "{D}/list.csv", "{D}/big.dat"};
    }
    void tooLargeIsRefused() {
        QFETCH(QStringList, arguments);
        QByteArray text = FileBytes(path("t.yaml"));
        const QByteArray comment = "# " + QByteArray(76, 'x') + "\n";
        while (text.size() <= 3 * 1024 * 1024)
            text += comment;
        WriteBytes(path("big.yaml"), text);
        WriteBytes(path("list.csv"), "Location,Name\n1,A\n");
        for (QString& argument : arguments)
            argument.replace("{D}", dir.path());
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("big.yaml: It is larger than 2 MiB, so it was not read"),
                 qPrintable(result.err));
        QVERIFY2(result.err.size() < 1000, qPrintable(result.err));
        QVERIFY(!QFile::exists(path("big.dat")));
    }

    // A damaged data file (random bytes in every record) and its text are one codeplug to every
    // command: its text encodes with no base to the same file, shows and exports as the file
    // does, and the differences of such files are JSON that a reader takes, whatever bytes the
    // fields hold.
    void damagedFileAndItsTextAgree_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void damagedFileAndItsTextAgree() {
        QFETCH(quint32, seed);
        QByteArray bytes = FileBytes(kTemplate1);
        QRandomGenerator random(seed);
        for (int i = 14; i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
        const int numbers[] = {201, 202, 203, 1, 2, 3, 7, 40, 80, 150, 200};
        for (int i = 0; i < int(std::size(numbers)); ++i) {
            bytes[10636 + 173 * i] = char(numbers[i] & 0xFF);
            bytes[10636 + 173 * i + 1] = char(numbers[i] >> 8);
        }
        bytes[14 + 6946] = char(std::size(numbers));
        bytes[14 + 6946 + 1] = 0;
        WriteBytes(path("d.dat"), bytes);
        QCOMPARE(RunCli({"decode", path("d.dat"), path("d.yaml")}).status, 0);
        const CliResult encoded = RunCli({"encode", path("d.yaml"), path("e.dat")});
        QVERIFY2(encoded.status == 0, qPrintable(encoded.err));
        QCOMPARE(FileBytes(path("e.dat")), bytes);
        QCOMPARE(RunCli({"show", path("d.yaml")}).out, RunCli({"show", path("d.dat")}).out);
        QCOMPARE(RunCli({"export", path("d.yaml"), path("t.csv")}).status, 0);
        QCOMPARE(RunCli({"export", path("d.dat"), path("d.csv")}).status, 0);
        QCOMPARE(FileBytes(path("t.csv")), FileBytes(path("d.csv")));
        const CliResult json = RunCli({"diff", "--json", kTemplate1, path("d.dat")});
        QCOMPARE(json.status, 1);
        QJsonParseError error;
        const QJsonDocument differences = QJsonDocument::fromJson(json.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(differences.isArray() && !differences.array().isEmpty());
    }

    // A text written over one that holds comments a person wrote says that they are lost; the
    // next run, over a text without them, says nothing.
    void lostCommentsAreNamed_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("import over its input") << QStringList{"import", "{C}", "{D}/list.csv", "{C}"};
        QTest::newRow("decode over it") << QStringList{"decode", "{T}", "{C}"};
    }
    void lostCommentsAreNamed() {
        QFETCH(QStringList, arguments);
        const QString commented = path("commented.yaml");
        WriteBytes(commented, "# fleet of 2024\n" + FileBytes(path("t.yaml")) + "# end\n");
        WriteBytes(path("list.csv"), "Location,Name\n1,A\n");
        for (QString& argument : arguments)
            argument.replace("{D}", dir.path()).replace("{T}", kTemplate1).replace("{C}", commented);
        const CliResult first = RunCli(arguments);
        QCOMPARE(first.status, 0);
        QVERIFY2(
            first.err.contains(QStringLiteral("Warning: the comments in \"%1\" are lost: the program keeps "
                                              "values, not comments, and the text written over it holds none "
                                              "of those written there (2 of them, the first: \"# fleet of "
                                              "2024\").")
                                   .arg(commented)),
            qPrintable(first.err));
        QVERIFY(!FileBytes(commented).contains("fleet of 2024"));
        const CliResult again = RunCli(arguments);
        QCOMPARE(again.status, 0);
        QVERIFY2(!again.err.contains("Warning"), qPrintable(again.err));
    }

    // Ctrl+C or SIGTERM ends a command at work on a text with the signal's status, writing
    // nothing and listing none of the text's problems: the read stops when asked.
    void interruptedDuringTextWork_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        QTest::newRow("encode, Ctrl+C") << "encode" << SIGINT;
        QTest::newRow("show, SIGTERM") << "show" << SIGTERM;
    }
    void interruptedDuringTextWork() {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QByteArray text = "km290q-codeplug: 1\nchannels:\n";
        for (int n = 0; n < 40000; ++n)
            text += "  - 0\n";
        WriteBytes(path("worst.yaml"), text);
        const QStringList arguments = command == "encode"
                                          ? QStringList{"encode", path("worst.yaml"), path("worst.dat")}
                                          : QStringList{command, path("worst.yaml")};
        // Sent at once, taken as soon as the program handles it.
        const CliResult result = RunCli(
            arguments, [&](QProcess& process) { ::kill(pid_t(process.processId()), signal); },
            QStringLiteral("C.UTF-8"), true);
        QCOMPARE(result.status, 128 + signal);
        QVERIFY2(!result.err.contains("channels.1"), qPrintable(result.err));
        QVERIFY(!QFile::exists(path("worst.dat")));
    }
};

QTEST_MAIN(tst_CliText)
#include "tst_CliText.moc"
