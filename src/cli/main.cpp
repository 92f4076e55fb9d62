#include "cli/CliChecks.h"
#include "cli/CliProgram.h"
#include "cli/CliTable.h"
#include "cli/CliTerminal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace {

QtMessageHandler qtHandler = nullptr;

// Without a desktop session Qt Gui warns that it has no runtime folder, which it does not need
// to draw into a file; what else it says is passed on.
void quietWithoutSession(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char* argv[]) {
    // The commands that draw need Qt Gui's fonts and painting, which the off-screen platform
    // gives without a display; every other command runs without Qt Gui at all.
    const CliCommands::CommandInfo* command =
        argc > 1 ? CliCommands::FindCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (command && command->paints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(quietWithoutSession);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    app->setApplicationName(QStringLiteral("KM290Q"));
    // Qt's arguments are text: a name it cannot hold whole is refused before it stands for
    // another.
    if (!CliChecks::ArgumentsHeld(argc, argv))
        return CliTerminal::BadUse;
    return CliProgram::Run(app->arguments().mid(1));
}
