// Undo and redo in the main window, through the keys a user presses: each change is one step,
// undo gives back the data file byte for byte, redo the changed one; the title marks unsaved
// changes.
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmCHEdit.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/frmMain.h"
#include "platform/MessageBox.h"
#include "settings/FrmOption.h"
#include "support/BandFixture.h"
#include "support/LinkFixture.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/RadioSim.h"
#include "support/ScriptedFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using Step = std::function<void(frmMain*, TempProgramFolder&)>;

// Types a new RX frequency into channel `row`'s editor, opened with Enter on the grid.
void EditChannel(frmMain* w, int row, const char* frequency) {
    // The handler is registered before Enter opens the editor, so it is in place when the dialog
    // comes up. Selecting the whole RX box first makes the typed frequency replace the stored one
    // instead of being inserted into it.
    WhenModal<FrmCHEdit>([frequency](FrmCHEdit* d) {
        d->Text1[0]->selectAll();
        QTest::keyClicks(d->Text1[0], QLatin1String(frequency));
        QTest::mouseClick(d->CommandOK, Qt::LeftButton);
    });
    // Selecting the row's RX cell, column 1 of grid 0, makes Enter open the editor on channel
    // `row`, which the Undo text then names: row 3 gives "Edit channel 3".
    w->SetGridCell(0, row, 1);
    QTest::keyClick(w->MSFlexGrid1[0], Qt::Key_Return);
}

// Sets combo `list` of the options dialog to `index` and confirms it, the dialog being opened by
// the MnuViewSetMode action. unchangedOkIsNoStep passes the stored SquelchLevelA for list 1, so
// there the pick leaves the options as they were.
void OptionsOk(frmMain* w, int list, int index) {
    WhenModal<FrmOption>([list, index](FrmOption* d) {
        d->Combo1[size_t(list)]->setCurrentIndex(index);
        QTest::mouseClick(d->CommandOK, Qt::LeftButton);
    });
    w->MnuViewSetMode->trigger();
}
} // namespace

// Every test gets a new temporary folder and a new document window from init, and cleanup drops
// both, so no undo history or saved state carries over between tests or data rows.
class tst_EditHistory : public FolderPerTest {
    Q_OBJECT
    std::unique_ptr<frmMain> w;

