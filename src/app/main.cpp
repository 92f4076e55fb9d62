#include "app/ModMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    ModMain::Main();
    return app.exec();
}
