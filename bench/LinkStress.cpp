// Stress test of the radio link, run by hand (never part of ctest's pass/fail): the window's
// read and write (the same commands and dialogs as the window, in this process) and the
// command line's (km290q-cli read and write, each a process of its own), many times each,
// against the simulated radio on a pseudo-terminal paced like 9600 baud 8N1, while busy
// processes load every core. The radio runs in a process of its own, as a real radio does:
// nothing holds the program's reply timer back while the machine is slow.
//
//   build/debug/LinkStress [runs of each of the four] [busy processes, default 2 a core]
//                          [--program-stalls | --radio-stalls | --stalls]
//
// With --program-stalls a process stops the program (this one or km290q-cli) now and then for
// 50-700 ms, as a machine under heavy load does to a process it does not schedule; with
// --radio-stalls the radio (and with it the cable's echo); --stalls both.
//
// Prints each failure as it happens (with the frames the radio answered) and a summary;
// exits 1 when any transfer failed. A transfer may be slow under load; it may not fail.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"
#include "link/widgets/LinkDialogs.h"
#include "platform/MessageBox.h"
#include "support/LinkFixture.h"
#include "support/RadioMemoryFixture.h"
#include "support/RadioSim.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr double kByteMs = 10.0 / 9600.0 * 1000.0; // start, 8 data bits, stop
const QString kTemplate1 = QStringLiteral(KM_BINARY_DIR "/Init/KM290Q_1.dat");

// The radio's own process: prints its port, then a line "<frames>" whenever one arrives on
// its standard input, until that closes.
int serveRadio(QApplication& app) {
    RadioSim radio;
    radio.programOnThisThread = false;
    radio.byteMs = kByteMs;
    radio.memory = RadioMemoryOutsideLists();
    radio.band = 1;
    std::printf("%s\n", qPrintable(radio.device()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
        std::printf("%lld\n", static_cast<long long>(radio.frames.size()));
        std::fflush(stdout);
    });
    return app.exec();
}

// Busy processes, gone with this one.
void loadCores(int count) {
    for (int i = 0; i < count; ++i) {
        if (::fork() == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A statement, not the loop's step: C++20 deprecates using a volatile assignment's value.
            for (volatile unsigned long spin = 0;;)
                spin = spin + 1;
        }
    }
}

// Stops one of the programs or the radio for a while, over and over, until this process ends.
void stallNowAndThen(pid_t radio, bool programs, bool radioToo) {
    const pid_t self = ::getpid();
    if (::fork() != 0)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::srand(unsigned(::getpid()));
    for (;;) {
        ::usleep(useconds_t(200000 + std::rand() % 1500000));
        QList<pid_t> targets;
        if (programs)
            targets.append(self);
        if (radioToo)
            targets.append(radio);
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(self));
        if (programs && children.open(QIODevice::ReadOnly))
            for (const QByteArray& child : children.readAll().split(' ')) {
                QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
                if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "km290q-cli")
                    targets.append(pid_t(child.trimmed().toInt()));
            }
        const pid_t target = targets[std::rand() % targets.size()];
        ::kill(target, SIGSTOP);
        ::usleep(useconds_t(50000 + std::rand() % 650000));
        ::kill(target, SIGCONT);
    }
}

class Radio {
public:
    Radio() {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--radio")});
        m_process.waitForReadyRead(10000);
        m_device = QString::fromLocal8Bit(m_process.readLine().trimmed());
    }
    ~Radio() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    QString device() const { return m_device; }
    pid_t pid() const { return pid_t(m_process.processId()); }
    long long frames() {
        m_process.write("?\n");
        m_process.waitForReadyRead(10000);
        return m_process.readLine().trimmed().toLongLong();
    }

private:
    QProcess m_process;
    QString m_device;
};

struct Tally {
    const char* name;
    int runs = 0;
    int failures = 0;
    int prompts = 0; // "no answer" prompts, each a transfer given up
    qint64 slowestMs = 0;
    qint64 totalMs = 0;
};

void report(Tally& tally, bool ok, qint64 ms, long long frames, const QString& why) {
    ++tally.runs;
    tally.totalMs += ms;
    tally.slowestMs = std::max(tally.slowestMs, ms);
    if (!ok) {
        ++tally.failures;
        std::printf("%s run %d FAILED after %lld ms, %lld frames answered: %s\n", tally.name, tally.runs,
                    static_cast<long long>(ms), frames, qPrintable(why.simplified()));
        std::fflush(stdout);
    }
}

