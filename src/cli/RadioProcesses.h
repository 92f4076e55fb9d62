#pragma once
// The radio processes of the command line: one process of this program a radio or a port (the
// session engine keeps one radio's state), for the commands on several ports and for the
// programming line alike. Here they are started, heard, ended when silent, interrupted and
// reported, by one set of rules:
// - each runs in a process group of its own, so that the terminal's Ctrl+C reaches this program
//   only, which passes it on (interrupt()) when its own rules say so;
// - one that says nothing (not even its sign of life) for WorkerLine::kSilentMs is stopped or
//   hung, and is killed;
// - one still running kInterruptGraceMs after Ctrl+C was passed on is killed;
// - how each ended (by itself with a status, by a signal, killed here and why) is reported once,
//   after every line it sent, its last words unended by a line break included.
#include "cli/CliTerminal.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QProcess;
class QTimer;

namespace CliTerminal {

// How a radio's process ended.
struct Ending {
    bool started = true; // false: it could not be started
    int status = 0;      // its exit status, when it ended by itself
    int signal = 0;      // the signal that ended it; 0 when it ended by itself
    QString endedBy;     // why this program ended it; "" when it did not
    // It ended by itself, with a status of its own.
    bool byItself() const { return started && signal == 0 && endedBy.isEmpty(); }
};

// What is said of an end: "its process ended abnormally: signal 9 (Killed)." and the like.
QString EndingText(const Ending& ending);

class RadioProcesses {
public:
    // A line a process sent (its line break taken off), parsed and as sent.
    using LineHandler = std::function<void(int radio, const WorkerLine::Line& line, const QByteArray& bytes)>;
    using EndHandler = std::function<void(int radio, const Ending& ending)>;
    // Ctrl+C, SIGTERM or SIGHUP came to this program, the `count`th time; none passes each on.
    using InterruptHandler = std::function<void(int count)>;

    RadioProcesses(LineHandler onLine, EndHandler onEnd, InterruptHandler onInterrupt = {});
    ~RadioProcesses();
    RadioProcesses(const RadioProcesses&) = delete;
    RadioProcesses& operator=(const RadioProcesses&) = delete;

    // Starts this program with `arguments` as the process of radio `radio` (a number of the
    // caller's; one whose process ended can be started again), with `environment`.
    void start(int radio, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // The program started: this one unless another is given (a test's).
    void setProgram(const QString& program) { m_program = program; }
    bool running(int radio) const;
    qint64 processId(int radio) const;
    int runningCount() const;
    // Bytes on its standard input; none once it was asked to stop.
    void send(int radio, const QByteArray& bytes);
    // Closes its standard input: it stops after the radio in progress.
    void askToStop(int radio);
    // Passes Ctrl+C on to every process running; those still running after the grace time are
    // killed.
    void interrupt();
    // Runs the event loop until no process runs.
    void waitForAll();

    // After Ctrl+C, how long a radio's process has to end its session before it is killed.
    static constexpr int kInterruptGraceMs = 1500;

private:
    struct Process;
    void take(Process& process);
    void ended(int radio, Ending ending);
    void watch();
    void kill(Process& process, const QString& why);

    QString m_program;
    LineHandler m_onLine;
    EndHandler m_onEnd;
    InterruptHandler m_onInterrupt;
    std::map<int, std::unique_ptr<Process>> m_processes;
    std::unique_ptr<QTimer> m_watch;
    QElapsedTimer m_sinceInterrupt; // since Ctrl+C was first passed on
    int m_interrupts = 0;
    int m_running = 0;
    std::function<void()> m_quit;
};

} // namespace CliTerminal
