// File > Export channels... and File > Import channels... through the main window: the file
// dialog of channel lists, the dialog that shows what an import changes (or why it cannot),
// OK storing into the document and Cancel changing nothing.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/csv/ChannelCsv.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/frmMain.h"
#include "support/BandFixture.h"
#include "support/DataFileFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

// Channel 1 renamed, channel 7 new; a list as a user edits an export.
const QByteArray kList = "Location,Name,Frequency\r\n1,HOME,445.00000\r\n7,NEW,446.10000\r\n";

} // namespace

// FolderPerTest supplies folder and NewFolder, so each test gets a fresh folder and a new document
// window, both dropped again in cleanup.
class tst_ChannelListCommands : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> window;

    // Returns the full path, which the scripted file dialog then answers with.
    QString write(const QString& name, const QByteArray& bytes) {
        folder->write(name, bytes);
        return folder->file(name);
    }

    // Imports the file through the menu; act answers the import dialog.
    void import(const QString& path, std::function<void(FrmChannelImport*)> act) {
        // The file dialog gets path as its answer, and every request it sees is kept in asked,
        // checked below.
        ScriptedFiles files({path});
        bool shown = false;
        // Registered before trigger() because the dialog opens within it; shown catches a run
        // where it never opens and act's checks would not run at all.
        WhenModal<FrmChannelImport>([&](FrmChannelImport* dialog) {
            shown = true;
            act(dialog);
        });
        window->mnuFileImportChannels->trigger();
        QVERIFY(shown);
        QCOMPARE(files.asked.size(), 1);
        // Import asks for a single file, through the channel-list filter.
        QCOMPARE(files.asked[0].filter, QStringLiteral("Channel list (*.csv)"));
    }

private slots:
    void init() {
        NewFolder();
        window = NewDocumentWindow(1);
    }

    void cleanup() {
        // The window goes before the folder it was created in.
        window.reset();
        folder.reset();
    }

    void menuEntriesInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("exportText");
        QTest::addColumn<QString>("importText");
        QTest::newRow("English") << 1 << "Export channels..."
                                 << "Import channels...";
        QTest::newRow("Chinese") << 2 << "导出信道..."
                                 << "导入信道...";
    }
    void menuEntriesInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, exportText);
        QFETCH(QString, importText);
        ModFunLang::UseLanguage(language);
        // Form_ReLoad makes the window take up the language just chosen.
        window->Form_ReLoad();
        QCOMPARE(window->mnuFileExportChannels->text(), exportText);
        QCOMPARE(window->mnuFileImportChannels->text(), importText);
        // The import entry must sit in the File menu itself, not only exist as an action.
        QVERIFY(window->mnuFile->actions().contains(window->mnuFileImportChannels));
        QVERIFY(window->mnuFileExportChannels->isVisible() && window->mnuFileImportChannels->isVisible());
    }

    void exportWritesTheListBesideTheLastFolder() {
        const QString path = folder->file(QStringLiteral("lists/mine.csv"));
        // The folder is made first so the save path points into an existing one.
        QDir().mkpath(folder->file(QStringLiteral("lists")));
        {
            ScriptedFiles files({path});
            window->mnuFileExportChannels->trigger();
            QCOMPARE(files.asked.size(), 1);
            QCOMPARE(files.asked[0].mode, FileDialog::Mode::Save);
            QVERIFY(files.asked[0].startName.endsWith(QStringLiteral("new.csv")));
        }
        // The file holds exactly what ExportChannels makes of the current table and count.
        QCOMPARE(folder->read(QStringLiteral("lists/mine.csv")),
                 ChannelCsv::ExportChannels(Codeplug::ChannelTable, Codeplug::ChannelCount));
        // The next channel list starts in the folder of this one; data files keep their own.
        ScriptedFiles next;
        window->mnuFileImportChannels->trigger();
        // value(0) gives a default entry rather than failing if the dialog was never shown.
        QCOMPARE(next.asked.value(0).startName, folder->file(QStringLiteral("lists")));
    }

    void importShowsTheChangesAndOkStoresThem() {
        const QString path = write(QStringLiteral("list.csv"), kList);
        // The document starts unchanged, so the change flag below comes from the import.
        QVERIFY(!ModPreFile::IsDataChanged());
        import(path, [](FrmChannelImport* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import channels"));
        QCOMPARE(dialog->Label1->text(), QStringLiteral("OK makes these changes:"));
        // Channel 1 is already in the document and is set; 7 is not and is added.
        QCOMPARE(dialog->Text1->toPlainText(), QStringLiteral("Channels set (1): 1\nChannels added (1): 7"));
        QCOMPARE(dialog->CheckReplace->text(), QStringLiteral("Replace"));
        QVERIFY(!dialog->CheckReplace->isChecked());
        QVERIFY(dialog->CommandOK->isEnabled());
        dialog->CommandOK->click();
    });
    QVERIFY(ModPreFile::IsDataChanged());
    QCOMPARE(window->CellText(0, 1, 3), QStringLiteral("HOME"));
    QCOMPARE(window->CellText(0, 7, 1), QStringLiteral("446.10000"));
    // Five channels before (1, 2, VFO1, VFO2, RT) plus 7 makes 6.
    QCOMPARE(Codeplug::ChannelCount, Integer(6));
}

    void replaceShowsWhatItClears() {
    const QString path = write(QStringLiteral("list.csv"), kList);
        import(path, [](FrmChannelImport* dialog) {
            // Replace takes effect in the summary at once: channel 2, not in the list, is cleared,
            // while VFO1, VFO2 and RT are kept.
            dialog->CheckReplace->click();
        QCOMPARE(
            dialog->Text1->toPlainText(),
            QStringLiteral("Channels set (1): 1\nChannels added (1): 7\nChannels cleared (1): 2\n"
                           "Warning: VFO1, VFO2, RT stay as they are: the radio cannot be without them."));
        dialog->CommandOK->click();
});
QVERIFY(window->CellText(0, 2, 1).isEmpty());
// -1 means channel 2 is gone from the table, not only from the grid.
QCOMPARE(ModPreFile::FindChannelIndex(2), -1);
}

