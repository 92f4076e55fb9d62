// The programming line: the program the user starts, with one process a port.
#include "cli/CliLine.h"

#include "cli/CliLineLog.h"
#include "cli/CliTerminal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <memory>
#include <unistd.h>

using namespace CliTerminal;

namespace CliLine {
namespace {

enum class Result { Written, Verified, Failed, Interrupted, Read, Info };

// The log's and the JSON's word for a result.
QString resultName(Result result) {
    static const char* const names[] = {"written", "verified", "failed", "interrupted", "read", "info"};
    return QLatin1String(names[int(result)]);
}

QString resultText(Result result) {
    switch (result) {
    case Result::Written:
        return Text("written", "已写入");
    case Result::Verified:
        return Text("written and verified", "已写入并校验");
    case Result::Read:
        return Text("read", "已读取");
    case Result::Info:
        return Text("plugged in", "已接入");
    case Result::Interrupted:
        return Text("FAILED: interrupted", "失败：已中断");
    default:
        return Text("FAILED", "失败");
    }
}

bool isFailure(Result result) {
    return result == Result::Failed || result == Result::Interrupted;
}

QString now() {
    // ISO 8601 with the zone, so rows of a log kept across time zones stay in order.
    const QDateTime local = QDateTime::currentDateTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString sha256Of(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

struct Radio {
    bool active = false;
    QString serial, model, firmware;
    int before = -1; // the Result the radio got earlier in this run, on any port
    QStringList said;
    QElapsedTimer clock;
    QString progress;
};

QString beforeName(const Radio& radio) {
    return radio.before >= 0 ? resultName(Result(radio.before)) : QString();
}

struct Port {
    QElapsedTimer lastHeard;
    QString port;
    QString label;
    std::unique_ptr<QProcess> process;
    QByteArray pending;
    Radio radio;
    QHash<int, int> counts; // by Result
    bool endedEarly = false;
    QString endedBy; // why this program ended the port's process
};

class Line {
public:
    explicit Line(const CliCommands::Options& options)
        : m_options(options), m_json(options.flag(QStringLiteral("--json"))),
          m_quiet(options.flag(QStringLiteral("--quiet"))) {}
    int run();

private:
    void start(Port& port);
    void take(Port& port);
    void onLine(Port& port, const QByteArray& line);
    void onRadio(Port& port, const QJsonObject& event);
    void onResult(Port& port, const QJsonObject& event);
    void onEnded(Port& port, int code, QProcess::ExitStatus how);
    void finish(Port& port, Result result, const QString& message, const QString& file);
    void interrupt();
    void stopPorts();
    void totals();
    void json(QJsonObject object);
    void say(const QString& line); // a message on standard error, after the live line
    void drawLive();
    void clearLive();

    const CliCommands::Options& m_options;
    const bool m_json;
    const bool m_quiet;
    CliLineLog::Log m_log;
    QString m_inputHash;
    std::vector<Port> m_ports;
    QEventLoop m_loop;
    int m_running = 0;
    int m_interrupts = 0;
    bool m_stopping = false;
    bool m_logFailed = false;
    bool m_liveShown = false;
    QHash<QString, int> m_served; // serial number -> its last Result in this run
};

int Line::run() {
    if (m_options.flag(QStringLiteral("--log"))) {
        QString error;
        if (!m_log.open(m_options.value(QStringLiteral("--log")), error)) {
            Err(error);
            return BadUse;
        }
    }
    if (m_options.command == QLatin1String("write"))
        m_inputHash = sha256Of(m_options.files.first());
    for (const QString& given : m_options.ports()) {
        Port port;
        port.port = given;
        const QString device = CliCommands::PortDevice(given);
        port.label = device.isEmpty() ? given : CliCommands::PortLabel(device);
        m_ports.push_back(std::move(port));
    }
    QStringList labels;
    for (const Port& port : m_ports)
        labels << port.label;
    if (m_json) {
        json({{"event", "start"},
              {"command", m_options.command},
              {"ports", QJsonArray::fromStringList(labels)},
              {"file", m_options.files.value(0)},
              {"sha256", m_inputHash}});
    } else if (!m_quiet) {
        say(Text("Line on %1: plug in a radio. Ctrl+C ends the line.",
                 "流水线端口 %1：请接入对讲机。按 Ctrl+C 结束。")
                .arg(labels.join(Text(", ", "、"))));
    }
    for (Port& port : m_ports)
        start(port);
    OnInterrupt([this] { interrupt(); });
    // A port's process that has gone silent (stopped, hung) is ended: its radio fails.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [this] {
        for (Port& port : m_ports) {
            if (port.process->state() == QProcess::Running &&
                port.lastHeard.elapsed() > WorkerLine::kSilentMs && port.endedBy.isEmpty()) {
                port.endedBy = WorkerLine::SilentText();
                port.process->kill();
            }
        }
    });
    watch.start(WorkerLine::kAliveMs);
    if (m_running > 0)
        m_loop.exec();
    OnInterrupt({});
    clearLive();
    totals();
    bool failed = m_logFailed;
    for (const Port& port : m_ports)
        failed = failed || port.endedEarly || port.counts.value(int(Result::Failed)) > 0 ||
                 port.counts.value(int(Result::Interrupted)) > 0;
    return failed ? LinkFailed : Done;
}

void Line::start(Port& port) {
    CliCommands::Options one = m_options;
    one.given[QStringLiteral("--port")] = {port.port};
    one.given[QStringLiteral("--worker")] = {QString()};
    one.given.remove(QStringLiteral("--json"));
    one.given.remove(QStringLiteral("--log"));
    port.process = std::make_unique<QProcess>();
    QProcess* process = port.process.get();
    // What the port's process prints comes in the order it printed it.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The terminal's Ctrl+C reaches this program only, which decides when the ports stop.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    Port* p = &port;
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, p] { take(*p); });
    QObject::connect(process, &QProcess::finished, process,
                     [this, p](int code, QProcess::ExitStatus how) { onEnded(*p, code, how); });
    QObject::connect(process, &QProcess::errorOccurred, process, [this, p](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onEnded(*p, LinkFailed, QProcess::CrashExit);
    });
    ++m_running;
    port.lastHeard.start();
    process->start(QCoreApplication::applicationFilePath(), CliCommands::Arguments(one));
}