// One transfer of the window's, from its confirmation to its result message.
void windowRun(Radio& radio, Tally& tally, void (*command)(QObject*), long okText) {
    QString result;
    bool prompted = false;
    MessageBox::setResponder(
        [&](const QString& text, MessageBox::Buttons buttons, MessageBox::Icon, const QString&) {
            if (buttons == MessageBox::Buttons::OkCancel)
                return MessageBox::Answer::Ok;
            if (buttons == MessageBox::Buttons::RetryCancel) {
                prompted = true;
                // What the window had received of the frame it gave up on.
                const QByteArray held(reinterpret_cast<const char*>(ModFun_Pro::ReceiveBuffer.data()),
                                      ModFun_Pro::ReceiveCount);
                result = text + QStringLiteral(" [frame %1, received since its last send: %2]")
                                    .arg(QString::fromLatin1(ModFun_Pro::LastFrame.toHex(' ')),
                                         QString::fromLatin1(held.toHex(' ')));
                return MessageBox::Answer::Cancel;
            }
            if (!prompted)
                result = text;
            return MessageBox::Answer::Ok;
        });
    const long long before = radio.frames();
    QElapsedTimer clock;
    clock.start();
    command(nullptr);
    tally.prompts += prompted ? 1 : 0;
    report(tally, !prompted && result == ModFunLang::GetLangText(okText), clock.elapsed(),
           radio.frames() - before, result);
}

void cliRun(Radio& radio, Tally& tally, const QStringList& arguments) {
    QProcess cli;
    const long long before = radio.frames();
    QElapsedTimer clock;
    clock.start();
    cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/km290q-cli"), arguments);
    cli.waitForFinished(600000);
    const QByteArray err = cli.readAllStandardError();
    report(tally, cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0, clock.elapsed(),
           radio.frames() - before, QString::fromUtf8(err));
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--radio")
        return serveRadio(app);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int busy = argc > 2 ? std::max(0, atoi(argv[2])) : 2 * QThread::idealThreadCount();
    const QStringList arguments = app.arguments();
    const bool stalls = arguments.contains(QStringLiteral("--stalls"));
    const bool programStalls = stalls || arguments.contains(QStringLiteral("--program-stalls"));
    const bool radioStalls = stalls || arguments.contains(QStringLiteral("--radio-stalls"));

    LinkDialogs::Install();
    TempProgramFolder folder;
    ResetLinkState();
    QTemporaryDir outputs;
    Radio radio;
    ModFun_Pro::PortDevice = [&radio](int) { return radio.device(); };
    ModPreFile::DataFileName = kTemplate1;
    if (!ModPreFile::OpenDataFile()) {
        std::printf("cannot open %s\n", qPrintable(kTemplate1));
        return 2;
    }
    loadCores(busy);
    if (programStalls || radioStalls)
        stallNowAndThen(radio.pid(), programStalls, radioStalls);
    std::printf("%d runs each, %d busy processes%s%s, radio on %s\n", runs, busy,
                programStalls ? ", the programs stalled" : "", radioStalls ? ", the radio stalled" : "",
                qPrintable(radio.device()));
    Tally windowWrite{"window write"}, windowRead{"window read"}, cliWrite{"cli write"}, cliRead{"cli read"};
    const QString out = outputs.filePath(QStringLiteral("read.dat"));
    for (int i = 0; i < runs; ++i) {
        windowRun(radio, windowWrite, &ModCommFun::StartWrite, 2005);
        windowRun(radio, windowRead, &ModCommFun::StartRead, 2004);
        // The read replaced the document: the next write sends what the radio holds.
        cliRun(radio, cliWrite, {"write", "--quiet", "--port", radio.device(), kTemplate1});
        QFile::remove(out);
        cliRun(radio, cliRead, {"read", "--quiet", "--port", radio.device(), out});
    }
    int failures = 0;
    for (const Tally* t : {&windowWrite, &windowRead, &cliWrite, &cliRead}) {
        std::printf(
            "%-12s %4d runs  %3d failed (%d gave up on a silent radio)  mean %6.0f ms  slowest %6lld ms\n",
            t->name, t->runs, t->failures, t->prompts, double(t->totalMs) / std::max(1, t->runs),
            static_cast<long long>(t->slowestMs));
        failures += t->failures;
    }
    return failures ? 1 : 0;
}
