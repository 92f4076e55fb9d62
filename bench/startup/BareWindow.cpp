// A bare Qt window of the main window's shape: the same menus (7 menus, 33 entries), a tree
// and a 203 x 7 table with texts, nothing read from any file. Reports when it first shows.
#include "startup/FirstShow.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

// The reporter sees every event of the application; on the first exposed window it prints its
// figures and ends the process, so app.exec below never returns normally.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FirstShowReporter reporter;
    app.installEventFilter(&reporter);

    auto* window = new QMainWindow;
    // Entries per menu, in menu order, one menu for each count.
    const int entries[] = {8, 1, 13, 3, 4, 2, 3};
    int menuNo = 0;
    for (const int count : entries) {
        QMenu* menu = window->menuBar()->addMenu(QStringLiteral("Menu %1").arg(++menuNo));
        for (int i = 0; i < count; ++i)
            menu->addAction(QStringLiteral("Entry %1").arg(i));
    }
    QToolBar* bar = window->addToolBar(QStringLiteral("Tools"));
    for (int i = 0; i < 10; ++i)
        bar->addAction(QStringLiteral("T%1").arg(i));
    window->statusBar()->showMessage(QStringLiteral("Ready"));

    // Tree and table are children of the splitter, and the splitter becomes the window's central
    // widget, so the window owns them all.
    auto* splitter = new QSplitter(window);
    auto* tree = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Radio")});
    for (int i = 0; i < 10; ++i)
        new QTreeWidgetItem(root, {QStringLiteral("Node %1").arg(i)});
    root->setExpanded(true);
    // 203 rows by 7 columns gives 1421 items; each text is the row plus 400 and the column, e.g.
    // row 0, column 2 shows "400.2", and the vertical header numbers rows 1 to 203.
    auto* table = new QTableWidget(203, 7, splitter);
    for (int r = 0; r < table->rowCount(); ++r) {
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r + 400).arg(c)));
    }
    table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    window->setCentralWidget(splitter);
    window->resize(1000, 700);
    // Showing the window leads to the expose event the reporter waits for.
    window->show();
    return app.exec();
}
