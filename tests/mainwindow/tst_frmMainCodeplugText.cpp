// The main window's File > Open and Save As with codeplug texts: a document saved as a text
// opens back as it was, a refused text lists its problems in one message and changes nothing,
// and texts keep a last-used folder of their own.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "mainwindow/frmMain.h"
#include "platform/UserSettingsStore.h"
#include "support/BandFixture.h"
#include "support/DataFileFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

// Each test gets a new folder and a new document window, and cleanup releases the window before
// the folder. Dialogs are answered by ScriptedFiles, which returns the given names and records
// what it was asked. Message boxes are scripted with ScriptedMessages.
class tst_frmMainCodeplugText : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> window;

    // Reads a last-used folder from the user settings store, under the application's name and the
    // Settings section.
    static QString folderSetting(const QString& key) {
        return UserSettingsStore::getSetting(QCoreApplication::applicationName(), QStringLiteral("Settings"),
                                             key);
    }

private slots:
    void init() {
        NewFolder();
        ModMain::ModelDisplayText = QStringLiteral("KM290Q");
        window = NewDocumentWindow(1);
    }

    void cleanup() {
        window.reset();
        folder.reset();
    }

    void saveAsTextAndOpenItBack() {
        frmMain& w = *window;
        // One channel name and one option are changed, so the saved document differs from a new
        // one.
        Codeplug::ChannelTable[3].Name = QStringLiteral("ALPH7");
        Codeplug::OptionsMain.KeyBeep = 4;
        const QString text = folder->file(QStringLiteral("texts/fleet.yaml"));
        QVERIFY(QDir().mkpath(QFileInfo(text).path()));
        {
            ScriptedFiles files({text});
            ScriptedMessages none;
            QVERIFY(w.mnuFileSaveAs_Click());
            // Save As offers only *.yaml for texts, while Open also accepts *.yml and offers a
            // filter for both kinds together.
            QCOMPARE(files.asked.first().filter, QStringLiteral("Data File (*.dat);;Codeplug text (*.yaml)"));
        }
        // A saved text begins with the YAML document marker and the format key with its number 1.
        QVERIFY(folder->read(QStringLiteral("texts/fleet.yaml")).startsWith("---\nkm290q-codeplug: 1\n"));
        // Saving a text records its folder under CodeplugTextFolder and leaves DataFileFolder
        // untouched.
        QCOMPARE(folderSetting(QStringLiteral("CodeplugTextFolder")), QFileInfo(text).absolutePath());
        QCOMPARE(folderSetting(QStringLiteral("DataFileFolder")), QString());
        // The document is snapshotted right after the save, so the reopened text must restore
        // exactly this state.
        const DocumentState saved;

        // A new document resets the option to 0, which proves the reopen really loads it back.
        ModPreFile::NewDataFile();
        QCOMPARE(Codeplug::OptionsMain.KeyBeep, Integer(0));
        {
            ScriptedFiles files({text});
            ScriptedMessages none;
            w.mnuFileOpen_Click();
            QCOMPARE(files.asked.first().filter,
                     QStringLiteral("Data File (*.dat);;Codeplug text (*.yaml *.yml);;"
                                    "Every codeplug (*.dat *.yaml *.yml)"));
        }
        QCOMPARE(DocumentState(), saved);
        // After the reopen, the title ends with the text's path and the document is not marked as
        // changed.
        QVERIFY(w.windowTitle().endsWith(text + QLatin1Char(']')));
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    // File > Open starts in the folder of the codeplug last opened or saved, whatever its kind,
    // with the data file filter selected as before.
    void openStartsBesideTheLastCodeplug() {
        frmMain& w = *window;
        const QString data = folder->file(QStringLiteral("radios/fleet.dat"));
        const QString text = folder->file(QStringLiteral("texts/fleet.yaml"));
        QVERIFY(QDir().mkpath(QFileInfo(data).path()));
        QVERIFY(QDir().mkpath(QFileInfo(text).path()));
        // The data file is saved first and the text last, so the text's folder is the most recent.
        for (const QString& name : {data, text}) {
            ScriptedFiles files({name});
            ScriptedMessages none;
            QVERIFY(w.mnuFileSaveAs_Click());
        }
        {
            ScriptedFiles files({data});
            ScriptedMessages none;
            w.mnuFileOpen_Click(); // the text was saved last
            QCOMPARE(files.startNames(), QStringList{QFileInfo(text).absolutePath()});
            QVERIFY(files.asked.first().filter.startsWith(QStringLiteral("Data File (*.dat);;")));
        }
        ModPreFile::NewDataFile();
        {
            // No name is scripted here; only the folder the dialog starts in is checked.
            ScriptedFiles files;
            w.mnuFileOpen_Click(); // the data file was opened last, though the document is a new one
            QCOMPARE(files.startNames(), QStringList{QFileInfo(data).absolutePath()});
        }
    }

    void refusedTextChangesNothing() {
        frmMain& w = *window;
        const QString bad = folder->file(QStringLiteral("bad.yaml"));
        folder->write(QStringLiteral("bad.yaml"), "km290q-codeplug: 1\nband: 1\noptions:\n  key_beep: loud\n"
                                                  "channels:\n  - {number: 7, rx: 999.1625}\n");
        // The state is compared before and after, so a refused text must change nothing.
        const DocumentState before;
        {
            ScriptedFiles files({bad});
            ScriptedMessages messages{
                {"The codeplug text was not read; nothing changed:\n"
                 "bad.yaml:4:13: options.key_beep: loud: not one of off, 1, 2, 3, 4, 5\n"
                 "bad.yaml:6:21: channels.7.rx: 999.16250: outside the band's limits (400.00000-490.00000 "
                 "MHz)"}};
            w.mnuFileOpen_Click();
        }
        QCOMPARE(DocumentState(), before);
    }

    // A text past the largest, dropped or opened, is refused at once, unread, and a long value
    // of a refused text is shown cut: the window never waits on a text nor shows a huge box.
    void largeTextsAreRefusedAtOnce() {
        frmMain& w = *window;
        // The text grows by lines of 79 bytes until it passes 3 MiB, well over the 2 MiB limit, so
        // it is refused by size without being read.
        QByteArray big = "km290q-codeplug: 1\n";
        while (big.size() <= 3 * 1024 * 1024)
            big += "# " + QByteArray(76, 'x') + "\n";
        folder->write(QStringLiteral("big.yaml"), big);
        // The name holds 100000 characters. The message shows the first 40 and an ellipsis, and
        // column 32 points at the opening quote.
        folder->write(QStringLiteral("long.yaml"),
                      "km290q-codeplug: 1\nchannels:\n  - {number: 1, rx: 445, name: \"" +
                          QByteArray(100000, 'A') + "\"}\n");
        const DocumentState before;
        {
            ScriptedMessages messages{
                {"The codeplug text was not read; nothing changed:\nbig.yaml: It is larger "
                 "than 2 MiB, so it was not read: a codeplug text is far smaller (a full "
                 "one is about 70 kB)."},
                {"The codeplug text was not read; nothing changed:\nlong.yaml:3:32: "
                 "channels.1.name: " +
                 QString(40, 'A') + QChar(0x2026) + ": longer than 5 characters"}};
            // The oversized text comes in by drop and the long-valued one through File > Open, so
            // both ways of opening are checked.
            w.OpenDroppedFile(folder->file(QStringLiteral("big.yaml")));
            ScriptedFiles files({folder->file(QStringLiteral("long.yaml"))});
            w.mnuFileOpen_Click();
        }
        QCOMPARE(DocumentState(), before);
    }

    // Saving over a text that holds comments a person wrote asks first, once: the saved text
    // holds none of them.
    void saveOverCommentsAsksFirst() {
        frmMain& w = *window;
        // A text is saved first; a comment line is then put in front of it, and an option is
        // changed so the document has something to save.
        const QString text = folder->file(QStringLiteral("fleet.yaml"));
        {
            ScriptedFiles files({text});
            ScriptedMessages none;
            QVERIFY(w.mnuFileSaveAs_Click());
        }
        const QByteArray commented = "# fleet of 2024\n" + folder->read(QStringLiteral("fleet.yaml"));
        folder->write(QStringLiteral("fleet.yaml"), commented);
        Codeplug::OptionsMain.KeyBeep = 4;
        // The overwrite question is the quoted file name followed by the confirmation text in the
        // current language.
        const QString overwrite =
            "\"fleet.yaml\"" + ModMain::CommMessageTable.OverwriteConfirm[ModMain::LanguageIndex];
        const QString question =
            QStringLiteral("\"fleet.yaml\" holds comments that a save over it loses, as the "
                           "program keeps values, not comments (1 of them, the first: \"# "
                           "fleet of 2024\"). Save anyway?");
        {
            // Saving asks to overwrite and then warns about the comments. Cancel on the warning
            // makes the save return false, leaves the file as it was and keeps the document marked
            // as changed.
            ScriptedMessages messages{{overwrite}, {question, MessageBox::Answer::Cancel}};
            QVERIFY(!w.mnuFileSave_Click());
        }
        QCOMPARE(folder->read(QStringLiteral("fleet.yaml")), commented);
        QVERIFY(ModPreFile::IsDataChanged());
        {
            // Answering Ok saves, and the saved text drops the comment.
            ScriptedMessages messages{{overwrite}, {question, MessageBox::Answer::Ok}};
            QVERIFY(w.mnuFileSave_Click());
        }
        QVERIFY(!folder->read(QStringLiteral("fleet.yaml")).contains("fleet of 2024"));
        {
            // Once the file holds no comments, a save asks only to overwrite.
            ScriptedMessages messages{{overwrite}};
            QVERIFY(w.mnuFileSave_Click());
        }
        // Save As over it asks as well.
        folder->write(QStringLiteral("fleet.yaml"), commented);
        {
            // Save As over the commented file asks only the comment question, and Cancel leaves
            // the file as it was.
            ScriptedFiles files({text});
            ScriptedMessages messages{{question, MessageBox::Answer::Cancel}};
            QVERIFY(!w.mnuFileSaveAs_Click());
        }
        QCOMPARE(folder->read(QStringLiteral("fleet.yaml")), commented);
    }
};

QTEST_MAIN(tst_frmMainCodeplugText)
#include "tst_frmMainCodeplugText.moc"
