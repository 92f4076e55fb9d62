/*
 * Starts copies of this program, one per radio number, and turns each one's standard output into
 * WorkerLine lines passed to the caller, then reports how it ended. A timer ticking every kWatchMs
 * kills any process that is silent too long, or still running too long after interrupt(). The
 * constructor installs itself as the terminal's interrupt action and the destructor clears it.
 * waitForAll() runs an event loop that ended() quits when the running count reaches zero.
 */
#include "cli/RadioProcesses.h"

#include "core/ModFunLang.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace CliTerminal {

namespace {
// How often the processes are looked at for silence and for the grace time.
constexpr int kWatchMs = 200;
} // namespace

// lastHeard restarts on every read, "alive" lines included, so silence counts from the last output
// of any kind.
struct RadioProcesses::Process {
    int radio = 0;
    std::unique_ptr<QProcess> process;
    QByteArray pending; // standard output not yet a whole line
    QElapsedTimer lastHeard;
    QString endedBy;
    bool running = false;
};

// The order sets precedence. A process killed here reports its reason, not the signal 9 that
// kill() caused, because kill() fills endedBy before finished arrives.
QString EndingText(const Ending& ending) {
    if (!ending.started)
        return ModFunLang::GetLangText(7476);
    if (!ending.endedBy.isEmpty())
        return ending.endedBy;
    if (ending.signal != 0)
        return ModFunLang::GetLangText(7980)
            .arg(ending.signal)
            .arg(QString::fromLocal8Bit(strsignal(ending.signal)));
    return ModFunLang::GetLangText(7477).arg(ending.status);
}

RadioProcesses::RadioProcesses(LineHandler onLine, EndHandler onEnd, InterruptHandler onInterrupt)
    : m_onLine(std::move(onLine)), m_onEnd(std::move(onEnd)), m_onInterrupt(std::move(onInterrupt)),
      m_watch(std::make_unique<QTimer>()) {
    QObject::connect(m_watch.get(), &QTimer::timeout, m_watch.get(), [this] { watch(); });
    m_watch->start(kWatchMs);
    // The children sit in their own process groups, so the terminal's signal reaches only this
    // program. With no handler given, each signal is passed on at once.
    OnInterrupt([this] {
        ++m_interrupts;
        if (m_onInterrupt)
            m_onInterrupt(m_interrupts);
        else
            interrupt();
    });
}

// The interrupt action is cleared first and each process is disconnected before kill(). This keeps
// teardown from calling ended() or the caller's handlers, and it waits up to one second for each
// process.
RadioProcesses::~RadioProcesses() {
    OnInterrupt({});
    for (auto& [radio, p] : m_processes) {
        if (p->process && p->process->state() != QProcess::NotRunning) {
            p->process->disconnect();
            p->process->kill();
            p->process->waitForFinished(1000);
        }
    }
}

void RadioProcesses::start(int radio, const QStringList& arguments, const QProcessEnvironment& environment) {
    auto& slot = m_processes[radio];
    // Called from the report of its end, the process before is still in its signal.
    if (slot && slot->process) {
        // The previous QProcess may be the sender of the finished signal whose handler called
        // start(). It is therefore scheduled for deletion rather than destroyed while that signal
        // runs.
        QProcess* before = slot->process.release();
        before->disconnect();
        before->deleteLater();
    }
    slot = std::make_unique<Process>();
    Process* p = slot.get();
    p->radio = radio;
    p->process = std::make_unique<QProcess>();
    QProcess* process = p->process.get();
    // Its standard error is the terminal's: what it says once this program is gone still
    // reaches the user.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setProcessEnvironment(environment);
    // Runs in the child between fork and exec.
    process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        // Out of the terminal's foreground group, it may still write to the terminal.
        ::signal(SIGTTOU, SIG_IGN);
    });
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, p] { take(*p); });
    // Remaining output is drained and an unterminated last line is delivered before the end, so
    // each line comes before its Ending.
    QObject::connect(process, &QProcess::finished, process,
                     [this, radio, p](int code, QProcess::ExitStatus how) {
                         take(*p);
                         if (!p->pending.isEmpty()) {
                             const QByteArray last = std::exchange(p->pending, {});
                             m_onLine(radio, WorkerLine::Parse(last), last);
                         }
                         Ending ending;
                         ending.endedBy = p->endedBy;
                         if (how == QProcess::CrashExit)
                             ending.signal = code;
                         else
                             ending.status = code;
                         ended(radio, ending);
                     });
    // Only a failure to start counts as an end here; crashes arrive through finished.
    QObject::connect(process, &QProcess::errorOccurred, process, [this, radio](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        Ending ending;
        ending.started = false;
        ended(radio, ending);
    });
    // Counted before start(), so a failure reported through ended() finds the process counted.
    p->running = true;
    ++m_running;
    p->lastHeard.start();
    process->start(m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program, arguments);
}