    // The data file Save As writes now.
    QByteArray SavedBytes(const QString& name) {
        // ScriptedFiles answers the Save As file dialog with this path. The result is empty when
        // mnuFileSaveAs_Click reports failure, which callers check with isEmpty. Saving also sets
        // the saved point that the title's '*' is measured against, which savedStateMark relies
        // on.
        const QString path = folder->file(name);
        ScriptedFiles files({path});
        if (!w->mnuFileSaveAs_Click())
            return {};
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // A click on a row of the channel grid, as a user selects it.
    void ClickRow(int row) {
        QTableWidget* grid = w->MSFlexGrid1[0];
        // Callers count rows from 1, as channel numbers do, while model rows start at 0, so row 6
        // clicks model row 5, at the center of its first column.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A key as the user presses it in the channel grid, the window active again after a dialog.
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // Activation is awaited because a dialog may just have closed. The default Ctrl modifier
        // makes Keys(Qt::Key_Z) undo and Keys(Qt::Key_Y) redo, so a bare key needs Qt::NoModifier.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->MSFlexGrid1[0], key, modifiers);
    }

private slots:
    void init() {
        NewFolder();
        // Band 1 offers insert, move and sort; fixedPlanCommandsDisabled builds its own window
        // with 0. The grid gets the focus so a test's first key press lands there.
        w = NewDocumentWindow(1);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->MSFlexGrid1[0]->setFocus();
    }

    void cleanup() {
        // The window is destroyed before the folder, so nothing of it outlives the directory its
        // files were saved into.
        w.reset();
        folder.reset();
    }

    void undoAndRedoGiveBackEveryByte_data() {
        // Each row's step makes one change through the user interface and names the Undo text it
        // must leave. The step also gets the folder, so the import row can write its input file
        // there.
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("channel editor")
            << Step([](frmMain* w, TempProgramFolder&) { EditChannel(w, 3, "433.125"); })
            << "&Undo Edit channel 3";
        QTest::newRow("options dialog")
            << Step([](frmMain* w, TempProgramFolder&) { OptionsOk(w, 1, 3); }) << "&Undo Optional Features";
        // This CSV holds two rows, at locations 1 and 9. ScriptedFiles answers the open dialog
        // with this file, and the import dialog is confirmed as shown.
        QTest::newRow("import") << Step([](frmMain* w, TempProgramFolder& folder) {
            folder.write(QStringLiteral("list.csv"),
                         "Location,Name,Frequency\r\n1,HOME,445.00000\r\n9,NEW,446.1\r\n");
            ScriptedFiles files({folder.file(QStringLiteral("list.csv"))});
            WhenModal<FrmChannelImport>(
                [](FrmChannelImport* d) { QTest::mouseClick(d->CommandOK, Qt::LeftButton); });
            w->mnuFileImportChannels->trigger();
        }) << "&Undo Import channels";
    }
    void undoAndRedoGiveBackEveryByte() {
        QFETCH(Step, step);
        QFETCH(QString, undoText);
        // Saving first takes the reference bytes from the file actually written.
        const QByteArray before = SavedBytes(QStringLiteral("before.dat"));
        QVERIFY(!before.isEmpty());
        step(w.get(), *folder);
        // The step must be a single undo entry named after its command, and the title must mark
        // the unsaved change.
        QCOMPARE(w->Edit->mnuEditUndo->text(), undoText);
        QVERIFY(w->windowTitle().startsWith(QLatin1Char('*')));
        const QByteArray after = ModPreFile::DataFileBytes();
        QVERIFY(after != before);
        Keys(Qt::Key_Z);
        // One Ctrl+Z must restore the data byte for byte and leave nothing more to undo, which
        // shows the step was recorded as a single entry.
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
        Keys(Qt::Key_Y);
        QCOMPARE(ModPreFile::DataFileBytes(), after);
        Keys(Qt::Key_Z);
        // Undoing again and then saving checks the written file against the original, not only the
        // data in memory. This save also makes the undone state the saved one.
        QCOMPARE(SavedBytes(QStringLiteral("undone.dat")), before);
        // Ctrl+Shift+Z is the second redo key, and after it nothing is left to redo. The last save
        // held the undone state, so the title marks the window modified again.
        Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!w->Edit->mnuEditRedo->isEnabled());
        QVERIFY(w->windowTitle().startsWith(QLatin1Char('*')));
    }

    // Undo of a read from the radio gives back the file that was open before it, unmodified.
    void undoOfARadioRead() {
        // ResetLinkState clears link state left by earlier tests before ConnectRadio. The file
        // saved as mine.dat is the document the undo must return to.
        ResetLinkState();
        const QByteArray before = SavedBytes(QStringLiteral("mine.dat"));
        RadioSim radio;
        QVERIFY(radio.isReady());
        radio.band = 1;
        ConnectRadio(radio);
        {
            // The script answers the read's confirmation and then language text 2004. The block
            // ends it before the undo keys, so later messages are not taken for these.
            ScriptedMessages script{{ModMain::CommMessageTable.ReadConfirm[1]},
                                    {ModFunLang::GetLangText(2004)}};
            w->mnuProRead_Click();
        }
        // A read replaces the document with new.dat, so the undo has to restore the file name as
        // well as the bytes.
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
        const QByteArray read = ModPreFile::DataFileBytes();
        QVERIFY(read != before);
        QCOMPARE(w->Edit->mnuEditUndo->text(), QStringLiteral("&Undo Read from Radio"));
        Keys(Qt::Key_Z);
        QCOMPARE(ModPreFile::DataFileName, folder->file(QStringLiteral("mine.dat")));
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        // Neither the undo nor the redo below may leave a '*': the restored file matches the one
        // saved, and the read's data counts as unmodified too.
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
        Keys(Qt::Key_Y);
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
        QCOMPARE(ModPreFile::DataFileBytes(), read);
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
    }

    // An OK that changes nothing is no step.
    void unchangedOkIsNoStep() {
        WhenModal<FrmCHEdit>([](FrmCHEdit* d) { QTest::mouseClick(d->CommandOK, Qt::LeftButton); });
        // Enter on the focused grid opens the editor, and the handler above presses OK at once.
        // Neither this OK nor the options OK with the stored value may create an undo entry, and
        // the Undo text then carries no step name.
        Keys(Qt::Key_Return, Qt::NoModifier);
        OptionsOk(w.get(), 1, Codeplug::OptionsMain.SquelchLevelA);
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
        QCOMPARE(w->Edit->mnuEditUndo->text(), QStringLiteral("&Undo"));
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
    }

