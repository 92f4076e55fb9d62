// The radio's programming password on the command line: from the argument, a file only its
// owner reads, or the environment; a file others can read is refused before any radio is
// asked; the processes a run starts for its ports never carry it among their arguments.
#include "cli/CliPassword.h"
#include "support/CliRun.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The command lines of a process's children.
QByteArrayList ChildCommandLines(qint64 pid) {
    QByteArrayList lines;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && commandLine.open(QIODevice::ReadOnly))
            lines << commandLine.readAll().replace('\0', ' ');
    }
    return lines;
}

} // namespace

class tst_CliPassword : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    std::unique_ptr<RadioSim> radio() {
        auto sim = std::make_unique<RadioSim>();
        sim->programOnThisThread = false;
        sim->memory = RadioMemoryOutsideLists();
        sim->band = 1;
        sim->setPassword("1234");
        return sim;
    }
    QString passwordFile(const QByteArray& text, mode_t mode) {
        const QString path = dir.filePath(QStringLiteral("password-%1").arg(mode, 0, 8));
        WriteBytes(path, text);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private slots:
    void eachSourceOpensTheRadio_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("argument") << "argument";
        QTest::newRow("file readable by its owner only") << "file";
        // Read once: a pipe gives its line to the first read only.
        QTest::newRow("file that is a pipe") << "pipe";
        QTest::newRow("environment") << "environment";
    }
    void eachSourceOpensTheRadio() {
        QFETCH(QString, source);
        auto sim = radio();
        QStringList arguments{"read", "--quiet", "--port", sim->device()};
        if (source == "argument")
            arguments << "--password"
                      << "1234";
        else if (source == "file")
            arguments << "--password-file" << passwordFile("1234\n", 0600);
        else if (source == "pipe")
            arguments << "--password-file"
                      << "/dev/stdin";
        if (source == "environment")
            qputenv(CliPassword::kEnvironment, "1234");
        const CliResult result = RunCli(arguments << dir.filePath("read.dat"), [&](QProcess& program) {
            if (source == "pipe")
                program.write("1234\n");
            program.closeWriteChannel();
        });
        qunsetenv(CliPassword::kEnvironment);
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY(!result.err.contains("1234") && !result.out.contains("1234"));
    }

    void aFileOthersCanReadIsRefused() {
        auto sim = radio();
        const QString file = passwordFile("1234\n", 0644);
        const CliResult result =
            RunCli({"read", "--port", sim->device(), "--password-file", file, dir.filePath("refused.dat")});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(file + " can be read by other users"), qPrintable(result.err));
        QVERIFY(!result.err.contains("1234"));
        QCOMPARE(sim->frames.size(), 0);
    }

    // Two passwords given at once, or a file without one, leave the user unsure what the radio
    // got: refused before any radio is asked.
    void anUnclearPasswordIsRefused_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("err");
        const QString twice = QStringLiteral("give the password twice");
        QTest::newRow("argument and file")
            << QStringList{"--password", "1234", "--password-file", "{F}"} << twice;
        QTest::newRow("argument twice") << QStringList{"--password", "1234", "--password", "4321"} << twice;
        QTest::newRow("file twice") << QStringList{"--password-file", "{F}", "--password-file", "{F}"}
                                    << twice;
        QTest::newRow("empty file") << QStringList{"--password-file", "{E}"} << "is empty";
        QTest::newRow("file of an empty line") << QStringList{"--password-file", "{N}"} << "is empty";
    }
    void anUnclearPasswordIsRefused() {
        QFETCH(QStringList, options);
        QFETCH(QString, err);
        auto sim = radio();
        const QString file = passwordFile("1234\n", 0600);
        const QString empty = passwordFile("", 0400);
        const QString newline = passwordFile("\n", 0700);
        for (QString& option : options)
            option.replace("{F}", file).replace("{E}", empty).replace("{N}", newline);
        const CliResult result =
            RunCli(QStringList{"read", "--port", sim->device()} << options << dir.filePath("refused.dat"));
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
        QCOMPARE(sim->frames.size(), 0);
        QVERIFY(!QFileInfo::exists(dir.filePath("refused.dat")));
    }

    // An argument wins over the environment, as usual: a wrong one in the environment is ignored.
    void theArgumentWinsOverTheEnvironment() {
        auto sim = radio();
        qputenv(CliPassword::kEnvironment, "9999");
        const CliResult result = RunCli(
            {"read", "--quiet", "--port", sim->device(), "--password", "1234", dir.filePath("env.dat")});
        qunsetenv(CliPassword::kEnvironment);
        QVERIFY2(result.status == 0, qPrintable(result.err));
    }

    // Several ports: the processes for the ports get the password in their environment, which
    // only the user reads, never as an argument that every user sees.
    void theProcessesOfThePortsCarryItInTheirEnvironment() {
        auto a = radio();
        auto b = radio();
        QByteArrayList seen;
        const CliResult result =
            RunCli({"read", "--port", a->device(), "--port", b->device(), "--password", "1234",
                    dir.filePath("two.dat")},
                   [&](QProcess& program) {
                       QTRY_VERIFY_WITH_TIMEOUT(!(seen = ChildCommandLines(program.processId())).isEmpty() ||
                                                    program.state() == QProcess::NotRunning,
                                                RadioSim::kHangMs);
                   });
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY(!seen.isEmpty());
        for (const QByteArray& line : seen)
            QVERIFY2(line.contains("--worker") && !line.contains("1234"), line.constData());
    }
};

QTEST_GUILESS_MAIN(tst_CliPassword)
#include "tst_CliPassword.moc"
