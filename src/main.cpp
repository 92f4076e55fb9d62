/*
 * Starts the Qt application, shows an empty main window with the application's name as title, and
 * runs the event loop until it quits.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KM290Q"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("KM290Q"));
    window.show();
    return app.exec();
}
