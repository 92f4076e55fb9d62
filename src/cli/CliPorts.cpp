#include "cli/CliPorts.h"

#include "cli/CliLiveDisplay.h"
#include "cli/CliPassword.h"
#include "cli/CliPortNames.h"
#include "cli/CliTerminal.h"
#include "cli/RadioProcesses.h"
#include "core/ModFunLang.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <memory>

using namespace CliTerminal;

namespace CliPorts {
namespace {

struct Radio {
    QString port;
    QString label;
    QString backup;     // the backup file this port's process makes, if any
    QStringList output; // what the command printed for this radio
    QStringList errors;
    QString progress;
    Phase phase = Phase::Read;
    bool writeStarted = false; // blocks went to the radio
    int status = LinkFailed;
};

// Takes a line of the radio's process; true when its progress changed.
bool take(Radio& radio, const WorkerLine::Line& line) {
    using Kind = WorkerLine::Kind;
    switch (line.kind) {
    case Kind::Out:
        radio.output.append(line.text);
        break;
    case Kind::Err:
        radio.errors.append(line.text.split(QLatin1Char('\n')));
        break;
    case Kind::Progress: {
        radio.phase = line.phase;
        radio.writeStarted = radio.writeStarted || (line.phase == Phase::Write && line.done > 0);
        const QString before = std::exchange(
            radio.progress, ProgressText(line.phase, line.percent, line.done, line.total, line.seconds));
        return radio.progress != before;
    }
    case Kind::Alive:
    case Kind::Other:
        break;
    }
    return false;
}

} // namespace

int RunSeveral(const CliCommands::Options& options) {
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

    std::unique_ptr<LiveDisplay> live;
    if (LiveProgress())
        live = std::make_unique<LiveDisplay>();
    const auto draw = [&] {
        QStringList parts;
        for (const Radio& radio : radios)
            parts << QStringLiteral("%1  %2").arg(radio.label, radio.progress);
        live->show(parts);
    };
    // Ctrl+C, SIGTERM or SIGHUP is passed on each time, so each radio ends its own session.
    RadioProcesses processes(
        [&](int i, const WorkerLine::Line& line, const QByteArray&) {
            if (take(radios[size_t(i)], line) && live)
                draw();
        },
        [&](int i, const Ending& ending) {
            Radio& r = radios[size_t(i)];
            // A status of its own is the command's result; an interrupted one says so itself.
            const bool itsOwn = ending.byItself() && (ending.status <= LinkFailed || ending.status >= 128);
            if (!itsOwn) {
                r.errors.append(EndingText(ending));
                if (writing && r.writeStarted)
                    r.errors.append(PartWrittenText(r.backup));
                else if (writing)
                    r.errors.append(ModFunLang::GetLangText(7438));
            }
            r.status = itsOwn ? ending.status : LinkFailed;
        });
    for (size_t i = 0; i < radios.size(); ++i) {
        CliCommands::Options one = CliCommands::ForPort(options, radios[i].port);
        one.given[QStringLiteral("--worker")] = {QString()};
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        CliPassword::HandOver(one, environment);
        processes.start(int(i), CliCommands::Arguments(one), environment);
    }
    processes.waitForAll();
    if (live)
        live->keep();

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
            result = ModFunLang::GetLangText(7441);
            break;
        case Differs:
            result = ModFunLang::GetLangText(7835);
            break;
        default:
            result = status > 128 ? ModFunLang::GetLangText(7836).arg(why(radio))
                                  : ModFunLang::GetLangText(7837).arg(why(radio));
            break;
        }
        Err(QStringLiteral("%1: %2").arg(radio.label, result));
    }
    return Interrupted() ? InterruptStatus() : worst;
}

} // namespace CliPorts
