// File > Recent Files and files dropped on the main window.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// Counts the times a store file (".ini") of a folder is put in place, made or replaced.
class StoreWrites {
public:
    // The non-blocking descriptor lets count() stop once no events are pending. IN_MOVED_TO
    // catches a store that is written to a side file and renamed into place, and IN_CREATE catches
    // one that is made directly.
    explicit StoreWrites(const QString& folder) : fd(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~StoreWrites() { ::close(fd); }
    // Drains every pending event on each call and adds to seen. The result is the running total
    // since construction, not the writes since the last call. A read with nothing queued fails at
    // once and ends the loop.
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events without a name (len 0) are skipped. Only names ending in ".ini" count.
                if (event->len && QByteArray(event->name).endsWith(".ini"))
                    ++seen;
                // Each record is the fixed header followed by len name bytes, so the next one
                // starts that far on.
                at += sizeof(inotify_event) + event->len;
            }
        return seen;
    }

private:
    int fd;
    int seen = 0;
};
} // namespace

class tst_RecentFiles : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> w;

    // The scripted dialog answers with the path. An empty result means the save failed, which the
    // callers' list comparisons would show.
    QString SaveAs(const QString& name) {
        const QString path = folder->file(name);
        ScriptedFiles files({path});
        return w->mnuFileSaveAs_Click() ? path : QString();
    }

    QStringList MenuTexts() const {
        QStringList texts;
        for (QAction* a : w->Recent->mnuFileRecent->actions())
            texts << a->text();
        return texts;
    }

    QString SavePrompt() const { return ModMain::CommMessageTable.SaveModifiedPrompt[1]; }

    // The drop is sent only after the enter event is accepted. processEvents lets any work the
    // window queued for the drop run before the test checks.
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        QCoreApplication::processEvents();
    }