void Line::take(Port& port) {
    port.lastHeard.start();
    port.pending += port.process->readAllStandardOutput();
    qsizetype end;
    while ((end = port.pending.indexOf('\n')) >= 0) {
        const QByteArray line = port.pending.left(end);
        port.pending.remove(0, end + 1);
        onLine(port, line);
    }
}

void Line::onLine(Port& port, const QByteArray& bytes) {
    using namespace WorkerLine;
    const WorkerLine::Line line = WorkerLine::Parse(bytes);
    if (line.kind == Kind::Alive)
        return;
    if (line.kind == Kind::Progress) {
        port.radio.progress = ProgressText(line.phase, line.percent, line.done, line.total, line.seconds);
        drawLive();
        return;
    }
    const QString text = line.kind == Kind::Other ? QString::fromUtf8(bytes).trimmed() : line.text.trimmed();
    if (line.kind == Kind::Out && text.startsWith(QLatin1String("line "))) {
        const qsizetype space = text.indexOf(QLatin1Char(' '), 5);
        const QString event = text.mid(5, space - 5);
        const QJsonObject object = QJsonDocument::fromJson(text.mid(space + 1).toUtf8()).object();
        if (event == "radio")
            onRadio(port, object);
        else if (event == "result")
            onResult(port, object);
        else if (event == "port") {
            const QString problem = object.value(QStringLiteral("problem")).toString();
            if (m_json)
                json({{"event", "port"}, {"port", port.label}, {"problem", problem}});
            else if (!problem.isEmpty())
                say(QStringLiteral("%1: %2").arg(port.label, problem));
        }
        return;
    }
    if (text.isEmpty())
        return;
    if (port.radio.active)
        port.radio.said << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')); // one line a radio
    else if (!m_json)
        say(QStringLiteral("%1: %2").arg(port.label, text));
}

void Line::onRadio(Port& port, const QJsonObject& event) {
    Radio& radio = port.radio;
    radio = Radio();
    radio.active = true;
    radio.clock.start();
    radio.serial = event.value(QStringLiteral("serial")).toString();
    radio.model = event.value(QStringLiteral("model")).toString();
    radio.firmware = event.value(QStringLiteral("firmware")).toString();
    if (!radio.serial.isEmpty())
        radio.before = m_served.value(radio.serial, -1);
    if (m_json) {
        json({{"event", "radio"},
              {"time", now()},
              {"port", port.label},
              {"serial", radio.serial},
              {"model", radio.model},
              {"firmware", radio.firmware},
              {"before", beforeName(radio)}});
    }
    drawLive();
}

