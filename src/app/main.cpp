#include "app/CommandLine.h"
#include "app/ModMain.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {
int print(std::FILE* stream, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}
} // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer before the application connects to a screen.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    using Action = CommandLine::Request::Action;
    const CommandLine::Request early = CommandLine::Parse(raw);
    if (early.action == Action::Help)
        return print(stdout, CommandLine::HelpText(), 0);
    if (early.action == Action::Version)
        return print(stdout, CommandLine::VersionText(), 0);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    app.setApplicationVersion(QStringLiteral(KM_VERSION));
    app.setDesktopFileName(QStringLiteral(KM_APP_ID));
    const CommandLine::Request request = CommandLine::Parse(app.arguments().mid(1));
    if (request.action == Action::Error)
        return print(stderr, QStringLiteral("km290q: %1\nTry \"km290q --help\".\n").arg(request.error), 2);
    ModMain::Main(request.file.isEmpty() ? QString() : QFileInfo(request.file).absoluteFilePath());
    return app.exec();
}