    // Three back, two forward, each showing in the grid; a new edit then drops the redo.
    void threeBackTwoForward() {
        // Three edits of the same channel make three entries. Channel 4 is blank in a new
        // document, so three undos leave an empty cell and nothing to undo.
        const char* frequencies[] = {"431.1", "432.2", "433.3"};
        for (int i = 0; i < 3; ++i)
            EditChannel(w.get(), 4, frequencies[i]);
        Keys(Qt::Key_Z);
        Keys(Qt::Key_Z);
        Keys(Qt::Key_Z);
        QCOMPARE(w->CellText(0, 4, 1), QString());
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
        Keys(Qt::Key_Y);
        Keys(Qt::Key_Y);
        // Two redos reach the second edit, shown with five decimals as 432.20000. The third edit
        // is still pending, so Redo names channel 4.
        QCOMPARE(w->CellText(0, 4, 1), QStringLiteral("432.20000"));
        QCOMPARE(w->Edit->mnuEditRedo->text(), QStringLiteral("&Redo Edit channel 4"));
        // A new edit after undoing discards the pending redo. Undoing it then removes only the
        // channel 5 edit, and channel 4 stays at the second frequency.
        EditChannel(w.get(), 5, "434.4");
        QVERIFY(!w->Edit->mnuEditRedo->isEnabled());
        Keys(Qt::Key_Z);
        QCOMPARE(w->CellText(0, 5, 1), QString());
        QCOMPARE(w->CellText(0, 4, 1), QStringLiteral("432.20000"));
    }