void Line::onResult(Port& port, const QJsonObject& event) {
    const int status = event.value(QStringLiteral("status")).toInt(LinkFailed);
    const bool interrupted = event.value(QStringLiteral("interrupted")).toBool();
    const QString& command = m_options.command;
    Result result = Result::Failed;
    if (status == Done) {
        result = command == QLatin1String("read")             ? Result::Read
                 : command == QLatin1String("info")           ? Result::Info
                 : m_options.flag(QStringLiteral("--verify")) ? Result::Verified
                                                              : Result::Written;
    } else if (interrupted) {
        result = Result::Interrupted;
    }
    const QString file =
        command == QLatin1String("info") ? QString() : event.value(QStringLiteral("file")).toString();
    const QString message = isFailure(result) ? port.radio.said.join(QLatin1Char(' ')) : QString();
    finish(port, result, message, file);
}

void Line::finish(Port& port, Result result, const QString& message, const QString& file) {
    Radio& radio = port.radio;
    radio.active = false;
    port.counts[int(result)] += 1;
    if (!radio.serial.isEmpty())
        m_served.insert(radio.serial, int(result));
    const QString seconds = QString::number(double(radio.clock.elapsed()) / 1000.0, 'f', 1);
    const QString hash = m_options.command == QLatin1String("read") && result == Result::Read ? sha256Of(file)
                         : m_options.command == QLatin1String("write")                        ? m_inputHash
                                                                                              : QString();
    const QString time = now();
    if (m_log.isOpen() && !m_logFailed) {
        QString error;
        if (!m_log.append({time, port.label, radio.model, radio.serial, radio.firmware, file, hash,
                           resultName(result), seconds, message},
                          error)) {
            // A line whose record is lost programs no more radios.
            m_logFailed = true;
            say(error);
            stopPorts();
        }
    }
    if (m_json) {
        json({{"event", "result"},
              {"time", time},
              {"port", port.label},
              {"model", radio.model},
              {"serial", radio.serial},
              {"firmware", radio.firmware},
              {"file", file},
              {"sha256", hash},
              {"result", resultName(result)},
              {"seconds", seconds.toDouble()},
              {"message", message},
              {"before", beforeName(radio)}});
        drawLive();
        return;
    }
    if (m_quiet && !isFailure(result))
        return;
    QString what = resultText(result);
    if (isFailure(result) && !message.isEmpty())
        what += QStringLiteral(": ") + message;
    if (radio.before >= 0) {
        what += Text(" (plugged in again; before in this run: %1)", "（再次接入；本次运行中之前：%1）")
                    .arg(resultText(Result(radio.before)));
    }
    clearLive();
    Out(QStringLiteral("%1  %2  %3  %4  %5  %6 s")
            .arg(port.label,
                 radio.serial.isEmpty() ? Text("(no serial number)", "（无序列号）") : radio.serial,
                 radio.model.isEmpty() ? QStringLiteral("?") : radio.model,
                 radio.firmware.isEmpty() ? QStringLiteral("?") : radio.firmware, what, seconds));
    // The bell tells the bench without a look: once when done, three times on a failure.
    if (isatty(STDERR_FILENO)) {
        QTextStream err(stderr);
        err << (isFailure(result) ? "\a\a\a" : "\a") << Qt::flush;
    }
    drawLive();
}

void Line::onEnded(Port& port, int code, QProcess::ExitStatus how) {
    take(port);
    if (!port.pending.isEmpty()) {
        onLine(port, port.pending);
        port.pending.clear();
    }
    const QString why = !port.endedBy.isEmpty() ? port.endedBy
                        : how == QProcess::NormalExit
                            ? Text("its process ended with status %1", "其进程以状态 %1 结束").arg(code)
                            : Text("its process ended abnormally", "其进程异常结束");
    if (port.radio.active) {
        port.radio.said
            << Text("The line's process for this port ended (%1): the radio may hold part of the new "
                    "codeplug.",
                    "该端口的流水线进程已结束（%1）：对讲机可能只有部分新数据。")
                   .arg(why);
        finish(port, Result::Failed, port.radio.said.join(QLatin1Char(' ')), QString());
    }
    // A port's process ends when asked to; any other end is a failure of that port.
    if (!m_stopping || how != QProcess::NormalExit) {
        port.endedEarly = true;
        if (m_json)
            json({{"event", "port"}, {"port", port.label}, {"problem", why}});
        else
            say(Text("%1: the line stopped on this port: %2.", "%1：此端口的流水线已停止：%2。")
                    .arg(port.label, why));
    }
    if (--m_running == 0)
        m_loop.quit();
}