// A list numbered from 0 is refused by Location; placed in order from the channel chosen,
// it goes in there.
void rowsPlacedFromAChannel() {
    const QString path = write(QStringLiteral("zero.csv"), "Location,Frequency\r\n0,446.1\r\n1,446.2\r\n");
    import(path, [](FrmChannelImport* dialog) {
        // Location 0 is outside 1-200, so OK stays off until the rows are placed another way.
        QVERIFY(!dialog->CommandOK->isEnabled());
        QVERIFY(dialog->Text1->toPlainText().contains(QStringLiteral("place the rows in order from channel N")));
        QCOMPARE(dialog->CheckFrom->text(), QStringLiteral("Place the rows in order from channel"));
        QVERIFY(!dialog->SpinFrom->isEnabled());
        dialog->CheckFrom->click();
        dialog->SpinFrom->setValue(9);
        // From 9, the two rows go to 9 and 10 in file order, their Location ignored.
        QCOMPARE(dialog->Text1->toPlainText(), QStringLiteral("Channels added (2): 9, 10"));
        dialog->CommandOK->click();
    });
    // The second row's 446.2 lands on channel 10, shown to five decimals.
    QCOMPARE(window->CellText(0, 10, 1), QStringLiteral("446.20000"));
}

void cancelChangesNothing_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a list that can be taken") << kList << false;
    // Row numbers count the header as row 1: 512 MHz on row 2 is out of band and 300 on row 4 is
    // no channel, while row 3 is fine and not listed.
    QTest::newRow("a list with problems")
        << QByteArray("Location,Frequency\r\n1,512\r\n9,446.1\r\n300,446\r\n") << true;
}
void cancelChangesNothing() {
    QFETCH(QByteArray, list);
    QFETCH(bool, refused);
    const QString path = write(QStringLiteral("list.csv"), list);
    // Snapshot of the document, compared after Cancel.
    const DocumentState before;
        import(path, [&](FrmChannelImport* dialog) {
            QCOMPARE(dialog->CommandOK->isEnabled(), !refused);
        if (refused) {
            QCOMPARE(dialog->Label1->text(),
                     QStringLiteral("The list cannot be imported; nothing will change:"));
            QCOMPARE(
                dialog->Text1->toPlainText(),
                QStringLiteral("row 2, Frequency \"512\": outside the band's limits (400.00000-490.00000 "
                               "MHz)\nrow 4, Location \"300\": no such channel (1-200, 201 VFO1, 202 VFO2, "
                               "203 RT)"));
        }
        dialog->CommandCancel->click();
});
QVERIFY(DocumentState() == before);
QVERIFY(!ModPreFile::IsDataChanged());
}

void aFileThatIsNoListGivesOneMessage() {
    // Only zero bytes, so binary rather than text.
    const QString path = write(QStringLiteral("radio.csv"), QByteArray(45755, '\0'));
    const DocumentState before;
    ScriptedFiles files({path});
    ScriptedMessages messages{{QStringLiteral("This file is not a CSV channel list; nothing was changed.\n"
                                              "It is not text: it holds binary data. Save it as UTF-8 text.")}};
    // No WhenModal handler here: the only answer expected is the scripted message.
    window->mnuFileImportChannels->trigger();
    // done() confirms the scripted message was shown.
    QVERIFY(messages.done());
    QVERIFY(DocumentState() == before);
}
}
;

// QTEST_MAIN supplies main() for the slots; the moc include follows because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(tst_ChannelListCommands)
#include "tst_ChannelListCommands.moc"
