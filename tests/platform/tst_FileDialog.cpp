#include "platform/QtTranslations.h"
#include "platform/UserSettingsStore.h"
#include "platform/widgets/FileDialog.h"
#include "support/LeftLocks.h"
#include "support/ModalDriver.h"
#include "support/TestUserFolders.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

const QString kKey = QStringLiteral("DataFileFolder");

// The working folder stands for the program's own (the user's home and settings folders are
// the tests' temporary ones).
struct ProgramWorkingFolder {
    QTemporaryDir program;
    ProgramWorkingFolder() { QDir::setCurrent(program.path()); }
};

void MakeFile(const QString& path, int size) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(size, '\0'));
}

// Where the dialog starts for a start name, answered as cancelled.
QString StartOf(FileDialog::Mode mode, const QString& startName) {
    QString start;
    FileDialog::setResponder([&](FileDialog::Mode, const QString&, const QString& path, const QString&) {
        start = path;
        return QString();
    });
    if (mode == FileDialog::Mode::Save)
        FileDialog::getSaveFileName(nullptr, QString(), kKey, startName, QString());
    else
        FileDialog::getOpenFileName(nullptr, QString(), kKey, startName, QString());
    FileDialog::setResponder({});
    return start;
}

// What keeps the dialog's folder from showing with its name, size, type and date columns
// whole and in view, on the screen; nothing once it does.
QString ColumnsFault(QFileDialog* dialog, int rows) {
    auto* tree = dialog->findChild<QTreeView*>("treeView");
    const QAbstractItemView* view = tree;
    QHeaderView* header = tree->header();
    if (tree->model()->rowCount(tree->rootIndex()) != rows)
        return QStringLiteral("folder not shown");
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        if (header->isSectionHidden(i))
            return QStringLiteral("column %1 hidden").arg(i);
        if (i > 0 &&
            header->sectionSize(i) < std::max(header->sectionSizeHint(i), view->sizeHintForColumn(i)))
            return QStringLiteral("column %1 cut").arg(i);
        sum += header->sectionSize(i);
    }
    if (sum > tree->viewport()->width())
        return QStringLiteral("columns %1 wide in %2").arg(sum).arg(tree->viewport()->width());
    if (!dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
        return QStringLiteral("dialog off the screen");
    return QString();
}

// Waits for the dialog's folder of `rows` entries to show whole; gives the fault left.
QString WaitForColumnsWhole(QFileDialog* dialog, int rows = 3) {
    return QTest::qWaitFor([&] { return ColumnsFault(dialog, rows).isEmpty(); }, 20000)
               ? QString()
               : ColumnsFault(dialog, rows);
}

} // namespace

class tst_FileDialog : public QObject {
    Q_OBJECT
    QTemporaryDir files;

    QString stored() const { return UserSettingsStore::getSetting(qAppName(), "Settings", kKey); }
    QString expand(QString path) const {
        return path.replace("DOCS", files.filePath("docs"))
            .replace("LAST", files.filePath("last"))
            .replace("GONE", files.filePath("gone"))
            .replace("HOME", TestUserFolders::home());
    }

private slots:
    void initTestCase() {
        QVERIFY(QDir(files.path()).mkpath("docs/Some folder"));
        QVERIFY(QDir(files.path()).mkpath("last"));
        MakeFile(files.filePath("docs/radio.dat"), 45755);
        MakeFile(files.filePath("docs/a rather long name for a file of radio data.dat"), 1792);
        QVERIFY(QDir(files.path()).mkpath("wide"));
        MakeFile(files.filePath("wide/an even longer name for a file of radio data, kept for years.dat"),
                 1234567);
        MakeFile(files.filePath("wide/radio.dat"), 45755);
        QVERIFY(QDir(files.path()).mkpath("texts"));
        MakeFile(files.filePath("texts/radio.dat"), 45755);
        MakeFile(files.filePath("texts/radio.yaml"), 700);
    }
    void init() { UserSettingsStore::saveSetting(qAppName(), "Settings", kKey, QString()); }

