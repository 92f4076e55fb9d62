#include "cli/CliPorts.h"

#include "cli/CliTerminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <memory>

using namespace CliTerminal;

namespace CliPorts {
namespace {

struct Radio {
    QString port;
    QString label;
    std::unique_ptr<QProcess> process;
    QByteArray pending; // standard output not yet a whole line
    QStringList output; // what the command printed for this radio
    QStringList errors;
    QString progress;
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

// "progress 45 120 267 6.1" from a radio's process; any other line is the command's output.
bool takeProgress(Radio& radio, const QByteArray& line) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 5 || parts[0] != "progress")
        return false;
    radio.progress = ProgressText(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toDouble());
    return true;
}

} // namespace

int RunSeveral(const CliCommands::Options& options) {
    const bool live = LiveProgress();
    std::vector<Radio> radios;
    for (const QString& port : options.ports) {
        Radio radio;
        radio.port = port;
        const QString device = CliCommands::PortDevice(port);
        radio.label = device.isEmpty() ? port : CliCommands::PortLabel(device);
        radios.push_back(std::move(radio));
    }

    QEventLoop loop;
    int running = 0;
    bool drawn = false;
    for (Radio& radio : radios) {
        CliCommands::Options one = options;
        one.ports = {radio.port};
        one.worker = true;
        const QString device = CliCommands::PortDevice(radio.port);
        if (one.command == QLatin1String("read"))
            one.files = {
                CliCommands::FileForPort(options.files.first(), device.isEmpty() ? radio.port : device)};
        if (!one.backup.isEmpty())
            one.backup = CliCommands::FileForPort(options.backup, device.isEmpty() ? radio.port : device);

        radio.process = std::make_unique<QProcess>();
        QProcess* process = radio.process.get();
        Radio* r = &radio;
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [&, r, process] {
            r->pending += process->readAllStandardOutput();
            qsizetype end;
            while ((end = r->pending.indexOf('\n')) >= 0) {
                const QByteArray line = r->pending.left(end);
                r->pending.remove(0, end + 1);
                if (takeProgress(*r, line)) {
                    if (live) {
                        drawProgress(radios, drawn);
                        drawn = true;
                    }
                } else {
                    r->output.append(QString::fromUtf8(line));
                }
            }
        });
        QObject::connect(
            process, &QProcess::finished, process, [&, r, process](int code, QProcess::ExitStatus how) {
                const QString rest = QString::fromUtf8(process->readAllStandardError()).trimmed();
                if (!rest.isEmpty())
                    r->errors.append(rest.split(QLatin1Char('\n')));
                if (!r->pending.isEmpty())
                    r->output.append(QString::fromUtf8(r->pending));
                r->status = how == QProcess::NormalExit ? code : LinkFailed;
                if (--running == 0)
                    loop.quit();
            });
        QObject::connect(process, &QProcess::errorOccurred, process, [&, r](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            r->errors.append(
                Text("The program could not be started for this port.", "无法为该端口启动程序。"));
            r->status = LinkFailed;
            if (--running == 0)
                loop.quit();
        });
        ++running;
        process->start(QCoreApplication::applicationFilePath(), CliCommands::Arguments(one));
    }
    // A Ctrl+C the terminal gives every process reaches them anyway; one sent to this
    // process alone is passed on, so each radio ends its own session.
    OnInterrupt([&radios] {
        for (const Radio& radio : radios) {
            if (radio.process && radio.process->state() == QProcess::Running)
                ::kill(pid_t(radio.process->processId()), SIGINT);
        }
    });
    if (running > 0)
        loop.exec();
    OnInterrupt({});
    if (live && drawn)
        drawProgress(radios, true);

    // What each radio printed, in the order of the ports; a radio that failed says why.
    const auto why = [](const Radio& radio) { return radio.errors.join(QLatin1Char(' ')); };
    if (options.json) {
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
        worst = std::max(worst, radio.status);
        QString result;
        switch (radio.status) {
        case Done:
            if (options.quiet)
                continue;
            result = Text("done", "完成");
            break;
        case Differs:
            result = Text("differs from the file", "与文件不同");
            break;
        default:
            result = Text("failed: %1", "失败：%1").arg(why(radio));
            break;
        }
        Err(QStringLiteral("%1: %2").arg(radio.label, result));
    }
    return worst;
}

} // namespace CliPorts