bool RadioProcesses::running(int radio) const {
    const auto it = m_processes.find(radio);
    return it != m_processes.end() && it->second->running;
}

qint64 RadioProcesses::processId(int radio) const {
    const auto it = m_processes.find(radio);
    // 0 for an unknown or ended radio.
    return it != m_processes.end() && it->second->running ? it->second->process->processId() : 0;
}

int RadioProcesses::runningCount() const {
    return m_running;
}

void RadioProcesses::send(int radio, const QByteArray& bytes) {
    const auto it = m_processes.find(radio);
    if (it != m_processes.end() && it->second->running && it->second->process->isWritable())
        it->second->process->write(bytes);
}

void RadioProcesses::askToStop(int radio) {
    const auto it = m_processes.find(radio);
    // The child reads end-of-file on its standard input.
    if (it != m_processes.end() && it->second->running)
        it->second->process->closeWriteChannel();
}

void RadioProcesses::interrupt() {
    // Only the first interrupt starts the clock, so a second Ctrl+C does not extend the grace
    // time.
    if (!m_sinceInterrupt.isValid())
        m_sinceInterrupt.start();
    for (const auto& [radio, p] : m_processes) {
        // The signal goes to the child's own pid only.
        if (p->running && p->process->state() == QProcess::Running)
            ::kill(pid_t(p->process->processId()), SIGINT);
    }
}

void RadioProcesses::waitForAll() {
    if (m_running == 0)
        return;
    QEventLoop loop;
    // The lambda holds a local loop, so it is cleared once the loop returns.
    m_quit = [&loop] { loop.quit(); };
    loop.exec();
    m_quit = {};
}

void RadioProcesses::take(Process& p) {
    p.lastHeard.start();
    p.pending += p.process->readAllStandardOutput();
    qsizetype end;
    // Lines split on '\n' alone. For example, pending "out a\nerr b\npro" yields two lines and
    // keeps "pro" for the next read.
    while ((end = p.pending.indexOf('\n')) >= 0) {
        const QByteArray line = p.pending.left(end);
        p.pending.remove(0, end + 1);
        const WorkerLine::Line parsed = WorkerLine::Parse(line);
        if (parsed.kind != WorkerLine::Kind::Alive)
            m_onLine(p.radio, parsed, line);
    }
}

void RadioProcesses::ended(int radio, Ending ending) {
    // The running flag makes any second report for the same process a no-op, so the count drops
    // once.
    Process& p = *m_processes.at(radio);
    if (!p.running)
        return;
    p.running = false;
    --m_running;
    m_onEnd(radio, ending);
    if (m_running == 0 && m_quit)
        m_quit();
}

void RadioProcesses::watch() {
    // With interrupt() at 0 ms and 200 ms ticks, the kill lands on the first tick past 1500 ms, at
    // about 1600 ms. Silence is tested first, so its reason wins.
    const bool graceOver = m_sinceInterrupt.isValid() && m_sinceInterrupt.elapsed() > kInterruptGraceMs;
    for (auto& [radio, p] : m_processes) {
        if (!p->running || p->process->state() != QProcess::Running)
            continue;
        if (p->lastHeard.elapsed() > WorkerLine::kSilentMs)
            kill(*p, WorkerLine::SilentText());
        else if (graceOver)
            kill(*p, ModFunLang::GetLangText(7478));
    }
}

void RadioProcesses::kill(Process& p, const QString& why) {
    // The first reason sticks, so later ticks before finished neither kill again nor overwrite it.
    if (!p.endedBy.isEmpty())
        return;
    p.endedBy = why;
    p.process->kill();
}

} // namespace CliTerminal