    // A file the document came from comes first, then the folder last used for the kind of
    // file, then the home folder; a bare name is preset wherever the dialog starts.
    void startFolder_data() {
        QTest::addColumn<FileDialog::Mode>("mode");
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("lastUsed");
        QTest::addColumn<QString>("start");
        using M = FileDialog::Mode;
        QTest::newRow("opened from a file") << M::Save << "DOCS/radio.dat"
                                            << "LAST"
                                            << "DOCS/radio.dat";
        QTest::newRow("opened from a file now gone") << M::Save << "GONE/radio.dat"
                                                     << "LAST"
                                                     << "LAST/radio.dat";
        QTest::newRow("untitled, last used") << M::Save << "new.dat"
                                             << "LAST"
                                             << "LAST/new.dat";
        QTest::newRow("untitled, last used gone") << M::Save << "new.dat"
                                                  << "GONE"
                                                  << "HOME/new.dat";
        QTest::newRow("untitled, nothing used") << M::Save << "new.dat" << QString() << "HOME/new.dat";
        QTest::newRow("open, last used") << M::Open << QString() << "LAST"
                                         << "LAST";
        QTest::newRow("open, last used gone") << M::Open << QString() << "GONE"
                                              << "HOME";
        QTest::newRow("open, nothing used") << M::Open << QString() << QString() << "HOME";
    }
    void startFolder() {
        QFETCH(FileDialog::Mode, mode);
        QFETCH(QString, startName);
        QFETCH(QString, lastUsed);
        QFETCH(QString, start);
        UserSettingsStore::saveSetting(qAppName(), "Settings", kKey, expand(lastUsed));
        QCOMPARE(StartOf(mode, expand(startName)), expand(start));
    }

    // The folder of a chosen file is the kind's last used, in the user's settings file; a
    // cancelled dialog and another kind of file leave it.
    void chosenFolderIsKept() {
        const QString chosen = files.filePath("docs/Some folder/kept.dat");
        FileDialog::setResponder(
            [&](FileDialog::Mode, const QString&, const QString&, const QString&) { return chosen; });
        QCOMPARE(FileDialog::getSaveFileName(nullptr, QString(), kKey, "new.dat", QString()), chosen);
        FileDialog::setResponder({});
        QCOMPARE(stored(), files.filePath("docs/Some folder"));
        QCOMPARE(StartOf(FileDialog::Mode::Open, QString()), files.filePath("docs/Some folder"));
        StartOf(FileDialog::Mode::Open, QString()); // cancelled
        QCOMPARE(stored(), files.filePath("docs/Some folder"));
        QCOMPARE(UserSettingsStore::getSetting(qAppName(), "Settings", "TestDataFolder"), QString());
        QSettings file(QDir(TestUserFolders::config()).filePath(qAppName() + "/" + qAppName() + ".ini"),
                       QSettings::IniFormat);
        QCOMPARE(file.value("Settings/" + kKey).toString(), files.filePath("docs/Some folder"));
    }

