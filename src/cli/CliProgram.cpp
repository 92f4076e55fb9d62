// The program km290q-cli: a command run here, on several ports, or as a programming line.
#include "cli/CliProgram.h"

#include "cli/CliChecks.h"
#include "cli/CliCodeplugCheck.h"
#include "cli/CliCommands.h"
#include "cli/CliFleet.h"
#include "cli/CliLine.h"
#include "cli/CliPassword.h"
#include "cli/CliPorts.h"
#include "cli/CliTerminal.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModFun_Pro.h"

using namespace CliCommands;
using namespace CliTerminal;

namespace CliProgram {
namespace {

// Runs a parsed command for one port (or none) in this process.
int runHere(const Options& options) {
    if (!options.ports().isEmpty())
        UsePort(options.ports().first());
    std::optional<QString> password;
    QString error;
    if (!CliPassword::Given(options, password, error)) {
        Err(error);
        return BadUse;
    }
    ModMain::TypedPassword = password.value_or(QString());
    // A radio that asks for a password none gave asks the user, who is at the terminal unless
    // the program runs for a line or several ports.
    SetPasswordPrompt(!password && !options.flag(QStringLiteral("--worker")));
    ModFun_Pro::AcceptOtherModel = options.flag(QStringLiteral("--force"));
    // An input refused while Ctrl+C came ends as interrupted: the signal ended the work.
    if (!InputUsable(options,
                     !options.flag(QStringLiteral("--quiet")) && !options.flag(QStringLiteral("--worker"))))
        return Interrupted() ? InterruptStatus() : BadUse;
    if (Interrupted())
        return InterruptStatus();
    const auto handler = FindCommand(options.command)->handler;
    if (options.flag(QStringLiteral("--watch")))
        return CliLine::Watch(options, handler);
    return handler(options);
}

} // namespace

int Run(const QStringList& arguments) {
    const QString first = arguments.value(0);
    const auto version = [] {
        Out(QStringLiteral("km290q-cli %1").arg(QLatin1String(KM_VERSION)));
        return Done;
    };
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        // Only the help's language is needed; every other command prepares it below.
        ModMain::ChooseLanguage();
        Out(Usage());
        return Done;
    }
    if (first == QLatin1String("--version"))
        return version();
    PrepareRun();

    Options options;
    QString error;
    if (!Parse(arguments, options, error)) {
        // "fleet --help": the help of the fleet's commands.
        if (!FindCommand(first) && Usage(first) != Usage() && arguments.contains(QStringLiteral("--help"))) {
            Out(Usage(first));
            return Done;
        }
        Err(error);
        Err(FindCommand(options.command) ? Usage(options.command) : Usage(first));
        return BadUse;
    }
    if (options.flag(QStringLiteral("--help"))) {
        Out(Usage(options.command));
        return Done;
    }
    if (options.flag(QStringLiteral("--version")))
        return version();
    const bool worker = options.flag(QStringLiteral("--worker"));
    SetProgressMode(worker                                    ? ProgressMode::Worker
                    : options.flag(QStringLiteral("--quiet")) ? ProgressMode::Quiet
                                                              : ProgressMode::Auto);
    if (!CliLine::CheckOptions(options, error) || !CliFleet::CheckOptions(options, error)) {
        Err(error);
        return BadUse;
    }
    // The program that runs one process a radio has made these checks for every port.
    if (!worker && !CliChecks::UsageAllowed(options))
        return BadUse;
    // A password file that others can read is refused before any radio is asked.
    if (std::optional<QString> password; !worker && !CliPassword::Given(options, password, error)) {
        Err(error);
        return BadUse;
    }
    // The check comes before any radio is asked, for every port and every row of a fleet.
    if (!worker && !CliCodeplugCheck::WriteAllowed(options))
        return Interrupted() ? InterruptStatus() : BadUse;
    if (!worker && options.flag(QStringLiteral("--watch"))) {
        if (!InputUsable(options, !options.flag(QStringLiteral("--quiet"))))
            return BadUse;
        return CliLine::Run(options);
    }
    if (options.ports().size() > 1) {
        // Every input is checked once, before any radio is touched.
        for (const QString& port : options.ports()) {
            const bool report = port == options.ports().first() && !options.flag(QStringLiteral("--quiet"));
            if (!InputUsable(ForPort(options, port), report))
                return BadUse;
        }
        return CliPorts::RunSeveral(options);
    }
    const int status = runHere(options);
    // The program that ran this radio is gone: the user reads how it ended here.
    if (Orphaned())
        Err(status == Done ? ModFunLang::GetLangText(7441) : ModFunLang::GetLangText(7442).arg(status));
    return status;
}

} // namespace CliProgram