private slots:
    void init() {
        NewFolder();
        w = NewDocumentWindow(1);
    }

    // The window goes first, so it is destroyed before its folder is removed.
    void cleanup() {
        w.reset();
        folder.reset();
    }

    // Opening or saving a file stores the list with one write of the settings store.
    void oneStoreWritePerFile() {
        const QString path = SaveAs(QStringLiteral("a.dat"));
        // Made after the save, so the count covers only the open and the save below.
        StoreWrites writes(folder->settingsPath());
        QVERIFY(w->OpenNamedDataFile(path));
        QCOMPARE(writes.count(), 1);
        {
            // The file already exists, so Save asks to overwrite it.
            ScriptedMessages messages{{QStringLiteral("\"a.dat\"") +
                                       ModMain::CommMessageTable.OverwriteConfirm[ModMain::LanguageIndex]}};
            QVERIFY(w->mnuFileSave_Click());
        }
        // The count is cumulative: one more write for the save.
        QCOMPARE(writes.count(), 2);
    }

    // Files opened or saved, newest first, eight at most, kept for the next start.
    void newestEightKept() {
        // An empty list shows a single "(none)" entry.
        QCOMPARE(MenuTexts(), QStringList{QStringLiteral("(none)")});
        QStringList saved;
        // Prepending puts the newest first: saved[0] is f9 and saved[8] is f1. Eight are kept, so
        // f1 drops out.
        for (int i = 1; i <= 9; ++i)
            saved.prepend(SaveAs(QStringLiteral("f%1.dat").arg(i)));
        QVERIFY(w->OpenNamedDataFile(saved[3]));
        // Reopening saved[3] (f6) moves it to the front. The others keep their order and close the
        // gap.
        QStringList expected{saved[3], saved[0], saved[1], saved[2], saved[4], saved[5], saved[6], saved[7]};
        QCOMPARE(w->Recent->Files(), expected);
        // A new window reads the list back from the settings store.
        w = std::make_unique<frmMain>();
        QCOMPARE(w->Recent->Files(), expected);
        QCOMPARE(MenuTexts().value(0), QStringLiteral("&1 ") + QDir::toNativeSeparators(saved[3]));
        QCOMPARE(w->Recent->mnuFileRecent->title(), QStringLiteral("&Recent Files"));
    }

    // Choosing one asks about unsaved changes as File > Open does and opens it; one that is
    // gone is said so and leaves the list.
    void chooseOpensOrSaysGone() {
        const QString kept = SaveAs(QStringLiteral("kept.dat"));
        const QString gone = SaveAs(QStringLiteral("gone.dat"));
        // Removed after its save, so the list still holds it first, with kept second.
        QFile::remove(gone);
        Codeplug::OptionsMain.KeyBeep = 1;
        // The recorded edit marks the document as modified and enables Undo.
        w->Edit->Record({1021});
        {
            ScriptedMessages messages{{SavePrompt(), MessageBox::Answer::No}};
            // Index 1 is kept. No discards the edit; the file's KeyBeep 0 replaces it and the undo
            // history is cleared.
            w->Recent->mnuFileRecent->actions().value(1)->trigger();
        }
        QCOMPARE(ModPreFile::DataFileName, kept);
        QCOMPARE(Codeplug::OptionsMain.KeyBeep, Integer(0));
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
        {
            ScriptedMessages messages{
                {ModFunLang::GetLangText(4128) + QLatin1Char('\n') + QDir::toNativeSeparators(gone)}};
            // Opening kept moved it to the front, so index 1 is now the missing file. Message 4128
            // names it and it leaves the list.
            w->Recent->mnuFileRecent->actions().value(1)->trigger();
        }
        QCOMPARE(w->Recent->Files(), QStringList{kept});
        QCOMPARE(ModPreFile::DataFileName, kept);
    }

    // A dropped data file opens after the unsaved-changes prompt; a dropped channel list is
    // imported through the import dialog.
    void droppedFiles() {
        const QString file = SaveAs(QStringLiteral("drop.dat"));
        Codeplug::OptionsMain.KeyBeep = 1;
        w->Edit->Record({1021});
        {
            ScriptedMessages messages{{SavePrompt(), MessageBox::Answer::Cancel}};
            // Cancel at the prompt leaves the document untouched.
            Drop(file);
        }
        QCOMPARE(Codeplug::OptionsMain.KeyBeep, Integer(1));
        {
            ScriptedMessages messages{{SavePrompt(), MessageBox::Answer::No}};
            // No opens the dropped file, restoring the KeyBeep it was saved with.
            Drop(file);
        }
        QCOMPARE(Codeplug::OptionsMain.KeyBeep, Integer(0));

        folder->write(QStringLiteral("list.csv"), "Location,Name,Frequency\r\n9,NINE,446.1\r\n");
        // The handler accepts the import dialog. QTRY waits until location 9 shows the imported
        // frequency.
        WhenModal<FrmChannelImport>([](FrmChannelImport* d) { d->CommandOK->click(); });
        Drop(folder->file(QStringLiteral("list.csv")));
        QTRY_COMPARE(w->CellText(0, 9, 1), QStringLiteral("446.10000"));
        QCOMPARE(w->Edit->mnuEditUndo->text(), QStringLiteral("&Undo Import channels"));

        // A list is known by its header, whatever its name.
        folder->write(QStringLiteral("list.txt"), "Location;Name;Frequency\r\n8;EIGHT;446,2\r\n");
        // Semicolons and a decimal comma under a .txt name are still read as a channel list.
        WhenModal<FrmChannelImport>([](FrmChannelImport* d) { d->CommandOK->click(); });
        Drop(folder->file(QStringLiteral("list.txt")));
        QTRY_COMPARE(w->CellText(0, 8, 1), QStringLiteral("446.20000"));
    }

    // File > Open of a channel list says what it is and which command takes it.
    void openOfAListSaysImportTakesIt() {
        folder->write(QStringLiteral("list.csv"), "Location,Name,Frequency\r\n9,NINE,446.1\r\n");
        const QString list = folder->file(QStringLiteral("list.csv"));
        // The document's bytes are compared after the error message (text 4152) to show that the
        // open changed nothing.
        const QByteArray before = ModPreFile::DataFileBytes();
        ScriptedFiles files({list});
        ScriptedMessages messages{{QStringLiteral("File Data Error!\r\n") + QDir::toNativeSeparators(list) +
                                   QStringLiteral("\r\n") + ModFunLang::GetLangText(4152)}};
        w->mnuFileOpen_Click();
        QCOMPARE(ModPreFile::DataFileBytes(), before);
    }
};

QTEST_MAIN(tst_RecentFiles)
#include "tst_RecentFiles.moc"