void Line::interrupt() {
    if (++m_interrupts == 1) {
        if (m_json)
            json({{"event", "stopping"}});
        else
            say(Text("Stopping: the radios in progress are finished first. Ctrl+C again aborts them.",
                     "正在停止：先完成正在写的对讲机。再按 Ctrl+C 则中止它们。"));
        stopPorts();
        return;
    }
    if (m_interrupts == 2) {
        if (m_json)
            json({{"event", "aborting"}});
        else
            say(Text("Aborting the radios in progress.", "正在中止进行中的对讲机。"));
        for (const Port& port : m_ports) {
            if (port.process && port.process->state() == QProcess::Running)
                ::kill(pid_t(port.process->processId()), SIGINT);
        }
    }
}

void Line::stopPorts() {
    m_stopping = true;
    for (const Port& port : m_ports) {
        if (port.process && port.process->state() == QProcess::Running)
            port.process->closeWriteChannel();
    }
}

void Line::totals() {
    const auto count = [](const QHash<int, int>& counts, Result result) { return counts.value(int(result)); };
    QHash<int, int> all;
    QJsonObject perPort;
    for (const Port& port : m_ports) {
        QJsonObject object;
        for (auto it = port.counts.begin(); it != port.counts.end(); ++it) {
            all[it.key()] += it.value();
            object.insert(resultName(Result(it.key())), it.value());
        }
        perPort.insert(port.label, object);
    }
    if (m_json) {
        QJsonObject object{{"event", "totals"}, {"ports", perPort}};
        for (int r = 0; r <= int(Result::Info); ++r)
            object.insert(resultName(Result(r)), count(all, Result(r)));
        json(object);
        return;
    }
    const auto line = [&](const QHash<int, int>& counts) {
        QStringList parts;
        const QString& command = m_options.command;
        if (command == QLatin1String("write")) {
            parts << Text("%1 written", "写入 %1 台")
                         .arg(count(counts, Result::Written) + count(counts, Result::Verified));
            if (m_options.flag(QStringLiteral("--verify")))
                parts << Text("%1 verified", "校验 %1 台").arg(count(counts, Result::Verified));
        } else if (command == QLatin1String("read")) {
            parts << Text("%1 read", "读取 %1 台").arg(count(counts, Result::Read));
        } else {
            parts << Text("%1 plugged in", "接入 %1 台").arg(count(counts, Result::Info));
        }
        parts << Text("%1 failed", "失败 %1 台")
                     .arg(count(counts, Result::Failed) + count(counts, Result::Interrupted));
        return parts.join(Text(", ", "，"));
    };
    for (const Port& port : m_ports)
        Out(QStringLiteral("%1: %2").arg(port.label, line(port.counts)));
    Out(Text("Total: %1", "合计：%1").arg(line(all)));
}

void Line::json(QJsonObject object) {
    clearLive();
    Out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void Line::say(const QString& line) {
    clearLive();
    Err(line);
}

void Line::drawLive() {
    if (!LiveProgress())
        return;
    QStringList parts;
    for (const Port& port : m_ports) {
        if (port.radio.active)
            parts << QStringLiteral("%1 %2 %3").arg(port.label, port.radio.serial, port.radio.progress);
    }
    QTextStream err(stderr);
    err << "\r\033[K" << parts.join(QStringLiteral("  |  ")) << Qt::flush;
    m_liveShown = !parts.isEmpty();
}

void Line::clearLive() {
    if (!m_liveShown)
        return;
    QTextStream err(stderr);
    err << "\r\033[K" << Qt::flush;
    m_liveShown = false;
}

} // namespace

bool CheckOptions(const CliCommands::Options& options, QString& error) {
    const QString& command = options.command;
    // Read and write print JSON only as a line's events.
    const bool json = command != QLatin1String("read") && command != QLatin1String("write");
    if (!options.flag(QStringLiteral("--watch"))) {
        if (options.flag(QStringLiteral("--log")))
            error = Text("--log needs --watch.", "--log 需要与 --watch 一起使用。");
        else if (options.flag(QStringLiteral("--json")) && !json)
            error = Text("--json with %1 needs --watch.", "%1 命令的 --json 需要与 --watch 一起使用。")
                        .arg(command);
    } else if (options.flag(QStringLiteral("--backup"))) {
        error = Text("--backup is not taken with --watch.", "--backup 不能与 --watch 一起使用。");
    }
    return error.isEmpty();
}

int Run(const CliCommands::Options& options) {
    Line line(options);
    return line.run();
}

} // namespace CliLine
