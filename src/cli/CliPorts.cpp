#include "cli/CliPorts.h"

#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>

using namespace CliTerminal;

namespace CliPorts {
namespace {

// After Ctrl+C, how long a radio's process has to end its session before it is killed.
constexpr int kInterruptGraceMs = 1500;

struct Radio {
    QString port;
    QString label;
    QString backup; // the backup file this port's process makes, if any
    std::unique_ptr<QProcess> process;
    QByteArray pending; // standard output not yet a whole line
    QStringList output; // what the command printed for this radio
    QStringList errors;
    QString progress;
    Phase phase = Phase::Read;
    bool writeStarted = false; // blocks went to the radio
    QElapsedTimer lastHeard;
    QString endedBy; // why this program ended the process
    bool running = false;
    int status = LinkFailed;
};

void drawProgress(const std::vector<Radio>& radios, bool redraw) {
    QTextStream err(stderr);
    if (redraw)
        err << QStringLiteral("\033[%1A").arg(radios.size());
    for (const Radio& radio : radios)
        err << QStringLiteral("\r\033[K%1  %2\n").arg(radio.label, radio.progress);
    err.flush();
}

void take(Radio& radio, const QByteArray& bytes) {
    using Kind = WorkerLine::Kind;
    const WorkerLine::Line line = WorkerLine::Parse(bytes);
    switch (line.kind) {
    case Kind::Out:
        radio.output.append(line.text);
        break;
    case Kind::Err:
        radio.errors.append(line.text.split(QLatin1Char('\n')));
        break;
    case Kind::Progress:
        radio.phase = line.phase;
        radio.writeStarted = radio.writeStarted || (line.phase == Phase::Write && line.done > 0);
        radio.progress = ProgressText(line.phase, line.percent, line.done, line.total, line.seconds);
        break;
    case Kind::Alive:
    case Kind::Other:
        break;
    }
}

// How a radio's process ended, when it did not end by itself with a status of its own.
QString howItEnded(const Radio& radio, int code, QProcess::ExitStatus how) {
    if (!radio.endedBy.isEmpty())
        return radio.endedBy;
    if (how == QProcess::CrashExit) {
        return Text("its process was ended by signal %1 (%2).", "其进程被信号 %1（%2）终止。")
            .arg(code)
            .arg(QString::fromLocal8Bit(strsignal(code)));
    }
    if (code > LinkFailed && code < 128)
        return Text("its process ended with status %1.", "其进程以状态 %1 结束。").arg(code);
    return QString();
}

} // namespace

int RunSeveral(const CliCommands::Options& options) {
    const bool live = LiveProgress();
    const bool writing = options.command == QLatin1String("write");
    std::vector<Radio> radios;
    for (const QString& port : options.ports()) {
        Radio radio;
        radio.port = port;
        const QString device = CliCommands::PortDevice(port);
        radio.label = device.isEmpty() ? port : CliCommands::PortLabel(device);
        radio.backup = CliCommands::ForPort(options, port).value(QStringLiteral("--backup"));
        radios.push_back(std::move(radio));
    }

    QEventLoop loop;
    int running = 0;
    bool drawn = false;
    const auto ended = [&](Radio& r) {
        if (!r.running)
            return;
        r.running = false;
        if (--running == 0)
            loop.quit();
    };
    for (Radio& radio : radios) {
        CliCommands::Options one = CliCommands::ForPort(options, radio.port);
        one.given[QStringLiteral("--worker")] = {QString()};

        radio.process = std::make_unique<QProcess>();
        QProcess* process = radio.process.get();
        // Its standard error is this program's: what it says once this program is gone
        // still reaches the user.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Radio* r = &radio;
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [&, r, process] {
            r->lastHeard.start();
            r->pending += process->readAllStandardOutput();
            qsizetype end;
            bool progressed = false;
            while ((end = r->pending.indexOf('\n')) >= 0) {
                const QByteArray line = r->pending.left(end);
                r->pending.remove(0, end + 1);
                const QString before = r->progress;
                take(*r, line);
                progressed = progressed || r->progress != before;
            }
            if (live && progressed) {
                drawProgress(radios, drawn);
                drawn = true;
            }
        });
        QObject::connect(process, &QProcess::finished, process,
                         [&, r, process](int code, QProcess::ExitStatus how) {
                             r->pending += process->readAllStandardOutput();
                             for (const QByteArray& line : r->pending.split('\n')) {
                                 if (!line.isEmpty())
                                     take(*r, line);
                             }
                             r->pending.clear();
                             const QString why = howItEnded(*r, code, how);
                             if (!why.isEmpty()) {
                                 r->errors.append(why);
                                 if (writing && r->writeStarted)
                                     r->errors.append(PartWrittenText(r->backup));
                                 else if (writing)
                                     r->errors.append(Text("Nothing was written to the radio.",
                                                           "未向对讲机写入任何数据。"));
                             }
                             r->status = how == QProcess::NormalExit && why.isEmpty() ? code : LinkFailed;
                             ended(*r);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [&, r](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            r->errors.append(
                Text("The program could not be started for this port.", "无法为该端口启动程序。"));
            r->status = LinkFailed;
            ended(*r);
        });
        ++running;
        radio.running = true;
        radio.lastHeard.start();
        process->start(QCoreApplication::applicationFilePath(), CliCommands::Arguments(one));
    }

    const auto kill = [](Radio& radio, const QString& why) {
        if (radio.process->state() == QProcess::NotRunning || !radio.endedBy.isEmpty())
            return;
        radio.endedBy = why;
        radio.process->kill();
    };
    // A radio's process that has gone silent (stopped, hung) is ended, as is one that has not
    // ended its session soon after Ctrl+C.
    QTimer watch;
    QElapsedTimer sinceInterrupt;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        for (Radio& radio : radios) {
            if (radio.process->state() != QProcess::Running)
                continue;
            if (radio.lastHeard.elapsed() > WorkerLine::kSilentMs) {
                kill(radio, WorkerLine::SilentText());
            } else if (sinceInterrupt.isValid() && sinceInterrupt.elapsed() > kInterruptGraceMs) {
                kill(radio, Text("its process did not stop when interrupted and was ended.",
                                 "其进程在中断时没有停止，已被终止。"));
            }
        }
    });
    watch.start(200);
    // A Ctrl+C the terminal gives every process reaches them anyway; one sent to this
    // process alone (or a SIGTERM) is passed on, so each radio ends its own session.
    OnInterrupt([&radios, &sinceInterrupt] {
        if (!sinceInterrupt.isValid())
            sinceInterrupt.start();
        for (const Radio& radio : radios) {
            if (radio.process && radio.process->state() == QProcess::Running)
                ::kill(pid_t(radio.process->processId()), SIGINT);
        }
    });
    if (running > 0)
        loop.exec();
    OnInterrupt({});
    watch.stop();
    if (live && drawn)
        drawProgress(radios, true);

    // What each radio printed, in the order of the ports; a radio that failed says why.
    const auto why = [](const Radio& radio) { return radio.errors.join(QLatin1Char(' ')); };
    if (options.flag(QStringLiteral("--json"))) {
        QJsonArray array;
        for (const Radio& radio : radios) {
            QJsonObject object =
                QJsonDocument::fromJson(radio.output.join(QLatin1Char('\n')).toUtf8()).object();
            object.insert(QStringLiteral("port"), radio.port);
            if (radio.status != Done)
                object.insert(QStringLiteral("error"), why(radio));
            array.append(object);
        }
        Out(QJsonValue(array));
    } else {
        for (const Radio& radio : radios) {
            if (radio.output.isEmpty())
                continue;
            Out(QStringLiteral("== %1 ==").arg(radio.label));
            for (const QString& line : radio.output)
                Out(line);
        }
    }
    // Then one line a port: done, or all it said of what failed.
    int worst = Done;
    for (const Radio& radio : radios) {
        // Each port is checked before any process starts, so a port's own "bad use" comes
        // after a radio was reached: it counts as that port failing.
        const int status = radio.status == BadUse ? LinkFailed : radio.status;
        worst = std::max(worst, status);
        QString result;
        switch (status) {
        case Done:
            if (options.flag(QStringLiteral("--quiet")))
                continue;
            result = Text("done", "完成");
            break;
        case Differs:
            result = Text("differs from the file", "与文件不同");
            break;
        default:
            result = status > 128 ? Text("interrupted: %1", "已中断：%1").arg(why(radio))
                                  : Text("failed: %1", "失败：%1").arg(why(radio));
            break;
        }
        Err(QStringLiteral("%1: %2").arg(radio.label, result));
    }
    return Interrupted() ? InterruptStatus() : worst;
}

} // namespace CliPorts
