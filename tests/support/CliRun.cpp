/*
 * Runs the command-line program in a child process whose environment has no display and a chosen
 * locale. It waits in a local event loop instead of a blocking wait, so this thread's events keep
 * running meanwhile. A run that fails to start or passes the hang limit gives status -1 and no
 * output, and a crash gives -1 with its output. Otherwise the result holds the exit code and both
 * streams decoded as UTF-8.
 */
#include "support/CliRun.h"

#include "support/ByteNames.h"
#include "support/RadioSim.h"

#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <csignal>

QString CliProgram() {
    return QStringLiteral(KM_BINARY_DIR "/km290q-cli");
}

QProcessEnvironment CliEnvironment(const QString& lang) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these leaves the program with no display to connect to.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    // LC_ALL would override LANG, so it is removed.
    env.remove(QStringLiteral("LC_ALL"));
    return env;
}

namespace {

CliResult runProgram(const QString& program, const QStringList& arguments,
                     const std::function<void(QProcess&)>& whileRunning, const QString& lang,
                     bool signalsBlocked) {
    QProcess process;
    process.setProcessEnvironment(CliEnvironment(lang));
    if (signalsBlocked) {
        // Runs in the child before the program starts. The blocked mask carries over into the
        // program, so a SIGINT or SIGTERM sent right after start stays pending until the program
        // unblocks it.
        process.setChildProcessModifier([] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGINT);
            sigaddset(&set, SIGTERM);
            sigprocmask(SIG_BLOCK, &set, nullptr);
        });
    }
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    if (whileRunning)
        whileRunning(process);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // The loop ends at whichever comes first, the finish or the hang limit.
    QTimer::singleShot(RadioSim::kHangMs, &loop, &QEventLoop::quit);
    // If the process has already ended, nothing would quit the loop before the hang limit.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running after the loop means it hung. It is killed and reaped before returning.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

CliResult RunCli(const QStringList& arguments, const std::function<void(QProcess&)>& whileRunning,
                 const QString& lang, bool signalsBlocked) {
    return runProgram(CliProgram(), arguments, whileRunning, lang, signalsBlocked);
}

CliResult RunCliWithBytes(const QByteArrayList& arguments, const QByteArray& folder) {
    // Goes through /bin/sh so the arguments reach the program as raw bytes.
    return runProgram(QStringLiteral("/bin/sh"), ByteNames::ShellArguments(CliProgram(), arguments, folder),
                      {}, QStringLiteral("C.UTF-8"), false);
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // QVERIFY and QCOMPARE return from this function on failure and mark the running test failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
