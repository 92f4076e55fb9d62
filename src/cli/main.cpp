#include "cli/CliChecks.h"
#include "cli/CliProgram.h"
#include "cli/CliTerminal.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    // Qt's arguments are text: a name it cannot hold whole is refused before it stands for
    // another.
    if (!CliChecks::ArgumentsHeld(argc, argv))
        return CliTerminal::BadUse;
    return CliProgram::Run(app.arguments().mid(1));
}
