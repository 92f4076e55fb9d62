// The main window's file commands: the save prompts of New, Open and closing, saving and opening, and where
// the file dialogs start.
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/UserSettingsStore.h"
#include "platform/widgets/FileDialog.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Answer = MessageBox::Answer;

class tst_frmMainFileCommands : public MainWindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // ------------------------------------------------------------ commands

    // The save-changes prompt of New and Open: Yes goes on only when the document was saved.
    void savePrompt_data() {
        QTest::addColumn<bool>("open"); // else New
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer"); // -1: no prompt expected
        QTest::addColumn<bool>("saveAsChosen");
        QTest::addColumn<bool>("goesOn");
        for (const bool open : {false, true}) {
            const char* command = open ? "Open, " : "New, ";
            QTest::addRow("%sunchanged", command) << open << false << -1 << false << true;
            QTest::addRow("%sNo", command) << open << true << int(Answer::No) << false << true;
            QTest::addRow("%sCancel", command) << open << true << int(Answer::Cancel) << false << false;
            QTest::addRow("%sYes, saved", command) << open << true << int(Answer::Yes) << true << true;
            QTest::addRow("%sYes, save as cancelled", command)
                << open << true << int(Answer::Yes) << false << false;
        }
    }

    void savePrompt() {
        QFETCH(bool, open);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, saveAsChosen);
        QFETCH(bool, goesOn);
        auto w = makeWindow();
        if (modified)
            Codeplug::ChannelTable[0].Name = QStringLiteral("XYZ  ");
        const QString target = folder->file(QStringLiteral("saved.dat"));
        // The open box that follows a save is cancelled.
        ScriptedFiles& files = answerFiles(saveAsChosen ? QStringList{target} : QStringList());
        {
            ScriptedMessages messages;
            if (answer >= 0)
                messages.expect(
                    open ? QStringLiteral("File has been modify,save it now?")
                         : ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512),
                    Answer(answer));
            if (goesOn && !open)
                messages.expect(QStringLiteral("All data will be reset."), Answer::Ok);
            if (open)
                w->mnuFileOpen_Click();
            else
                w->mnuFileNew_Click();
        }
        // With Yes the untitled document first goes to the save box.
        const bool saveBox = answer == int(Answer::Yes);
        QCOMPARE(files.asked.size(), int(saveBox) + int(open && goesOn));
        if (saveBox)
            QCOMPARE(files.modes().first(), FileDialog::Mode::Save);
        if (open && goesOn)
            QCOMPARE(files.modes().last(), FileDialog::Mode::Open);
        QCOMPARE(QFileInfo::exists(target), saveAsChosen);
        if (saveAsChosen)
            QCOMPARE(QFileInfo(target).size(), qint64(45755));
        const bool reset = !open && goesOn;
        QCOMPARE(Codeplug::ChannelTable[0].Name == QStringLiteral("XYZ  "), modified && !reset);
        QCOMPARE(ModPreFile::IsDataChanged(), modified && !reset && !saveAsChosen);
    }

    // Closing the window (File > Exit or the close button) asks as Open does before a modified
    // document is lost; the window's unload runs once, and only when it really closes.
    void closePrompt_data() {
        QTest::addColumn<bool>("closeButton"); // else File > Exit
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<int>("answer"); // -1: no prompt expected
        QTest::addColumn<bool>("saveAsChosen");
        QTest::addColumn<bool>("closes");
        for (const bool button : {false, true}) {
            const char* how = button ? "close button, " : "Exit, ";
            QTest::addRow("%sunchanged", how) << button << false << false << -1 << false << true;
            QTest::addRow("%sNo", how) << button << true << false << int(Answer::No) << false << true;
            QTest::addRow("%sCancel", how)
                << button << true << false << int(Answer::Cancel) << false << false;
            QTest::addRow("%sYes, saved as", how)
                << button << true << false << int(Answer::Yes) << true << true;
            QTest::addRow("%sYes, titled file overwritten", how)
                << button << true << true << int(Answer::Yes) << false << true;
            QTest::addRow("%sYes, save as cancelled", how)
                << button << true << false << int(Answer::Yes) << false << false;
        }
    }

    void closePrompt() {
        QFETCH(bool, closeButton);
        QFETCH(bool, modified);
        QFETCH(bool, titled);
        QFETCH(int, answer);
        QFETCH(bool, saveAsChosen);
        QFETCH(bool, closes);
        auto w = makeWindow();
        const QString target = folder->file(QStringLiteral("saved.dat"));
        if (titled) {
            answerFiles({target});
            QVERIFY(w->mnuFileSaveAs_Click());
            QFile::remove(target);
        }
        if (modified)
            Codeplug::ChannelTable[0].Name = QStringLiteral("XYZ  ");
        ScriptedFiles& files = answerFiles(saveAsChosen ? QStringList{target} : QStringList());
        const QString settingIni = folder->file(QStringLiteral("Setting.ini"));
        QFile::remove(settingIni);
        {
            ScriptedMessages messages;
            if (answer >= 0)
                messages.expect(QStringLiteral("File has been modify,save it now?"), Answer(answer));
            if (titled)
                messages.expect(QStringLiteral("\"saved.dat\"file will be Overwrite,Continue?"), Answer::Ok);
            if (closeButton)
                w->windowHandle()->close();
            else
                w->mnuFileExit->trigger();
        }
        QCOMPARE(files.asked.size(), int(answer == int(Answer::Yes) && !titled));
        QCOMPARE(w->isVisible(), !closes);
        // The unload writes the settings file and the placement only when the window closes.
        QCOMPARE(QFileInfo::exists(settingIni), closes);
        QCOMPARE(UserSettingsStore::getSetting(QStringLiteral("KM290Q"), QStringLiteral("Settings"),
                                               QStringLiteral("MainWidth"), QString())
                     .isEmpty(),
                 !closes);
        const bool saved = saveAsChosen || titled;
        QCOMPARE(QFileInfo::exists(target), saved);
        QCOMPARE(ModPreFile::IsDataChanged(), modified && !saved);
        if (closes) {
            // A further close event (some platforms send one to a closed window) neither asks
            // nor unloads a second time.
            QFile::remove(settingIni);
            ScriptedMessages none;
            QCloseEvent again;
            QCoreApplication::sendEvent(w.get(), &again);
            QVERIFY(again.isAccepted());
            QVERIFY(!QFileInfo::exists(settingIni));
        }
    }

    void resetAsksOnlyTheSavePrompt() {
        auto w = makeWindow();
        ScriptedMessages none;
        w->MnuSetInit_Click();
        QCOMPARE(ModMain::SkipResetConfirm, Integer(0));
    }

    void saveRoundTripAndRefusedOpen() {
        auto w = makeWindow();
        const QString good = folder->file(QStringLiteral("a.dat"));
        Codeplug::ChannelTable[0].Name = QStringLiteral("ROUND");
        {
            // Saving an untitled document is a save as.
            ScriptedFiles& files = answerFiles({good});
            ScriptedMessages none;
            QVERIFY(w->mnuFileSave_Click());
            QCOMPARE(files.modes(), QList<FileDialog::Mode>{FileDialog::Mode::Save});
        }
        QVERIFY(w->windowTitle().contains(good));
        {
            // A titled document asks before it overwrites, even unchanged.
            ScriptedMessages messages(
                {{QStringLiteral("\"a.dat\"file will be Overwrite,Continue?"), Answer::Cancel}});
            QVERIFY(!w->mnuFileSave_Click());
        }
        folder->write(QStringLiteral("bad.dat"), QByteArray(45754, '\0'));
        {
            answerFiles({folder->file(QStringLiteral("bad.dat"))});
            ScriptedMessages messages(
                {{QStringLiteral("File Data Error!\r\n%1\r\n45,754 bytes, a data file has 45,755")
                      .arg(folder->file(QStringLiteral("bad.dat"))),
                  Answer::Ok}});
            w->mnuFileOpen_Click();
        }
        QCOMPARE(ModPreFile::DataFileName, good);
        QVERIFY(w->windowTitle().contains(good));
        ModInitData::NewDefaultData();
        w->ShowListByData();
        {
            answerFiles({good});
            ScriptedMessages none;
            w->mnuFileOpen_Click();
        }
        QCOMPARE(Codeplug::ChannelTable[0].Name, QStringLiteral("ROUND"));
        QCOMPARE(ModPreFile::DataFileName, good);
        QVERIFY(!ModPreFile::IsDataChanged());
    }

    // Open and Save As start where the user's files are, never in the program's folder: an
    // untitled document in the folder last used for data files, else the home folder; a
    // document opened from a file beside that file, its name preset; Open beside the codeplug
    // last opened or saved.
    void fileDialogsStartWhereTheFilesAre() {
        auto w = makeWindow();
        QTemporaryDir user;
        const QString docs = user.filePath(QStringLiteral("docs"));
        const QString other = user.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(docs) && QDir().mkpath(other));
        const QString file = docs + QStringLiteral("/radio.dat");
        const QString home = QDir::homePath();
        ScriptedMessages none;
        const auto startOf = [&](bool open, const QStringList& answer = {}) {
            ScriptedFiles& files = answerFiles(answer);
            if (open)
                w->mnuFileOpen_Click();
            else
                w->mnuFileSaveAs_Click();
            return files.startNames().value(0);
        };
        QCOMPARE(startOf(true), home);
        QCOMPARE(startOf(false, {file}), home + QStringLiteral("/new.dat"));
        ModInitData::NewDefaultData();
        QCOMPARE(startOf(false), docs + QStringLiteral("/new.dat"));
        QCOMPARE(startOf(true, {file}), docs);
        QCOMPARE(ModPreFile::DataFileName, file);
        UserSettingsStore::saveSetting(qAppName(), QStringLiteral("Settings"),
                                       QStringLiteral("DataFileFolder"), other);
        QCOMPARE(startOf(false), file);
        // Open starts beside the codeplug last opened or saved, ahead of the folder last used.
        QCOMPARE(startOf(true), docs);
    }

    // A user's round: a new channel typed into the editor, saved, a new document, the file
    // opened again.
    void editedChannelSurvivesSaveNewOpen() {
        // Frequencies are typed in band variant 1 only.
        UseBand(1);
        ModInitData::NewDefaultData();
        auto w = makeWindow();
        const QString file = folder->file(QStringLiteral("mine.dat"));
        WhenModal<FrmCHEdit>([](FrmCHEdit* dialog) {
            QTest::keyClicks(dialog->Text1[0], QStringLiteral("433.125"));
            // Typed as a user types: each key reaches the box that has the focus.
            dialog->Text1[2]->setFocus();
            for (const char c : {'a', 'b'})
                QTest::keyClick(dialog->windowHandle(), c);
            QTest::mouseClick(dialog->CommandOK, Qt::LeftButton);
        });
        w->SetGridCell(0, 3, 1);
        QTest::keyClick(w->MSFlexGrid1[0], Qt::Key_Return);
        QCOMPARE(w->CellText(0, 3, 1), QStringLiteral("433.12500"));
        const QString name = w->CellText(0, 3, 3);
        QVERIFY(name.startsWith(QStringLiteral("AB")));
        answerFiles({file, file});
        {
            ScriptedMessages messages;
            QVERIFY(w->mnuFileSave_Click());
        }
        {
            ScriptedMessages messages({{QStringLiteral("All data will be reset."), Answer::Ok}});
            w->mnuFileNew_Click();
        }
        QCOMPARE(w->CellText(0, 3, 1), QString());
        {
            ScriptedMessages none;
            w->mnuFileOpen_Click();
        }
        QCOMPARE(w->CellText(0, 3, 1), QStringLiteral("433.12500"));
        QCOMPARE(w->CellText(0, 3, 3), name);
        QVERIFY(w->windowTitle().contains(file));
    }
};

QTEST_MAIN(tst_frmMainFileCommands)
#include "tst_frmMainFileCommands.moc"