    // The title's mark follows the saved state, also through undo and redo; a file opened
    // starts a new history.
    void savedStateMark() {
        // Saving sets the saved point: undoing back to it clears the mark, and redoing away from
        // it sets the mark again.
        const QByteArray saved = SavedBytes(QStringLiteral("saved.dat"));
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
        EditChannel(w.get(), 6, "435.5");
        QVERIFY(w->windowTitle().startsWith(QLatin1Char('*')));
        Keys(Qt::Key_Z);
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
        Keys(Qt::Key_Y);
        QVERIFY(w->windowTitle().startsWith(QLatin1Char('*')));
        // Saving again under the same name moves the saved point to after the edit, so now the
        // undo, not the redo, steps away from it.
        SavedBytes(QStringLiteral("saved.dat"));
        QVERIFY(!w->windowTitle().startsWith(QLatin1Char('*')));
        Keys(Qt::Key_Z);
        QVERIFY(w->windowTitle().startsWith(QLatin1Char('*')));
        Keys(Qt::Key_Y);
        // Redo first returns to the state just saved, so the window holds no unsaved change when
        // that file is opened. Opening it must clear both undo and redo.
        QVERIFY(w->OpenNamedDataFile(folder->file(QStringLiteral("saved.dat"))));
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled() && !w->Edit->mnuEditRedo->isEnabled());
    }

    // Commands on selected rows, each one step: rows 1-5 then show the texts of the rows
    // listed (0: blank), and undo gives back every byte.
    void rowCommands_data() {
        // Rows 1 to 4 hold 470.1, 480.2, 420.3 and 410.4 before each command. Sorting rows 1 to 4
        // gives 410.4, 420.3, 470.1, 480.2, which is {4, 3, 1, 2, 0}. An empty `keys` marks the
        // sort, which is reached through its menu action.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("extend"); // Shift+Down presses
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QList<int>>("shown");
        // Delete and cut of rows 2 and 3 blank those rows in place: row 4 keeps its place instead
        // of moving up.
        QTest::newRow("delete two") << 2 << 1 << QKeySequence(Qt::Key_Delete) << QList<int>{1, 0, 0, 4, 0};
        QTest::newRow("cut two") << 2 << 1 << QKeySequence(Qt::SHIFT | Qt::Key_Delete)
                                 << QList<int>{1, 0, 0, 4, 0};
        // Moving rows 3 and 4 up puts them on rows 2 and 3, and row 2's channel drops below them
        // to row 4.
        QTest::newRow("move up") << 3 << 1 << QKeySequence(Qt::ALT | Qt::Key_Up) << QList<int>{1, 3, 4, 2, 0};
        QTest::newRow("move down") << 1 << 0 << QKeySequence(Qt::ALT | Qt::Key_Down)
                                   << QList<int>{2, 1, 3, 4, 0};
        // Insert at row 2 shifts rows 2 to 4 down by one and leaves row 2 blank.
        QTest::newRow("insert") << 2 << 0 << QKeySequence(Qt::Key_Insert) << QList<int>{1, 0, 2, 3, 4};
        QTest::newRow("sort by frequency") << 1 << 3 << QKeySequence() << QList<int>{4, 3, 1, 2, 0};
    }
    void rowCommands() {
        QFETCH(int, first);
        QFETCH(int, extend);
        QFETCH(QKeySequence, keys);
        QFETCH(QList<int>, shown);
        EditChannel(w.get(), 1, "470.1");
        EditChannel(w.get(), 2, "480.2");
        EditChannel(w.get(), 3, "420.3");
        EditChannel(w.get(), 4, "410.4");
        // texts[0] is the blank that a 0 in `shown` stands for, so texts[r] holds row r's text
        // before the command.
        QStringList texts{QString()};
        for (int r = 1; r <= 5; ++r)
            texts << w->CellText(0, r, 1);
        // These bytes are captured after the four edits, so the single undo below must reverse
        // only the command.
        const QByteArray before = ModPreFile::DataFileBytes();
        w->SetGridCell(0, first, 1);
        for (int i = 0; i < extend; ++i)
            Keys(Qt::Key_Down, Qt::ShiftModifier);
        if (keys.isEmpty())
            w->Edit->mnuEditSortFrequency->trigger();
        else
            Keys(Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(w->CellText(0, r, 1), texts[shown[r - 1]]);
        // One Ctrl+Z must restore every byte, so each command, the sort included, is a single undo
        // entry.
        Keys(Qt::Key_Z);
        QCOMPARE(ModPreFile::DataFileBytes(), before);
    }

    // Copy puts the rows on the system clipboard as tab-separated cells under the export's
    // header; paste from there or from a spreadsheet or text editor places the rows in order
    // from the selected row, as one step.
    void pasteRows_data() {
        QTest::addColumn<QString>("text");      // "" for the rows Copy put there
        QTest::addColumn<QStringList>("shown"); // rows 6 and 7
        QTest::newRow("own copy") << QString() << QStringList{"470.10000", "480.20000"};
        QTest::newRow("spreadsheet, header")
            << "Location\tName\tFrequency\r\n1\tAAA\t440.5\r\n2\tBBB\t441.25\r\n"
            << QStringList{"440.50000", "441.25000"};
        QTest::newRow("spreadsheet, no header") << "1\tAAA\t440.5\n2\tBBB\t441.25\n"
                                                << QStringList{"440.50000", "441.25000"};
        // This text has only one row, so row 7 stays blank. The selected row 6 decides where the
        // row goes, not its location 9.
        QTest::newRow("text editor, commas, no header") << "9,CCC,442\n"
                                                        << QStringList{"442.00000", QString()};
        // The decimal comma in 443,5 is read as 443.5 and shown as 443.50000, and this header has
        // no Name column.
        QTest::newRow("semicolons, decimal commas") << "Location;Frequency\n1;443,5\n2;444,75\n"
                                                    << QStringList{"443.50000", "444.75000"};
    }
    void pasteRows() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        EditChannel(w.get(), 1, "470.1");
        EditChannel(w.get(), 2, "480.2");
        if (text.isEmpty()) {
            // Rows 1 and 2 are selected and Ctrl+Insert copies them. The copy must start with the
            // header, whose columns go on past Frequency, and hold three CRLF line ends: one for
            // the header and one for each row.
            w->SetGridCell(0, 1, 1);
            Keys(Qt::Key_Down, Qt::ShiftModifier);
            Keys(Qt::Key_Insert);
            const QString copied = QGuiApplication::clipboard()->text();
            QVERIFY(copied.startsWith(QStringLiteral("Location\tName\tFrequency\t")));
            QCOMPARE(copied.count(QStringLiteral("\r\n")), 3);
        } else {
            QGuiApplication::clipboard()->setText(text);
        }
        // These bytes are captured after the two edits and the copy, so the undo below must
        // reverse the paste alone.
        const QByteArray before = ModPreFile::DataFileBytes();
        ClickRow(6);
        // Shift+Insert pastes at the clicked row 6, and the Undo text shows the paste was recorded
        // as one entry.
        Keys(Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w->CellText(0, 6, 1), shown[0]);
        QCOMPARE(w->CellText(0, 7, 1), shown[1]);
        QCOMPARE(w->Edit->mnuEditUndo->text(), QStringLiteral("&Undo Paste channels"));
        Keys(Qt::Key_Z);
        QCOMPARE(ModPreFile::DataFileBytes(), before);
    }

    // One bad row refuses the whole paste: every problem is listed by the row of the pasted
    // text, header or not, and nothing changes. Rows without a header are told which columns
    // their cells were taken as.
    void pasteWithABadRowRefusedWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("columns"); // named in a last line for rows without a header
        // Rows are numbered as lines of the pasted text, the header included. With a header, BAD
        // is row 3 and WORSE row 4; without one, they are rows 2 and 3. The 512 and 300 are the
        // values each listed problem must mention.
        QTest::newRow("with header") << "Name\tFrequency\nGOOD\t440.5\nBAD\t512\nWORSE\t300\n"
                                     << QStringList{"row 3", "row 4"} << QString();
        QTest::newRow("without header")
            << "1\tGOOD\t440.5\n2\tBAD\t512\n3\tWORSE\t300\n"
            << QStringList{"row 2", "row 3"} << QStringLiteral("Location, Name, Frequency");
    }
    void pasteWithABadRowRefusedWhole() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QString, columns);
        QGuiApplication::clipboard()->setText(text);
        const QByteArray before = ModPreFile::DataFileBytes();
        QStringList said;
        // Each message shown is collected and answered Ok, so the refusal does not wait for a
        // user. The responder is cleared right after the paste.
        MessageBox::setResponder([&](const QString& text, auto, auto, auto) {
            said << text;
            return MessageBox::Answer::Ok;
        });
        ClickRow(6);
        Keys(Qt::Key_Insert, Qt::ShiftModifier);
        MessageBox::setResponder({});
        QCOMPARE(said.size(), 1);
        const QStringList lines = said[0].split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), ModFunLang::GetLangText(4126));
        // The message's first line is language text 4126, followed by one line per bad row. For
        // text without a header, a fourth line names the columns the cells were read as, and it
        // must not include Duplex.
        QCOMPARE(lines.size(), columns.isEmpty() ? 3 : 4);
        if (!columns.isEmpty())
            QVERIFY2(lines[3].contains(columns) && !lines[3].contains(QStringLiteral("Duplex")),
                     qPrintable(lines[3]));
        QVERIFY2(lines[1].startsWith(rows[0]) && lines[1].contains(QStringLiteral("512")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(rows[1]) && lines[2].contains(QStringLiteral("300")),
                 qPrintable(lines[2]));
        // No bytes change, no undo entry appears and row 6 stays blank, so even the GOOD row
        // before the bad ones is not placed.
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
        QCOMPARE(w->CellText(0, 6, 1), QString());
    }

    // The special channels are no place to paste rows onto: the refusal says where rows go,
    // and nothing changes.
    void pasteOntoASpecialChannelSaysWhereRowsGo_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("VFO1") << 201;
        QTest::newRow("RT") << 203;
    }
    void pasteOntoASpecialChannelSaysWhereRowsGo() {
        QFETCH(int, row);
        QGuiApplication::clipboard()->setText(QStringLiteral("1\tGOOD\t440.5\n"));
        const QByteArray before = ModPreFile::DataFileBytes();
        QStringList said;
        MessageBox::setResponder([&](const QString& text, auto, auto, auto) {
            said << text;
            return MessageBox::Answer::Ok;
        });
        // These rows lie far down the grid. Scrolling them into view first gives visualRect a
        // rectangle inside the viewport for ClickRow to click.
        w->MSFlexGrid1[0]->scrollTo(w->MSFlexGrid1[0]->model()->index(row - 1, 0));
        ClickRow(row);
        Keys(Qt::Key_Insert, Qt::ShiftModifier);
        MessageBox::setResponder({});
        // The only message must be language text 4150, and neither the data nor the undo history
        // may change.
        QCOMPARE(said, QStringList{ModFunLang::GetLangText(4150)});
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        QVERIFY(!w->Edit->mnuEditUndo->isEnabled());
    }

    // The keys of the commands on rows act in the channel grid only: pressed in the tree they
    // leave the channels alone.
    void rowKeysActInTheGridOnly_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("delete") << QKeySequence(Qt::Key_Delete);
        QTest::newRow("cut") << QKeySequence(Qt::SHIFT | Qt::Key_Delete);
        QTest::newRow("paste") << QKeySequence(Qt::SHIFT | Qt::Key_Insert);
        QTest::newRow("insert") << QKeySequence(Qt::Key_Insert);
        QTest::newRow("move down") << QKeySequence(Qt::ALT | Qt::Key_Down);
    }
    void rowKeysActInTheGridOnly() {
        QFETCH(QKeySequence, keys);
        EditChannel(w.get(), 1, "470.1");
        EditChannel(w.get(), 2, "480.2");
        QGuiApplication::clipboard()->setText(QStringLiteral("Name\tFrequency\nA\t440.5\n"));
        // Two programmed rows, a valid clipboard row and row 1 selected give every listed key
        // something to change.
        w->SetGridCell(0, 1, 1);
        const QByteArray before = ModPreFile::DataFileBytes();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->tvTreeView->setFocus();
        // The same key is sent to the tree while the grid's selection is unchanged, and it must
        // leave the data alone.
        QTest::keyClick(w->tvTreeView, Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        QCOMPARE(ModPreFile::DataFileBytes(), before);
        w->MSFlexGrid1[0]->setFocus();
        Keys(Qt::Key(keys[0].key()), keys[0].keyboardModifiers());
        // In the grid the key must change the data, which shows that the tree press was ignored,
        // not that the key does nothing.
        QVERIFY(ModPreFile::DataFileBytes() != before);
    }

    // The narrow band's channel plan is fixed: insert, move and sort are not offered, and say
    // why; delete and undo are.
    void fixedPlanCommandsDisabled() {
        // Replacing w destroys the band 1 window that init made; with band 0 the channel plan is
        // fixed.
        w = NewDocumentWindow(0);
        for (QAction* a : {w->Edit->mnuEditInsert, w->Edit->mnuEditMoveUp, w->Edit->mnuEditMoveDown,
                           w->Edit->mnuEditSort->menuAction()}) {
            QVERIFY(!a->isEnabled());
            // Each disabled action explains itself through its tooltip, language text 4119.
            QCOMPARE(a->toolTip(), ModFunLang::GetLangText(4119));
        }
        QVERIFY(w->Edit->mnuEditDelete->isEnabled());
        const QByteArray before = ModPreFile::DataFileBytes();
        w->SetGridCell(0, 1, 1);
        // The Alt+Up and Insert keys must do nothing either, not only their menu entries.
        Keys(Qt::Key_Up, Qt::AltModifier);
        Keys(Qt::Key_Insert, Qt::NoModifier);
        QCOMPARE(ModPreFile::DataFileBytes(), before);
    }

    void namesInBothLanguages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("undoText");
        QTest::addColumn<QString>("redoText");
        // After editing channel 7, Undo names the step, and Redo, with nothing to redo, shows its
        // bare label. The accelerator comes before the word in English and in parentheses after it
        // in Chinese.
        QTest::newRow("English") << 1 << "&Undo Edit channel 7"
                                 << "&Redo";
        QTest::newRow("Chinese") << 2 << "撤销 编辑信道 7(&U)"
                                 << "重做(&R)";
    }
    void namesInBothLanguages() {
        QFETCH(int, language);
        QFETCH(QString, undoText);
        QFETCH(QString, redoText);
        EditChannel(w.get(), 7, "436.6");
        ModFunLang::UseLanguage(language);
        // The form is reloaded after the language switch, and the pending step's name must then
        // appear in the new language too.
        w->Form_ReLoad();
        QCOMPARE(w->Edit->mnuEditUndo->text(), undoText);
        QCOMPARE(w->Edit->mnuEditRedo->text(), redoText);
    }
};

QTEST_MAIN(tst_EditHistory)
#include "tst_EditHistory.moc"
