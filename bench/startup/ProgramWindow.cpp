// The program's own start (src/app/main.cpp), reporting when its main window first shows.
#include "app/ModMain.h"
#include "startup/FirstShow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    FirstShowReporter reporter;
    app.installEventFilter(&reporter);
    ModMain::Main();
    return app.exec();
}