    // A name typed without an extension gets the one of the file type, as the desktop's
    // programs do, so opening lists the file; a name already of the type keeps it, and the
    // full name of a file there asks before it is replaced.
    void typedNameGetsExtension_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // empty: the dialog asks before replacing a file
        QTest::newRow("data file") << "Data File (*.dat)"
                                   << "gui_saved"
                                   << "gui_saved.dat";
        QTest::newRow("channel list") << "Channel list (*.csv)"
                                      << "gui_saved"
                                      << "gui_saved.csv";
        QTest::newRow("Chinese type name") << QStringLiteral("数据文件 (*.dat)") << "gui_saved"
                                           << "gui_saved.dat";
        QTest::newRow("extension typed") << "Data File (*.dat)"
                                         << "gui_saved.dat"
                                         << "gui_saved.dat";
        QTest::newRow("existing file, bare name") << "Data File (*.dat)"
                                                  << "radio" << QString();
    }
    void typedNameGetsExtension() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        bool replaceAsked = false;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            // The user types once the folder shows, its file chosen.
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(QTest::qWaitFor([tree] { return tree->selectionModel()->hasSelection(); }, 20000));
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            // Watches only while the dialog lives: a name that asks nothing leaves no watcher.
            auto* watch = new QTimer(dialog);
            QObject::connect(watch, &QTimer::timeout, dialog, [&replaceAsked, watch] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    watch->stop();
                    replaceAsked = true;
                    box->reject();
                }
            });
            watch->start(5);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        const QString name =
            FileDialog::getSaveFileName(nullptr, "c", kKey, files.filePath("docs/radio.dat"), filter);
        QCOMPARE(name, saved.isEmpty() ? QString() : files.filePath("docs/" + saved));
        QCOMPARE(replaceAsked, saved.isEmpty());
    }

    // Open takes a name typed or pasted with Enter whatever filter is selected: the user named
    // the file.
    void typedNameOpensWhateverTheFilter_data() {
        QTest::addColumn<QString>("start"); // the folder the dialog shows
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("opened");
        QTest::newRow("whole path typed") << "TEXTS"
                                          << "TEXTS/radio.yaml" << false << "TEXTS/radio.yaml";
        QTest::newRow("whole path pasted") << "TEXTS"
                                           << "TEXTS/radio.yaml" << true << "TEXTS/radio.yaml";
        QTest::newRow("bare name") << "TEXTS"
                                   << "radio.yaml" << false << "TEXTS/radio.yaml";
        QTest::newRow("listed kind") << "TEXTS"
                                     << "radio.dat" << false << "TEXTS/radio.dat";
        QTest::newRow("other folder typed") << "DOCS"
                                            << "TEXTS/radio.yaml" << false << "TEXTS/radio.yaml";
        QTest::newRow("other folder pasted") << "DOCS"
                                             << "TEXTS/radio.yaml" << true << "TEXTS/radio.yaml";
    }
    void typedNameOpensWhateverTheFilter() {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, opened);
        const QString texts = files.filePath("texts");
        typed.replace("TEXTS", texts);
        start.replace("TEXTS", texts).replace("DOCS", files.filePath("docs"));
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Data File (*.dat)"));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            if (pasted)
                edit->insert(typed);
            else
                QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        const QString name = FileDialog::getOpenFileName(
            nullptr, "c", {{"Data File (*.dat)", kKey}, {"Codeplug text (*.yaml *.yml)", "TextKey"}}, start);
        QCOMPARE(name, opened.replace("TEXTS", texts));
    }

    // Qt's dialog opens with its name, size, type and date columns whole and in view, on the
    // screen, in both languages.
    void columnsWhole_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh_CN";
    }
    void columnsWhole() {
        QFETCH(QString, locale);
        QVERIFY(QtTranslations::use(locale));
        const auto english = qScopeGuard([] { QtTranslations::use("en"); });
        QString fault = QStringLiteral("no dialog");
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            fault = WaitForColumnsWhole(dialog);
            dialog->reject();
        });
        FileDialog::getOpenFileName(nullptr, "c", kKey, files.filePath("docs/radio.dat"),
                                    "Data File (*.dat)");
        QCOMPARE(fault, QString());
    }

    // The dialog keeps its state in Qt's own settings store as it closes: a lock a window
    // killed meanwhile left there does not hold the window up.
    void leftLockDoesNotBlock() {
        const QString lock =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName() + ".lock";
        QVERIFY(QDir().mkpath(QFileInfo(lock).path()));
        LeftLocks::write(lock, QByteArray());
        LeftLocks::age(lock, 2000);
        WhenModal<QFileDialog>([&](QFileDialog* dialog) { dialog->reject(); });
        QElapsedTimer clock;
        clock.start();
        FileDialog::getOpenFileName(nullptr, "c", kKey, files.filePath("docs/radio.dat"),
                                    "Data File (*.dat)");
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!QFile::exists(lock));
    }

    // The dialog widens itself once, as it first shows its folder: a folder opened after the
    // user made the dialog smaller leaves its size and place as the user left them.
    void userSizeKeptInAnotherFolder() {
        QString fault = QStringLiteral("no dialog");
        QRect userFrame;
        QRect frameAfter;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            fault = WaitForColumnsWhole(dialog);
            if (!fault.isEmpty())
                return;
            const QSize smaller(dialog->width() * 2 / 3, dialog->height() - 40);
            const QPoint moved = dialog->pos() + QPoint(30, 20);
            dialog->resize(smaller);
            dialog->move(moved);
            if (!QTest::qWaitFor([&] { return dialog->size() == smaller && dialog->pos() == moved; }, 5000)) {
                fault = QStringLiteral("the dialog takes no other size");
                return;
            }
            QTest::qWait(50); // the layout follows
            if (ColumnsFault(dialog, 3).isEmpty()) {
                fault = QStringLiteral("the smaller dialog still shows the columns whole");
                return;
            }
            userFrame = dialog->frameGeometry();
            auto* model = dialog->findChild<QFileSystemModel*>();
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            const QString wide = files.filePath("wide");
            dialog->setDirectory(wide);
            if (!QTest::qWaitFor(
                    [&] {
                        for (const QList<QVariant>& args : loaded)
                            if (QDir::cleanPath(args.at(0).toString()) == wide)
                                return true;
                        return false;
                    },
                    20000)) {
                fault = QStringLiteral("folder not loaded");
                return;
            }
            QTest::qWait(200); // a fit the folder would ask for
            frameAfter = dialog->frameGeometry();
            fault.clear();
        });
        FileDialog::getOpenFileName(nullptr, "c", kKey, files.filePath("docs/radio.dat"),
                                    "Data File (*.dat)");
        QCOMPARE(fault, QString());
        QCOMPARE(frameAfter, userFrame);
    }
};

int main(int argc, char** argv) {
    ProgramWorkingFolder folder;
    QApplication app(argc, argv);
    tst_FileDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FileDialog.moc"
