#include "app/CommandLine.h"
#include "app/ModMain.h"
#include "core/ModMain.h"
#include "core/SystemNames.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
int print(std::FILE* stream, const QString& text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}
} // namespace

int main(int argc, char* argv[]) {
    // The arguments are read before the application connects to a screen: --help,
    // --version and a wrong option need none.
    using Action = CommandLine::Request::Action;
    ModMain::ChooseLanguage(); // the help and the errors in the language of the locale
    QStringList raw;
    for (int i = 1; i < argc; ++i) {
        // A name Qt's text cannot hold whole would open or save another file.
        if (const QString problem = SystemNames::ArgumentProblem(argv[i]); !problem.isEmpty())
            return print(stderr, CommandLine::ErrorText(problem), 2);
        raw << QFile::decodeName(argv[i]);
    }
    const CommandLine::Request request = CommandLine::Parse(raw);
    if (request.action == Action::Help)
        return print(stdout, CommandLine::HelpText(), 0);
    if (request.action == Action::Version)
        return print(stdout, CommandLine::VersionText(), 0);
    if (request.action == Action::Error)
        return print(stderr, CommandLine::ErrorText(request.error), 2);

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    app.setApplicationVersion(QStringLiteral(KM_VERSION));
    app.setDesktopFileName(QStringLiteral(KM_APP_ID));
    ModMain::Main(request.file.isEmpty() ? QString() : QFileInfo(request.file).absoluteFilePath());
    return app.exec();
}
