#include "cli/CliCommands.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    return CliCommands::Run(app.arguments().mid(1));
}
